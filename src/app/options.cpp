/*
 * Turns the command line and the config file into Options, and writes the usage and help texts
 * from the same table of options. parseOptions walks the words once, looks each up in the table,
 * and either reads its value into a setting in `asked` or calls the row's own function; most
 * checks on combinations wait until the walk is over. applyConfig belongs after it, because it
 * looks at what the command line gave before it fills in the session's choices. settings() then
 * lays `asked` over `defaults`, where the config file's game terms went.
 */
#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <utility>

#include "store/file_util.hpp"

namespace crib {

namespace {

// An empty string tells parseOptions that the value was taken; other text becomes the error, put
// after the option's name. Being a std::string, it also fixes the type of the conditional
// expressions below whose other branch is a literal.
std::string noProblem() { return {}; }

// The config file's key of the view, and its values: the screen (nullopt inside), or the
// lines with their cards' words.
constexpr std::string_view kDisplayKey = "display";
// The result tells a known value from an unknown one, which `shown` alone can't: it is empty for
// "screen" and for a misspelling alike. "lines-short" hands "short" to cardWordsNamed, while
// "lines-" hands it an empty word and is refused.
bool displayNamed(std::string_view value, std::optional<CardWords>& shown) {
    shown.reset();
    if (value == "screen") return true;
    if (value == "lines") shown = CardWords::Long;
    if (value.starts_with("lines-")) shown = cardWordsNamed(value.substr(6));
    return shown.has_value();
}

// The options in the order the usage line and --help give them. A new option is a row: the
// parser, the usage and --help take it from here.
constexpr CommandOption kCommandLine[] = {
    gameOption("--new")
        .does([](Options& o, std::string_view) {
            o.newGame = true;
            return noProblem();
        })
        .helps("a new game; an unfinished one is kept, marked abandoned"),
    gameOption("--resume")
        .value("G")
        .does(
            [](Options& o, std::string_view name) {
                o.resumeName = std::string(name);
                // Reached with an empty name by "--resume=", which then fails as "--resume needs
                // the name of a game".
                return name.empty() ? "needs the name of a game" : noProblem();
            },
            "the name of a game")
        .helps("the unfinished game G (as --games names it), not the latest one"),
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
        .helps("standard rules: flushes, 2 for a jack turned up to the dealer,\n"
               "the other cuts, a cut for the first box, play runs in any order"),
    gameOption("--short").sets("length", "61").helps("a game to 61, once round the board"),
    // The view: the session's alone, outside the table of settings (see Options::lines).
    gameOption("--lines")
        .value("W", Takes::OptionalValue)
        .does(
            [](Options& o, std::string_view words) {
                // parseOptions calls this even when no value was given, so a bare --lines arrives
                // here as an empty word and means long.
                o.lines = words.empty() ? std::optional(CardWords::Long) : cardWordsNamed(words);
                return o.lines ? noProblem() : "takes long, short or symbols";
            },
            "long, short or symbols")
        .helps("the game in plain lines; --lines=short or =symbols: cards as 4h"),
    gameOption("--pace").value("P").sets("pace").helps(
        "slow, normal or fast: how long messages stand and pegs take"),
    gameOption("--fair")
        .sets("keep", "fair")
        .helps("the computer keeps its cards without a look at the turn-up"),
    gameOption("--level").value("L").sets("level").helps(
        "normal: the game's own computer; strong: one that sees only what\n"
        "a player sees, plays for the best margin and its chance to win"),
    gameOption("--hints")
        .sets("hints", "on")
        .helps("? at the discards and in the play tells the best choice"),
    actionOption("--stats", Options::Action::Stats)
        .helps("the results of the games finished so far"),
    actionOption("--games", Options::Action::Games)
        .helps("the unfinished games: when each began, the scores, the terms"),
    actionOption("--review", Options::Action::Review)
        .value("FILE", Takes::OptionalFile)
        .does(
            [](Options& o, std::string_view file) {
                // Called only when a file was given; a bare --review leaves reviewFile as it was.
                o.reviewFile = std::string(file);
                return noProblem();
            },
            "a file")
        .helps("each hand of the last game (or of the journal FILE) told again"),
    actionOption("--analyze", Options::Action::Analyze)
        .value("", Takes::Rest)
        .helps("the strong computer's figures for a keep or a play, see crib(6)"),
    actionOption("--help", Options::Action::Help),
    actionOption("--version", Options::Action::Version),
};

const CommandOption* findOption(std::span<const CommandOption> table, std::string_view name) {
    for (const CommandOption& option : table)
        if (option.name == name) return &option;
    return nullptr;
}

// The option as the usage line shows it: "--seed N", "--pace slow|normal|fast",
// "--review [FILE]".
std::string usageOfOne(const CommandOption& option) {
    std::string text(option.name);
    // An option that reads its value into a setting shows the setting's own list of choices. One
    // with a fixed value in `to`, or with no setting, falls back on its value name. An
    // OptionalValue option matches none of the three cases below, so --lines stands in the usage
    // without its values.
    const std::string value = !option.setting.empty() && option.to.empty()
                                  ? setting(option.setting).valuesText("|")
                                  : std::string(option.valueName);
    if (option.takes == Takes::Value) text += " " + value;
    if (option.takes == Takes::OptionalFile) text += " [" + value + "]";
    if (option.takes == Takes::Rest && !value.empty()) text += " " + value;
    return text;
}

constexpr std::size_t kColumns = 80;
constexpr std::size_t kHelpColumn = 15;  // where the words of --help's options begin

// The rules side by side, the keys in full and the files are in the manual page.
constexpr std::string_view kHelpEnd =
    "Defaults: ~/.config/crib/config ($XDG_CONFIG_HOME/crib/config), lines such as\n"
    "\"rules = standard\"; the command line overrides them. Keys, in full in crib(6):\n"
    "A to F, RETURN, SPACE and digits; Ctrl-L redraws, Ctrl-Z suspends, Ctrl-C quits.\n";

// "--help, --version and --stats": the names of the options of a kind.
std::string namesOf(std::span<const CommandOption> table, OptionKind kind) {
    std::vector<std::string_view> names;
    for (const CommandOption& option : table)
        if (option.kind == kind) names.push_back(option.name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names, i = 1 gives ", " because 2 < 3, and i = 2 gives " and ". A single name
        // gets neither.
        if (i > 0) text += i + 1 < names.size() ? ", " : " and ";
        text += names[i];
    }
    return text;
}

}  // namespace

std::span<const CommandOption> commandLine() { return kCommandLine; }

// Game options come first, each in brackets, then the actions with bars between them. Both parts
// build up `line` and move it to `text` when the next item would not fit, so the last line is
// still in `line` when a part ends and has to be added by itself.
std::string usageOf(std::span<const CommandOption> table) {
    const std::string lead = "usage: crib";
    std::string text;
    std::string line = lead;
    for (const CommandOption& option : table) {
        if (option.kind != OptionKind::Game) continue;
        const std::string item = " [" + usageOfOne(option) + "]";
        // A line of exactly kColumns still fits. Each item brings its own leading space, so after
        // an indent as long as the lead, 11 characters, a continued item lines up under the first
        // one.
        if (line.size() + item.size() > kColumns) {
            text += line + "\n";
            line = std::string(lead.size(), ' ');
        }
        line += item;
    }
    text += line + "\n";
    // The actions, each with its own options.
    line = std::string(lead.size() - 4, ' ') + "crib";
    // The indent of 11 - 4 = 7 spaces puts this "crib" under the one in the first line. `between`
    // is a space before the first action of a line and a bar before the later ones.
    const char* between = " ";
    for (const CommandOption& option : table) {
        if (option.kind != OptionKind::Action) continue;
        std::string item = usageOfOne(option);
        for (const CommandOption& of : table)
            if (of.kind == OptionKind::OfAction && of.with == option.name)
                item += " [" + usageOfOne(of) + "]";
        // Within 80 columns, as the options of a game.
        if (line.size() + std::string_view(between).size() + item.size() > kColumns) {
            // The bar goes at the end of the full line, so `between` returns to a space and the
            // new line doesn't begin with a second bar.
            text += line + " |\n";
            line = std::string(lead.size(), ' ');
            between = " ";
        }
        line += between + item;
        between = " | ";
    }
    return text + line + "\n";
}

// One screen of 80 by 24: the usage and every option first.
std::string helpOf(std::span<const CommandOption> table) {
    std::string text = usageOf(table);
    text += "Two-handed cribbage to 121 against the computer, in a terminal of 80x24 or more.\n";
    for (const CommandOption& option : table) {
        // Rows without help text, here --help and --version, appear in the usage alone.
        if (option.help.empty()) continue;
        std::string lead(2, ' ');
        lead += option.name;
        if (option.takes == Takes::Value) {
            lead += ' ';
            lead += option.valueName;
        }
        // Pads the name to the help column but keeps at least one space after it: "  --new" grows
        // from 7 to 15 characters, while a lead already 15 long would become 16 and push its words
        // right.
        lead.resize(std::max(lead.size() + 1, kHelpColumn), ' ');
        std::size_t at = 0;
        while (at <= option.help.size()) {
            // Without a further line feed, find gives npos and min turns it into the size, so the
            // rest of the text is taken and `at` ends one past the size, which stops the loop.
            // "ab\ncd" gives the pieces 0 to 2 and 3 to 5, then `at` is 6.
            const std::size_t end = std::min(option.help.find('\n', at), option.help.size());
            text += lead;
            text += option.help.substr(at, end - at);
            text += '\n';
            // Further lines of the same help have spaces where the name stood.
            lead.assign(kHelpColumn, ' ');
            at = end + 1;
        }
    }
    return text += kHelpEnd;
}

const std::string& usageText() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::string text = usageOf(commandLine());
    return text;
}

