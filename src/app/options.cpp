#include "app/options.hpp"

#include <charconv>
#include <string_view>

namespace crib {

const char* const kUsage = "usage: crib [--new] [--seed N] [--stats] [--help] [--version]\n";

const char* const kHelp =
    "crib: two-handed cribbage to 121 points against the computer.\n"
    "\n"
    "usage: crib [--new] [--seed N] [--stats] [--help] [--version]\n"
    "\n"
    "  --new       start a new game, leaving an unfinished one as abandoned\n"
    "  --seed N    deal from shuffles seeded N, N+1, N+2 ... (N from 0 to 4294967295),\n"
    "              so that the same N deals the same game again\n"
    "  --stats     print the results of the games finished so far\n"
    "  --help      print this help;  --version  print the version\n"
    "\n"
    "Each hand: six cards are dealt to each player, each puts two in the box (the crib),\n"
    "a card is cut for the turn-up, the play goes to 31, then the hands and the box are\n"
    "counted. The box passes between the players; the computer owns the first. You count\n"
    "your own hand and box; a wrong claim gives the difference to the computer.\n"
    "\n"
    "Keys\n"
    "  Discards   A to F (or a to f) picks a card, RETURN accepts it; at the second card\n"
    "             SPACE starts the discards again. RETURN sends both cards to the box,\n"
    "             any other key starts again.\n"
    "  The cut    SPACE cuts for the turn-up when the box is yours; SPACE continues.\n"
    "  The play   A to D (or a to d) picks a card, RETURN plays it, any other key\n"
    "             picks again; SPACE says go when no card fits under 31.\n"
    "  Counting   SPACE continues after each count. For your hand and your box type\n"
    "             the score: one digit and RETURN, or two digits and RETURN (any\n"
    "             other key starts the claim again); RETURN alone claims 0.\n"
    "  Anywhere   Ctrl-L draws the screen again, Ctrl-Z suspends, Ctrl-C quits.\n"
    "\n"
    "Every game is saved as it is played, key by key, in $XDG_STATE_HOME/crib (by default\n"
    "~/.local/state/crib): a game cut off by a closed terminal, a dropped connection or a\n"
    "crash goes on where it stood the next time crib starts. Finished games are added to\n"
    "$XDG_DATA_HOME/crib/results (by default ~/.local/share/crib/results).\n"
    "\n"
    "The game needs a terminal of at least 80 columns and 24 rows. NO_COLOR turns off\n"
    "the red suits; a locale that is not UTF-8 gets plain ASCII pictures.\n";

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
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool hasValue = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto flag = [&](auto apply) {
            if (hasValue) return false;
            apply();
            return true;
        };
        if (arg == "--help") {
            if (!flag([&] { o.action = Options::Action::Help; }))
                return fail("--help takes no value");
        } else if (arg == "--version") {
            if (!flag([&] { o.action = Options::Action::Version; }))
                return fail("--version takes no value");
        } else if (arg == "--stats") {
            if (!flag([&] { o.action = Options::Action::Stats; }))
                return fail("--stats takes no value");
        } else if (arg == "--new") {
            if (!flag([&] { o.newGame = true; })) return fail("--new takes no value");
        } else if (arg == "--seed") {
            if (!takeValue()) return fail("--seed needs a number");
            o.seed = wholeNumber(value);
            if (!o.seed) return fail("--seed takes a whole number from 0 to 4294967295");
        } else {
            return fail("unknown option '" + std::string(args[i]) + "'");
        }
    }
    return parsed;
}

}  // namespace crib
