#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <utility>

#include "store/file_util.hpp"

namespace crib {

namespace {

// What an option of the command line is: an option of a game, or an action that goes alone.
enum class OptionKind { Game, Action };
// What follows its name: nothing, a value (the next word, or after '='), or a file that may
// be left out (the next word unless it is another option).
enum class Takes { Nothing, Value, OptionalFile };

// One option of the command line. The parser, the usage line and --help are made from these.
struct CommandOption {
    std::string_view name;
    OptionKind kind = OptionKind::Game;
    Takes takes = Takes::Nothing;
    // How the usage line and --help name its value (the usage lists a setting's values).
    std::string_view valueName;
    // The setting it sets (record/settings.hpp): to `to`, or to the value given.
    std::string_view setting;
    std::string_view to;
    Options::Action action = Options::Action::Play;
    // What it does besides: "" or what is wrong with the value, after the option's name.
    std::string (*take)(Options&, std::string_view value) = nullptr;
    // What the parser says is missing when no value follows, after "needs" (a setting's
    // values when it is left empty).
    std::string_view needs;
    // --help's words for it, a line each, beside its name; an option without any is left out
    // of that list.
    std::string_view help;

    // The row, a step at a time.
    constexpr CommandOption sets(std::string_view name_, std::string_view to_ = {}) const {
        CommandOption o = *this;
        o.setting = name_;
        o.to = to_;
        return o;
    }
    constexpr CommandOption value(std::string_view name_, Takes takes_ = Takes::Value) const {
        CommandOption o = *this;
        o.takes = takes_;
        o.valueName = name_;
        return o;
    }
    constexpr CommandOption does(std::string (*take_)(Options&, std::string_view),
                                 std::string_view needs_ = {}) const {
        CommandOption o = *this;
        o.take = take_;
        o.needs = needs_;
        return o;
    }
    constexpr CommandOption helps(std::string_view help_) const {
        CommandOption o = *this;
        o.help = help_;
        return o;
    }
};

// An option of a game, and an action that goes alone.
constexpr CommandOption gameOption(std::string_view name) {
    CommandOption o;
    o.name = name;
    return o;
}
constexpr CommandOption action(std::string_view name, Options::Action what) {
    CommandOption o = gameOption(name);
    o.kind = OptionKind::Action;
    o.action = what;
    return o;
}

std::string noProblem() { return {}; }

// The options in the order the usage line and --help give them. A new option is a row: the
// parser, the usage and --help take it from here.
constexpr CommandOption kCommandLine[] = {
    gameOption("--new")
        .does([](Options& o, std::string_view) {
            o.newGame = true;
            return noProblem();
        })
        .helps("a new game; an unfinished one is kept, marked abandoned"),
    gameOption("--seed")
        .value("N")
        .does(
            [](Options& o, std::string_view value) {
                o.seed = seedNamed(value);
                return o.seed ? noProblem() : "takes a whole number from 0 to 4294967295";
            },
            "a number")
        .helps("a new game from shuffles seeded N, N+1 ... (0 to 4294967295)"),
    gameOption("--standard")
        .sets("rules", "standard")
        .helps("the standard rules: flushes score, a jack turned up scores 2 for\n"
               "the dealer, the other player cuts, a cut gives the first box,\n"
               "runs in the play count in any order (the house rules: in order)"),
    gameOption("--short").sets("length", "61").helps("a game to 61, once round the board"),
    gameOption("--pace").value("P").sets("pace").helps(
        "slow, normal or fast: how long messages stand and pegs take"),
    gameOption("--fair")
        .sets("keep", "fair")
        .helps("the computer keeps its cards without a look at the turn-up"),
    gameOption("--level").value("L").sets("level").helps(
        "normal: the game's own computer; strong: one that sees only what\n"
        "a player at the table sees, keeps by the value of hand, box and\n"
        "play to come, plays each card for the best margin over the rest\n"
        "of the play, and near the end of the game for its chance to win"),
    gameOption("--hints")
        .sets("hints", "on")
        .helps("? at the discards and in the play tells the best choice"),
    action("--stats", Options::Action::Stats).helps("the results of the games finished so far"),
    action("--review", Options::Action::Review)
        .value("FILE", Takes::OptionalFile)
        .does(
            [](Options& o, std::string_view file) {
                o.reviewFile = std::string(file);
                return noProblem();
            },
            "a file")
        .helps("each hand of the last game (or of the journal FILE) told again"),
    action("--help", Options::Action::Help),
    action("--version", Options::Action::Version),
};

const CommandOption* findOption(std::string_view name) {
    for (const CommandOption& option : kCommandLine)
        if (option.name == name) return &option;
    return nullptr;
}

// The option as the usage line shows it: "--seed N", "--pace slow|normal|fast",
// "--review [FILE]".
std::string usageOf(const CommandOption& option) {
    std::string text(option.name);
    const std::string value = !option.setting.empty() && option.to.empty()
                                  ? setting(option.setting).valuesText("|")
                                  : std::string(option.valueName);
    if (option.takes == Takes::Value) text += " " + value;
    if (option.takes == Takes::OptionalFile) text += " [" + value + "]";
    return text;
}

constexpr std::size_t kColumns = 80;
constexpr std::size_t kHelpColumn = 15;  // where the words of --help's options begin

std::string makeUsage() {
    const std::string lead = "usage: crib";
    std::string text;
    std::string line = lead;
    for (const CommandOption& option : kCommandLine) {
        if (option.kind != OptionKind::Game) continue;
        const std::string item = " [" + usageOf(option) + "]";
        if (line.size() + item.size() > kColumns) {
            text += line + "\n";
            line = std::string(lead.size(), ' ');
        }
        line += item;
    }
    text += line + "\n";
    line = std::string(lead.size() - 4, ' ') + "crib";
    const char* between = " ";
    for (const CommandOption& option : kCommandLine) {
        if (option.kind != OptionKind::Action) continue;
        line += between + usageOf(option);
        between = " | ";
    }
    return text + line + "\n";
}

// The rules side by side, the keys in full and the files are in the manual page.
constexpr std::string_view kHelpEnd =
    "Defaults: ~/.config/crib/config ($XDG_CONFIG_HOME/crib/config), lines such as\n"
    "\"rules = standard\"; the command line overrides them. Keys: A to F and RETURN\n"
    "pick a card, SPACE says go and goes on, digits and RETURN claim; Ctrl-L redraws,\n"
    "Ctrl-Z suspends, Ctrl-C quits. Games are saved as played. More in crib(6).\n";

// One screen of 80 by 24: the usage and every option first.
std::string makeHelp() {
    std::string text = usageText();
    text += "Two-handed cribbage to 121 against the computer, in a terminal of 80x24 or more.\n";
    for (const CommandOption& option : kCommandLine) {
        if (option.help.empty()) continue;
        std::string lead(2, ' ');
        lead += option.name;
        if (option.takes == Takes::Value) {
            lead += ' ';
            lead += option.valueName;
        }
        lead.resize(std::max(lead.size() + 1, kHelpColumn), ' ');
        std::size_t at = 0;
        while (at <= option.help.size()) {
            const std::size_t end = std::min(option.help.find('\n', at), option.help.size());
            text += lead;
            text += option.help.substr(at, end - at);
            text += '\n';
            lead.assign(kHelpColumn, ' ');
            at = end + 1;
        }
    }
    return text += kHelpEnd;
}

// "--help, --version and --stats": the names of the options of a kind.
std::string namesOf(OptionKind kind) {
    std::vector<std::string_view> names;
    for (const CommandOption& option : kCommandLine)
        if (option.kind == kind) names.push_back(option.name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 < names.size() ? ", " : " and ";
        text += names[i];
    }
    return text;
}

}  // namespace

const std::string& usageText() {
    static const std::string text = makeUsage();
    return text;
}

const std::string& helpText() {
    static const std::string text = makeHelp();
    return text;
}

GameSettings Options::settings() const {
    GameSettings s = over(defaults, SettingScope::Game);
    s = over(s, SettingScope::Session);
    if (s.level == Level::Strong) s.fairKeep = true;
    return s;
}

GameSettings Options::over(GameSettings base, SettingScope scope) const {
    for (const Setting& row : kSettings)
        if (row.scope == scope && gives(row)) row.copy(base, asked);
    return base;
}

bool Options::asksOtherTerms(const GameSettings& terms) const {
    const GameSettings mine = settings();
    for (const Setting& row : kSettings)
        if (row.scope == SettingScope::Game && gives(row) && !row.same(mine, terms)) return true;
    return false;
}

std::optional<std::uint32_t> seedNamed(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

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
        const CommandOption* option = findOption(arg);
        if (option != nullptr && option->takes == Takes::Nothing && hasValue)
            return fail(name + " takes no value");
        if (arg.starts_with("--")) {
            if (std::find(given.begin(), given.end(), name) != given.end())
                return fail(name + " is given twice");
            given.push_back(name);
        }
        if (option == nullptr) return fail("unknown option '" + std::string(args[i]) + "'");
        const Setting* row = option->setting.empty() ? nullptr : &setting(option->setting);
        if (option->kind == OptionKind::Game && gameOption.empty()) gameOption = name;
        if (option->kind == OptionKind::Action) {
            o.action = option->action;
            ++actions;
            if (actionName.empty()) actionName = name;
        }
        if (option->takes == Takes::Value && !hasValue) {
            if (i + 1 >= args.size())
                return fail(
                    name + " needs " +
                    (option->needs.empty() ? row->valuesText() : std::string(option->needs)));
            value = args[++i];
            hasValue = true;
        } else if (option->takes == Takes::OptionalFile) {
            if (hasValue && value.empty())
                return fail(name + "= needs " + std::string(option->needs));
            if (!hasValue && i + 1 < args.size() && !args[i + 1].starts_with("-")) {
                value = args[++i];
                hasValue = true;
            }
        }
        if (row != nullptr) {
            const std::string_view text = option->to.empty() ? value : option->to;
            GameSettings asked = o.asked;
            if (!row->read(asked, text))
                return fail(name + " takes " + row->valuesText() + ", not '" + std::string(text) +
                            "'");
            o.ask(*row, asked);
        }
        if (option->take != nullptr && (hasValue || option->takes == Takes::Nothing)) {
            const std::string problem = option->take(o, value);
            if (!problem.empty()) return fail(name + " " + problem);
        }
    }
    if (actions > 1) return fail(namesOf(OptionKind::Action) + " go alone");
    // The options of a game mean nothing to the others: a slip, said rather than ignored.
    if (actions == 1 && !gameOption.empty())
        return fail(actionName + " goes alone, without " + gameOption);
    return parsed;
}