const std::string& helpText() {
    static const std::string text = helpOf(commandLine());
    return text;
}

GameSettings Options::settings() const {
    GameSettings s = over(defaults, SettingScope::Game);
    s = over(s, SettingScope::Session);
    // Comes after both layers on purpose: the strong level sets these two fields whatever the
    // defaults or the command line say about the keep.
    if (s.level == Level::Strong) {
        s.fairKeep = true;
        s.strongEngine = kNewStrongEngine;
    }
    return s;
}

// Copies from `asked` only the rows of this scope that gives() reports. The other fields of
// `asked` must not be copied, as they would replace the values of `base` with ones the player
// didn't give.
GameSettings Options::over(GameSettings base, SettingScope scope) const {
    for (const Setting& row : kSettings)
        if (row.scope == scope && gives(row)) row.copy(base, asked);
    return base;
}

bool Options::asksOtherTerms(const GameSettings& terms) const {
    // The comparison uses the finished settings, so a given term counts as it stands after the
    // strong level has had its say. A term that wasn't given is passed over, even where the
    // defaults differ from `terms`.
    const GameSettings mine = settings();
    for (const Setting& row : kSettings)
        if (row.scope == SettingScope::Game && gives(row) && !row.same(mine, terms)) return true;
    return false;
}

std::optional<CardWords> cardWordsNamed(std::string_view name) {
    if (name == "long") return CardWords::Long;
    if (name == "short") return CardWords::Short;
    if (name == "symbols") return CardWords::Symbols;
    return std::nullopt;
}

