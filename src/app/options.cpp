#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <utility>

namespace crib {

const char* const kUsage =
    "usage: crib [--new] [--seed N] [--standard] [--short] [--pace slow|normal|fast]\n"
    "            [--fair] [--level normal|strong] [--hints]\n"
    "       crib --stats | --review [FILE] | --help | --version\n";

// One screen of 80 by 24: the usage and every option first. The rules side by side, the keys
// in full and the files are in the manual page.
const char* const kHelp =
    "usage: crib [--new] [--seed N] [--standard] [--short] [--pace slow|normal|fast]\n"
    "            [--fair] [--level normal|strong] [--hints]\n"
    "       crib --stats | --review [FILE] | --help | --version\n"
    "Two-handed cribbage to 121 against the computer, in a terminal of 80x24 or more.\n"
    "  --new        a new game; an unfinished one is kept, marked abandoned\n"
    "  --seed N     a new game from shuffles seeded N, N+1 ... (0 to 4294967295)\n"
    "  --standard   the standard rules: flushes score, a jack turned up scores 2 for\n"
    "               the dealer, the other player cuts, a cut gives the first box,\n"
    "               runs in the play count in any order (the house rules: in order)\n"
    "  --short      a game to 61, once round the board\n"
    "  --pace P     slow, normal or fast: how long messages stand and pegs take\n"
    "  --fair       the computer keeps its cards without a look at the turn-up\n"
    "  --level L    normal: the game's own computer; strong: one that sees only what\n"
    "               a player at the table sees, keeps by the value of hand, box and\n"
    "               play to come, plays each card for the best margin over the rest\n"
    "               of the play, and near the end of the game for its chance to win\n"
    "  --hints      ? at the discards and in the play tells the best choice\n"
    "  --stats      the results of the games finished so far\n"
    "  --review     each hand of the last game (or of the journal FILE) told again\n"
    "Defaults: ~/.config/crib/config ($XDG_CONFIG_HOME/crib/config), lines such as\n"
    "\"rules = standard\"; the command line overrides them. Keys: A to F and RETURN\n"
    "pick a card, SPACE says go and goes on, digits and RETURN claim; Ctrl-L redraws,\n"
    "Ctrl-Z suspends, Ctrl-C quits. Games are saved as played. More in crib(6).\n";

GameSettings Options::settings() const {
    GameSettings s = defaults;
    if (rules) s.rules = *rules;
    if (winningScore) s.winningScore = *winningScore;
    if (fairKeep) s.fairKeep = *fairKeep;
    if (level) s.level = *level;
    if (hints) s.hints = *hints;
    if (s.level == Level::Strong) {
        s.fairKeep = true;
        s.strongEngine = kNewStrongEngine;
    }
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

std::string levelName(Level level) { return level == Level::Strong ? "strong" : "normal"; }

std::optional<Level> levelNamed(std::string_view name) {
    for (Level l : {Level::Normal, Level::Strong})
        if (name == levelName(l)) return l;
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
    std::string actionName, gameOption;  // the first of each kind given
    std::vector<std::string> given;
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
            if (actionName.empty()) actionName = name;
        };
        const bool flag = arg == "--help" || arg == "--version" || arg == "--stats" ||
                          arg == "--new" || arg == "--standard" || arg == "--short" ||
                          arg == "--fair" || arg == "--hints";
        if (flag && hasValue) return fail(name + " takes no value");
        if (arg.starts_with("--")) {
            if (std::find(given.begin(), given.end(), name) != given.end())
                return fail(name + " is given twice");
            given.push_back(name);
        }
        const bool forAGame = arg == "--new" || arg == "--seed" || arg == "--standard" ||
                              arg == "--short" || arg == "--pace" || arg == "--fair" ||
                              arg == "--level" || arg == "--hints";
        if (forAGame && gameOption.empty()) gameOption = name;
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
        } else if (arg == "--level") {
            if (!takeValue()) return fail("--level needs normal or strong");
            o.level = levelNamed(value);
            if (!o.level)
                return fail("--level takes normal or strong, not '" + std::string(value) + "'");
        } else {
            return fail("unknown option '" + std::string(args[i]) + "'");
        }
    }
    if (actions > 1) return fail("--help, --version, --stats and --review go alone");
    // The options of a game mean nothing to the others: a slip, said rather than ignored.
    if (actions == 1 && !gameOption.empty())
        return fail(actionName + " goes alone, without " + gameOption);
    return parsed;
}