std::vector<std::string> applyConfig(Options& options, const store::ConfigReading& reading,
                                     const std::filesystem::path& file) {
    // A term of the game is a default of a new game; the session's hints and pace are the
    // player's choice for the session where the command line made none.
    std::vector<std::pair<std::size_t, std::string>> said;  // by line
    for (const auto& problem : reading.problems) said.emplace_back(problem.line, problem.what);
    std::vector<std::pair<std::string, std::size_t>> set;  // each key and its line
    for (const auto& line : reading.settings) {
        const Setting* row = findSetting(line.name);
        const auto before = std::find_if(set.begin(), set.end(),
                                         [&](const auto& s) { return s.first == line.name; });
        if (row == nullptr) {
            said.emplace_back(line.line, "unknown key " + store::inQuotes(line.name));
        } else if (before != set.end()) {
            said.emplace_back(line.line, std::string(row->name) + " is set already, on line " +
                                             std::to_string(before->second) +
                                             "; this line is left out");
        } else {
            set.emplace_back(line.name, line.line);
            GameSettings value;
            if (!row->read(value, line.value)) {
                said.emplace_back(line.line, std::string(row->name) + " takes " +
                                                 row->valuesText() + ", not " +
                                                 store::inQuotes(line.value));
            } else if (row->scope == SettingScope::Game) {
                row->copy(options.defaults, value);
            } else if (!options.gives(*row)) {
                options.ask(*row, value);
            }
        }
    }
    std::stable_sort(said.begin(), said.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (const auto& [line, what] : said) {
        std::string text = "crib: " + store::shownName(file);
        if (line > 0) text += ':' + std::to_string(line);
        lines.push_back(text + ": " + what);
    }
    return lines;
}

std::vector<std::string> applyConfigFile(Options& options, const store::Environment& env) {
    const auto folder = store::configFolderPath(env);
    if (!folder.ok()) return {};  // no home: the game's own defaults
    const auto file = store::configFile(folder->path);
    return applyConfig(options, store::readConfig(file), file);
}

}  // namespace crib