std::optional<std::uint32_t> seedNamed(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space and no sign. It stops at the x of "12x", which ptr != end
    // then refuses, and it reports 4294967296 as out of range through ec.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

ParsedOptions parseOptions(const std::vector<std::string>& args,
                           std::span<const CommandOption> table) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // The first mistake ends the parse. The options read up to then are returned with the error,
    // so a caller has to look at `error` before using them.
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    int actions = 0;
    std::string actionName, gameOption;       // the first of each kind given
    const CommandOption* ofAction = nullptr;  // the first option of an action given
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool hasValue = false;
        // The split is at the first =, so "--review=a=b" has the value "a=b". A word that doesn't
        // begin with -- is left whole.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        const std::string name(arg);
        const CommandOption* option = findOption(table, arg);
        if (option != nullptr && option->takes == Takes::Nothing && hasValue)
            return fail(name + " takes no value");
        if (arg.starts_with("--")) {
            // Names are compared with their values cut off, so "--seed=1 --seed 2" is caught as
            // well.
            if (std::find(given.begin(), given.end(), name) != given.end())
                return fail(name + " is given twice");
            given.push_back(name);
        }
        // Quotes args[i] because `arg` has lost its = part by now. Below this line `option` is not
        // null.
        if (option == nullptr) return fail("unknown option '" + std::string(args[i]) + "'");
        const Setting* row = option->setting.empty() ? nullptr : &setting(option->setting);
        if (option->kind == OptionKind::Game && gameOption.empty()) gameOption = name;
        if (option->kind == OptionKind::OfAction && ofAction == nullptr) ofAction = option;
        if (option->kind == OptionKind::Action) {
            o.action = option->action;
            ++actions;
            if (actionName.empty()) actionName = name;
        }
        if (option->takes == Takes::Rest) {
            // The action reads the rest of the words itself.
            o.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            // Leaves the loop rather than the function, so the checks below still run: "--seed 3
            // --analyze ..." fails there, because --seed belongs to a game.
            break;
        }
        if (option->takes == Takes::Value && !hasValue) {
            // A required value is the next word whatever it begins with: in "--seed --new", the
            // word "--new" is read as the number and refused. Compare the optional file below,
            // which leaves such a word alone.
            if (i + 1 >= args.size())
                return fail(name + " needs " +
                            (!option->needs.empty() ? std::string(option->needs)
                             : row != nullptr       ? row->valuesText()
                                                    : std::string("a value")));
            value = args[++i];
            hasValue = true;
        } else if (option->takes == Takes::OptionalFile) {
            // "--review=" promises a file and names none. Without this check an empty name would
            // reach the option's function as if it were given.
            if (hasValue && value.empty())
                return fail(name + "= needs " +
                            (option->needs.empty() ? "a value" : std::string(option->needs)));
            // A word beginning with - is taken as the next option, so "--review --stats" gives
            // --review no file. A file whose name begins with - has to be written after an =.
            if (!hasValue && i + 1 < args.size() && !args[i + 1].starts_with("-")) {
                value = args[++i];
                hasValue = true;
            }
        }
        if (row != nullptr) {
            // A fixed `to` takes the place of the value: --short reads "61" into the length, just
            // as --pace reads the word the player typed.
            const std::string_view text = option->to.empty() ? value : option->to;
            // Read into a copy, so a refused text leaves o.asked untouched.
            GameSettings asked = o.asked;
            if (!row->read(asked, text))
                return fail(name + " takes " + row->valuesText() + ", not '" + std::string(text) +
                            "'");
            o.ask(*row, asked);
        }
        if (option->takes == Takes::OptionalValue && !hasValue) value = {};
        if (option->take != nullptr && (hasValue || option->takes == Takes::Nothing ||
                                        option->takes == Takes::OptionalValue)) {
            const std::string problem = option->take(o, value);
            if (!problem.empty()) return fail(name + " " + problem);
        }
    }
    // These checks wait for the end of the walk so that the order of the words makes no
    // difference: "--new --stats" and "--stats --new" fail with the same message.
    if (actions > 1) return fail(namesOf(table, OptionKind::Action) + " go alone");
    // The options of a game mean nothing to the others: a slip, said rather than ignored.
    if (actions == 1 && !gameOption.empty())
        return fail(actionName + " goes alone, without " + gameOption);
    // Nor does an option of an action to a game or another action.
    if (ofAction != nullptr && actionName != ofAction->with)
        return fail(std::string(ofAction->name) + " goes only with " + std::string(ofAction->with));
    // A game taken up keeps its own terms: only the session's settings go with it.
    if (o.resumeName) {
        if (o.newGame) return fail("--resume goes without --new");
        if (o.seed) return fail("--resume goes without --seed");
        for (const Setting& row : kSettings)
            if (row.scope == SettingScope::Game && o.gives(row))
                return fail("--resume goes without a term of a new game (" + std::string(row.name) +
                            ")");
    }
    return parsed;
}