std::vector<std::string> applyConfig(Options& options, const store::ConfigReading& reading,
                                     const std::filesystem::path& file) {
    // Each key, its values, and where a value goes: a default of a new game, or (hints and
    // the pace) the player's choice for the session where the command line made none.
    struct Key {
        const char* name;
        const char* values;  // for the warning
        bool (*apply)(Options&, std::string_view);
    };
    static constexpr Key kKeys[] = {
        {"rules", "house or standard",
         [](Options& o, std::string_view v) {
             if (v != "house" && v != "standard") return false;
             o.defaults.rules = v == "standard" ? RuleSet::Standard : RuleSet::House;
             return true;
         }},
        {"length", "121 or 61",
         [](Options& o, std::string_view v) {
             if (v != "121" && v != "61") return false;
             o.defaults.winningScore = v == "61" ? kShortGame : kLongGame;
             return true;
         }},
        {"pace", "slow, normal or fast",
         [](Options& o, std::string_view v) {
             const auto pace = paceNamed(v);
             if (pace && !o.pace) o.pace = pace;
             return pace.has_value();
         }},
        {"hints", "on or off",
         [](Options& o, std::string_view v) {
             if (v != "on" && v != "off") return false;
             if (!o.hints) o.hints = v == "on";
             return true;
         }},
        {"keep", "turn-up or fair",
         [](Options& o, std::string_view v) {
             if (v != "turn-up" && v != "fair") return false;
             o.defaults.fairKeep = v == "fair";
             return true;
         }},
        {"level", "normal or strong",
         [](Options& o, std::string_view v) {
             const auto level = levelNamed(v);
             if (level) o.defaults.level = *level;
             return level.has_value();
         }},
    };
    std::vector<std::pair<std::size_t, std::string>> said;  // by line
    for (const auto& problem : reading.problems) said.emplace_back(problem.line, problem.what);
    std::vector<std::pair<std::string, std::size_t>> set;  // each key and its line
    for (const auto& setting : reading.settings) {
        const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                      [&](const Key& k) { return setting.name == k.name; });
        const auto before = std::find_if(set.begin(), set.end(),
                                         [&](const auto& s) { return s.first == setting.name; });
        if (key == std::end(kKeys)) {
            said.emplace_back(setting.line, "unknown key " + store::inQuotes(setting.name));
        } else if (before != set.end()) {
            said.emplace_back(setting.line, std::string(key->name) + " is set already, on line " +
                                                std::to_string(before->second) +
                                                "; this line is left out");
        } else {
            set.emplace_back(setting.name, setting.line);
            if (!key->apply(options, setting.value))
                said.emplace_back(setting.line, std::string(key->name) + " takes " + key->values +
                                                    ", not " + store::inQuotes(setting.value));
        }
    }
    std::stable_sort(said.begin(), said.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (const auto& [line, what] : said) {
        std::string text = "crib: " + file.string();
        if (line > 0) text += ':' + std::to_string(line);
        lines.push_back(text + ": " + what);
    }
    return lines;
}

std::vector<std::string> applyConfigFile(Options& options, const store::Environment& env) {
    const store::Folder folder = store::configFolderPath(env);
    if (!folder.ok()) return {};  // no home: the game's own defaults
    const auto file = store::configFile(folder.path);
    return applyConfig(options, store::readConfig(file), file);
}

}  // namespace crib
