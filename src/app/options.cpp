#include "app/options.hpp"

#include <charconv>
#include <string_view>

namespace crib {

const char* const kUsage =
    "usage: crib [--new] [--seed N] [--standard] [--short] [--pace slow|normal|fast]\n"
    "            [--fair] [--hints] | --stats | --review [FILE] | --help | --version\n";

const char* const kHelp =
    "crib: two-handed cribbage to 121 points against the computer.\n"
    "\n"
    "usage: crib [--new] [--seed N] [--standard] [--short] [--pace slow|normal|fast]\n"
    "            [--fair] [--hints] | --stats | --review [FILE] | --help | --version\n"
    "\n"
    "  --new        start a new game; an unfinished one is kept, as abandoned\n"
    "  --seed N     a new game from shuffles seeded N, N+1, N+2 ... (N from 0 to\n"
    "               4294967295): the same N deals the same cards again\n"
    "  --standard   the standard rules (below) instead of the house rules\n"
    "  --short      a game to 61, once round the board\n"
    "  --pace P     slow, normal or fast: how long messages stand and pegs take\n"
    "  --fair       the computer keeps its cards without a look at the turn-up\n"
    "  --hints      the ? key tells the best keep and a card to play\n"
    "  --stats      the results of the games finished so far\n"
    "  --review     each hand of the last game (or of the journal FILE): your\n"
    "               keep and the best one, your claims, the play\n"
    "\n"
    "Each hand: six cards each, two from each to the box (the crib), a card cut\n"
    "for the turn-up, the play to 31, then the hands and the box are counted. You\n"
    "count your own hand and box; a wrong claim gives the difference to the\n"
    "computer. The computer keeps its cards with a look at the turn-up, unless\n"
    "--fair.\n"
    "                  house rules (the game's own)   standard rules (--standard)\n"
    "  first box       the computer's                 cut for: the lower card\n"
    "  the cut         by the owner of the box        by the other player\n"
    "  jack turned up  2 for the other player         2 for the owner of the box\n"
    "  flushes         never score                    hand 4 (5 with the turn-up),\n"
    "                                                 box 5 when all five match\n"
    "  runs in play    in the order played            in any order\n"
    "\n"
    "Keys\n"
    "  Discards   A to F (or a to f) picks a card, RETURN accepts it; at the\n"
    "             second card SPACE starts the discards again. RETURN sends both\n"
    "             cards to the box, any other key starts again.\n"
    "  The cut    SPACE cuts for the turn-up when the cut is yours; SPACE goes on.\n"
    "  The play   A to D (or a to d) picks a card, RETURN plays it, any other key\n"
    "             picks again; SPACE says go when no card fits under 31.\n"
    "  Counting   SPACE goes on after each count. For your hand and your box type\n"
    "             the score: one digit and RETURN, or two digits and RETURN (any\n"
    "             other key starts the claim again); RETURN alone claims 0.\n"
    "  Hints      with --hints, ? at the discards and in the play.\n"
    "  Anywhere   Ctrl-L draws the screen again, Ctrl-Z suspends, Ctrl-C quits.\n"
    "\n"
    "Every game is saved key by key in $XDG_STATE_HOME/crib (~/.local/state/crib):\n"
    "a game cut off by a closed window, a dropped connection or a crash goes on\n"
    "where it stood when crib next starts. Results go to $XDG_DATA_HOME/crib.\n"
    "The game needs a terminal of 80 columns and 24 rows at least. NO_COLOR turns\n"
    "off the red suits; a locale that is not UTF-8 gets plain ASCII pictures.\n";

GameSettings Options::settings() const {
    GameSettings s;
    if (rules) s.rules = *rules;
    if (winningScore) s.winningScore = *winningScore;
    if (fairKeep) s.fairKeep = *fairKeep;
    if (hints) s.hints = *hints;
    return s;
}

std::string paceName(Pace pace) {
    switch (pace) {
        case Pace::Slow:
            return "slow";
        case Pace::Fast:
            return "fast";
        case Pace::Normal:
            break;
    }
    return "normal";
}

std::optional<Pace> paceNamed(std::string_view name) {
    for (Pace p : {Pace::Slow, Pace::Normal, Pace::Fast})
        if (name == paceName(p)) return p;
    return std::nullopt;
}

namespace {

std::optional<std::uint32_t> wholeNumber(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    int actions = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool hasValue = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        const std::string name(arg);
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto action = [&](Options::Action a) {
            o.action = a;
            ++actions;
        };
        const bool flag = arg == "--help" || arg == "--version" || arg == "--stats" ||
                          arg == "--new" || arg == "--standard" || arg == "--short" ||
                          arg == "--fair" || arg == "--hints";
        if (flag && hasValue) return fail(name + " takes no value");
        if (arg == "--help") {
            action(Options::Action::Help);
        } else if (arg == "--version") {
            action(Options::Action::Version);
        } else if (arg == "--stats") {
            action(Options::Action::Stats);
        } else if (arg == "--review") {
            action(Options::Action::Review);
            // The file is optional: the next word, unless it is another option.
            if (hasValue) {
                if (value.empty()) return fail("--review= needs a file");
                o.reviewFile = std::string(value);
            } else if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
                o.reviewFile = args[++i];
            }
        } else if (arg == "--new") {
            o.newGame = true;
        } else if (arg == "--standard") {
            o.rules = RuleSet::Standard;
        } else if (arg == "--short") {
            o.winningScore = kShortGame;
        } else if (arg == "--fair") {
            o.fairKeep = true;
        } else if (arg == "--hints") {
            o.hints = true;
        } else if (arg == "--seed") {
            if (!takeValue()) return fail("--seed needs a number");
            o.seed = wholeNumber(value);
            if (!o.seed) return fail("--seed takes a whole number from 0 to 4294967295");
        } else if (arg == "--pace") {
            if (!takeValue()) return fail("--pace needs slow, normal or fast");
            o.pace = paceNamed(value);
            if (!o.pace)
                return fail("--pace takes slow, normal or fast, not '" + std::string(value) + "'");
        } else {
            return fail("unknown option '" + std::string(args[i]) + "'");
        }
    }
    if (actions > 1) return fail("--help, --version, --stats and --review go alone");
    return parsed;
}

}  // namespace crib