std::vector<std::string> applyConfig(Options& options, const store::ConfigReading& reading,
                                     const std::filesystem::path& file) {
    // A term of the game is a default of a new game; the session's hints and pace are the
    // player's choice for the session where the command line made none.
    std::vector<std::pair<std::size_t, std::string>> said;  // by line
    // Problems met while reading the file join the same list, so the sort below puts them among
    // the ones found here.
    for (const auto& problem : reading.problems) said.emplace_back(problem.line, problem.what);
    std::vector<std::pair<std::string, std::size_t>> set;  // each key and its line
    for (const auto& line : reading.settings) {
        const Setting* row = findSetting(line.name);
        const auto before = std::find_if(set.begin(), set.end(),
                                         [&](const auto& s) { return s.first == line.name; });
        if (line.name == kDisplayKey && before == set.end()) {
            // The view, the session's alone (see Options::lines), where the command line gave none.
            set.emplace_back(line.name, line.line);
            if (std::optional<CardWords> shown; displayNamed(line.value, shown)) {
                // An empty `shown` means the screen, and assigning it leaves `lines` empty.
                if (!options.lines) options.lines = shown;
            } else {
                said.emplace_back(line.line, std::string(kDisplayKey) +
                                                 " takes screen, lines, lines-short or "
                                                 "lines-symbols, not " +
                                                 store::inQuotes(line.value));
            }
        } else if (row == nullptr && line.name != kDisplayKey) {
            said.emplace_back(line.line, "unknown key " + store::inQuotes(line.name));
        } else if (before != set.end()) {
            said.emplace_back(line.line, std::string(line.name) + " is set already, on line " +
                                             std::to_string(before->second) +
                                             "; this line is left out");
        } else {
            // `row` can't be null here: unknown keys went to the second branch, and "display",
            // which that branch lets past, went to the first or, when repeated, to the third.
            set.emplace_back(line.name, line.line);
            GameSettings value;
            if (!row->read(value, line.value)) {
                said.emplace_back(line.line, std::string(row->name) + " takes " +
                                                 row->valuesText() + ", not " +
                                                 store::inQuotes(line.value));
            } else if (row->scope == SettingScope::Game) {
                // Stored without asking what the command line gave, because settings() lays the
                // command line's terms over the defaults anyway.
                row->copy(options.defaults, value);
            } else if (!options.gives(*row)) {
                // A session setting goes into `asked` as if typed on the command line, so it must
                // not replace one that really was.
                options.ask(*row, value);
            }
        }
    }
    // Stable, so messages for the same line keep the order in which they were found, those from
    // reading the file first.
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
    // applyConfig uses the path only to name the file in its messages; the settings come from the
    // reading.
    return applyConfig(options, store::readConfig(file), file);
}

}  // namespace crib
