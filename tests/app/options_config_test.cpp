// The options a player sets once: the config file's settings under the command line, the
// level of the computer kept with the game, the results of each computer kept apart, and the
// text of --help.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/journal_host.hpp"
#include "app/options.hpp"
#include "app/saved_game.hpp"
#include "app/session.hpp"
#include "game/game.hpp"
#include "report/stats.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"
#include "support/store_test_child.hpp"

namespace crib {
namespace {

using store::testing::ScratchFolder;

const std::filesystem::path kFile = "/h/.config/crib/config";

// The options of a command line with a config text under them, and what was said of it.
struct Folded {
    Options options;
    std::vector<std::string> said;
};
// The text of a setting the options ask for, as the config file writes it; none when nothing
// asks for it.
std::optional<std::string> asked(const Options& o, std::string_view name) {
    const Setting& row = setting(name);
    if (!o.gives(row)) return std::nullopt;
    return std::string(row.text(o.asked));
}

Folded folded(const std::vector<std::string>& args, const std::string& config) {
    Folded f;
    const ParsedOptions parsed = parseOptions(args);
    EXPECT_EQ(parsed.error, "");
    f.options = parsed.options;
    f.said = applyConfig(f.options, store::parseConfig(config), kFile);
    return f;
}

TEST(ConfigOptions, TheFileGivesTheDefaultsAndTheCommandLineOverridesThem) {
    const std::string all =
        "rules = standard\nlength = 61\npace = fast\nhints = on\nkeep = fair\nlevel = normal\n";
    const Folded plain = folded({}, all);
    EXPECT_TRUE(plain.said.empty());
    const GameSettings s = plain.options.settings();
    EXPECT_EQ(s.rules, RuleSet::Standard);
    EXPECT_EQ(s.winningScore, kShortGame);
    EXPECT_TRUE(s.fairKeep);
    EXPECT_TRUE(s.hints);
    EXPECT_EQ(s.level, Level::Normal);
    EXPECT_EQ(asked(plain.options, "pace"), "fast");

    // The command line's word stands over the file's.
    const Folded over = folded({"--pace", "slow", "--level", "strong"},
                               "pace = fast\nlevel = normal\nhints = off\nrules = house\n");
    EXPECT_EQ(asked(over.options, "pace"), "slow");
    EXPECT_EQ(over.options.settings().level, Level::Strong);
    EXPECT_EQ(folded({"--level", "normal"}, "level = strong\n").options.settings().level,
              Level::Normal);
    EXPECT_EQ(asked(over.options, "hints"), "off");
    EXPECT_EQ(folded({"--hints"}, "hints = off\n").options.settings().hints, true);
    EXPECT_EQ(folded({"--standard"}, "rules = house\n").options.settings().rules,
              RuleSet::Standard);
    EXPECT_EQ(folded({"--short"}, "length = 121\n").options.settings().winningScore, kShortGame);
    EXPECT_EQ(folded({"--fair"}, "keep = turn-up\n").options.settings().fairKeep, true);

    // The strong computer never looks at the turn-up, whatever the keep asked for.
    EXPECT_TRUE(folded({}, "level = strong\nkeep = turn-up\n").options.settings().fairKeep);
    EXPECT_TRUE(folded({"--level", "strong", "--fair"}, "").options.settings().fairKeep);
    // Terms are defaults only; hints and the pace are the session's, for a resumed game too.
    const Folded terms = folded({}, "rules = standard\nlevel = strong\n");
    EXPECT_FALSE(asked(terms.options, "rules"));
    EXPECT_FALSE(asked(terms.options, "level"));
    EXPECT_FALSE(asked(terms.options, "hints"));
    EXPECT_FALSE(asked(terms.options, "pace"));
}

TEST(ConfigOptions, EachBadLineIsNamedAndItsKeyKeepsTheDefault) {
    const Folded f = folded({},
                            "# settings\n"
                            "colour = red\n"      // 2
                            "rules = Standard\n"  // 3: values are small letters
                            "length = 100\n"      // 4
                            "pace = quick\n"      // 5
                            "hints = yes\n"       // 6
                            "keep = peek\n"       // 7
                            "level = expert\n"    // 8
                            "short\n"             // 9
                            "pace = slow\n"       // 10: the key was set, badly, on line 5
                            "pace = fast\n"       // 11
                            "hints = on\n");      // 12
    const std::string at = "crib: /h/.config/crib/config:";
    EXPECT_EQ(f.said, (std::vector<std::string>{
                          at + "2: unknown key \"colour\"",
                          at + "3: rules takes house or standard, not \"Standard\"",
                          at + "4: length takes 121 or 61, not \"100\"",
                          at + "5: pace takes slow, normal or fast, not \"quick\"",
                          at + "6: hints takes on or off, not \"yes\"",
                          at + "7: keep takes turn-up or fair, not \"peek\"",
                          at + "8: level takes normal or strong, not \"expert\"",
                          at + "9: not a setting of the form name = value: \"short\"",
                          at + "10: pace is set already, on line 5; this line is left out",
                          at + "11: pace is set already, on line 5; this line is left out",
                          at + "12: hints is set already, on line 6; this line is left out",
                      }));
    // Every key kept the game's own default.
    const GameSettings s = f.options.settings();
    const GameSettings own;
    EXPECT_EQ(s.rules, own.rules);
    EXPECT_EQ(s.winningScore, own.winningScore);
    EXPECT_EQ(s.fairKeep, own.fairKeep);
    EXPECT_EQ(s.level, own.level);
    EXPECT_FALSE(asked(f.options, "hints"));
    EXPECT_FALSE(asked(f.options, "pace"));
}

store::Environment envIn(const ScratchFolder& home) {
    return {home.path().string(), (home / "state").string(), (home / "data").string(),
            (home / "config").string()};
}

void writeConfig(const ScratchFolder& home, const std::string& text) {
    std::filesystem::create_directories(home / "config/crib");
    store::testing::writeFile(home / "config/crib/config", text);
}

TEST(ConfigOptions, TheFileWhereTheEnvironmentPutsIt) {
    ScratchFolder home;
    Options o;
    EXPECT_TRUE(applyConfigFile(o, envIn(home)).empty()) << "no file, nothing said";
    writeConfig(home, "length = 61\nwho = me\n");
    EXPECT_EQ(applyConfigFile(o, envIn(home)),
              (std::vector<std::string>{"crib: " + (home / "config/crib/config").string() +
                                        ":2: unknown key \"who\""}));
    EXPECT_EQ(o.settings().winningScore, kShortGame);

    // Without XDG_CONFIG_HOME: under the home folder.
    ScratchFolder other;
    std::filesystem::create_directories(other / ".config/crib");
    store::testing::writeFile(other / ".config/crib/config", "rules = standard\n");
    Options fromHome;
    EXPECT_TRUE(applyConfigFile(fromHome, {other.path().string(), {}, {}, {}}).empty());
    EXPECT_EQ(fromHome.settings().rules, RuleSet::Standard);

    // Through a link: one line naming the file, and the game's own defaults.
    ScratchFolder linked;
    std::filesystem::create_directories(linked / "config/crib");
    std::filesystem::create_symlink(other / ".config/crib/config", linked / "config/crib/config");
    Options viaLink;
    EXPECT_EQ(applyConfigFile(viaLink, envIn(linked)),
              (std::vector<std::string>{"crib: " + (linked / "config/crib/config").string() +
                                        ": a symbolic link, not read"}));
    EXPECT_EQ(viaLink.settings().rules, RuleSet::House);
    Options noHome;
    EXPECT_TRUE(applyConfigFile(noHome, {}).empty());
}

// A game played through the saved game on a scripted user's keys, for so many keys or to its
// end, with the options of a command line and the player's config file.
struct Played {
    bool over = false;
    GameRecord record;
    GameSettings settings;
    Pace pace = Pace::Normal;
    bool resumed = false;
    std::vector<std::string> notes;
};

Played play(const std::vector<std::string>& args, const store::Environment& env, long keys,
            std::uint32_t userSeed = 3) {
    ParsedOptions parsed = parseOptions(args);
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(applyConfigFile(parsed.options, env).empty());
    test::ScriptedHost terminal;
    Session session(parsed.options, {}, frontOn(terminal), env);
    std::optional<test::ScriptedUser> user;
    long taken = 0;
    terminal.onKey = [&](test::ScriptedHost& h) {
        if (!user) user.emplace(userSeed, 0.0, session.saved()->settings().rules);
        return taken++ < keys ? user->nextKey(h) : -1;
    };
    const Session::Ending end = session.play();
    const SavedGame& saved = *session.saved();
    Played played;
    played.over = end.status == 0;
    played.record = session.game()->record;
    played.settings = saved.settings();
    played.pace = saved.pace();
    played.resumed = saved.resumed();
    played.notes = saved.notes();
    return played;
}

// The option lines of the only journal in the state folder that is not finished.
std::vector<std::string> unfinishedOptions(const ScratchFolder& home) {
    std::vector<std::string> options;
    int unfinished = 0;
    for (const auto& f : std::filesystem::directory_iterator(home / "state/crib")) {
        const auto j = store::readJournal(f.path());
        if (j.journal.ended) continue;
        ++unfinished;
        for (const auto& [name, value] : j.journal.options) options.push_back(name + " " + value);
    }
    EXPECT_EQ(unfinished, 1);
    return options;
}

TEST(ConfigOptions, TheFileNeverSetsAnUnfinishedGameAsideTheCommandLineDoes) {
    ScratchFolder home;
    writeConfig(home, "rules = standard\nlength = 61\n");
    const Played first = play({}, envIn(home), 5);
    EXPECT_EQ(first.settings.rules, RuleSet::Standard);
    EXPECT_EQ(first.settings.winningScore, kShortGame);

    // The file changed: the game goes on as it was begun, with the pace and hints of the file.
    writeConfig(home,
                "rules = house\nlength = 121\nkeep = fair\nlevel = strong\npace = slow\n"
                "hints = on\n");
    const Played again = play({}, envIn(home), 5);
    EXPECT_TRUE(again.resumed);
    EXPECT_TRUE(again.notes.empty());
    EXPECT_EQ(again.settings.rules, RuleSet::Standard);
    EXPECT_EQ(again.settings.winningScore, kShortGame);
    EXPECT_FALSE(again.settings.fairKeep);
    EXPECT_EQ(again.settings.level, Level::Normal);
    EXPECT_EQ(again.pace, Pace::Slow);
    EXPECT_TRUE(again.settings.hints);

    // Asked for on the command line, the strong computer is a new game, and that is said.
    const Played strong = play({"--level", "strong"}, envIn(home), 5);
    EXPECT_FALSE(strong.resumed);
    ASSERT_EQ(strong.notes.size(), 1u);
    EXPECT_NE(strong.notes[0].find("other terms"), std::string::npos) << strong.notes[0];
    // The new game: the file's terms, the command line's level.
    EXPECT_EQ(strong.settings.rules, RuleSet::House);
    EXPECT_EQ(strong.settings.level, Level::Strong);
    EXPECT_EQ(unfinishedOptions(home),
              (std::vector<std::string>{"rules house", "length 121", "keep fair", "hints on",
                                        "pace slow", "level strong", "engine stronger"}));
}

TEST(ConfigOptions, TheLevelIsKeptWithTheGame) {
    ScratchFolder home;
    // A game of the normal level: its journal as it has always been.
    play({}, envIn(home), 5);
    EXPECT_EQ(unfinishedOptions(home),
              (std::vector<std::string>{"rules house", "length 121", "keep turn-up", "hints off",
                                        "pace normal"}));
    const Played strong = play({"--level", "strong"}, envIn(home), 40);
    ASSERT_FALSE(strong.over);
    ASSERT_EQ(strong.notes.size(), 1u) << "the game of the normal level was set aside";
    // Resumed with no options, or with --fair (the strong computer's keep anyway): the same
    // game, at its level, where it stood.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--fair"}}) {
        const Played again = play(args, envIn(home), 0);
        EXPECT_TRUE(again.resumed);
        EXPECT_TRUE(again.notes.empty());
        EXPECT_EQ(again.settings.level, Level::Strong);
        EXPECT_EQ(again.record.score, strong.record.score);
    }
    const Played normal = play({"--level", "normal"}, envIn(home), 0);
    EXPECT_FALSE(normal.resumed);
    EXPECT_EQ(normal.notes.size(), 1u);
    EXPECT_EQ(normal.settings.level, Level::Normal);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whole games against each computer, kept by the results and told apart by --stats.
TEST(ConfigOptions, TheStatsKeepEachComputerApart) {
    ScratchFolder home;
    struct Kind {
        std::vector<std::string> args;
        int games;
        std::string heading;  // after "N games to 121 points, house rules"
    } kinds[] = {
        {{"--level", "strong"}, 1, ", against the strong computer"},
        {{}, 3, ""},
        {{"--fair"}, 2, ", against the fair computer"},
    };
    std::uint32_t seed = 20;
    std::map<std::string, std::pair<int, int>> wonAndPlayed;  // by heading
    std::map<std::string, std::pair<int, int>> pegAndHands;   // the user's pegging
    for (const Kind& kind : kinds) {
        for (int g = 0; g < kind.games; ++g) {
            std::vector<std::string> args = kind.args;
            args.insert(args.end(), {"--seed", std::to_string(++seed)});
            const Played p = play(args, envIn(home), 100000, seed);
            ASSERT_TRUE(p.over);
            auto& [won, played] = wonAndPlayed[kind.heading];
            won += p.record.score[Player::User] >= kLongGame;
            ++played;
            auto& [peg, hands] = pegAndHands[kind.heading];
            peg += playPoints(p.record, Player::User);
            hands += p.record.hands;
        }
    }
    const auto results = store::readResults(home / "data/crib/results");
    ASSERT_EQ(results.records.size(), 6u);
    EXPECT_EQ(report::opponentOf(results.records[0]).level, "strong");
    EXPECT_EQ(report::opponentOf(results.records[0]).keep, "fair");
    EXPECT_EQ(report::opponentOf(results.records[1]).level, "normal");
    EXPECT_EQ(report::opponentOf(results.records[1]).keep, "turn-up");
    const std::string table = report::statsTable(results.records);
    const auto lines = linesOf(table);
    std::vector<std::string> headings;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(" points, ") == std::string::npos) continue;
        headings.push_back(lines[i]);
        // The section's own games: its wins, and the user's pegging per hand.
        std::string heading = lines[i].substr(lines[i].find(" rules") + 6);
        const auto [won, played] = wonAndPlayed[heading];
        char row[80];
        std::snprintf(row, sizeof row, "  won %24d%8d", won, played - won);
        EXPECT_EQ(lines[i + 2], row) << lines[i];
        const auto [peg, hands] = pegAndHands[heading];
        std::snprintf(row, sizeof row, "    %-18s%8.2f", "pegging",
                      static_cast<double>(peg) / hands);
        EXPECT_EQ(lines[i + 6].substr(0, 30), row) << lines[i];
    }
    EXPECT_EQ(headings, (std::vector<std::string>{
                            "3 games to 121 points, house rules",
                            "2 games to 121 points, house rules, against the fair computer",
                            "1 game to 121 points, house rules, against the strong computer",
                        }));
}

TEST(ConfigOptions, HelpFitsOneScreenAndListsEveryOption) {
    const auto lines = linesOf(helpText());
    EXPECT_LE(lines.size(), 23u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    // Every option of the usage has a line of its own, and the parser knows it.
    const std::string usage = usageText();
    EXPECT_EQ(helpText().substr(0, usage.size()), usage);
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at)) {
        const std::string option = usage.substr(at, usage.find_first_of(" ]|\n", at) - at);
        at += option.size();
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with("  " + option + " ");
        });
        EXPECT_TRUE(listed || option == "--help" || option == "--version") << option;
        EXPECT_EQ(parseOptions({option}).error.find("unknown option"), std::string::npos) << option;
    }
}

// A row added to the table is parsed, shown in the usage and listed by --help with nothing
// else to change; an option of an action goes only with its action.
TEST(ConfigOptions, ARowAddedToTheTableIsReadShownAndListed) {
    std::vector<CommandOption> table(commandLine().begin(), commandLine().end());
    table.insert(table.begin() + 1, gameOption("--again")
                                        .value("N")
                                        .does([](Options& o, std::string_view v) {
                                            o.seed = seedNamed(v);
                                            return std::string(o.seed ? "" : "takes a number");
                                        })
                                        .helps("the game seeded N again"));
    table.push_back(optionOfAction("--json", "--review")
                        .does([](Options& o, std::string_view) {
                            o.newGame = true;
                            return std::string();
                        })
                        .helps("the review as JSON"));
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--again", "12"}, ""},
        {{"--again=x"}, "--again takes a number"},
        {{"--again"}, "--again needs a value"},
        {{"--review", "--json"}, ""},
        {{"--json", "--review", "f"}, ""},
        {{"--json"}, "--json goes only with --review"},
        {{"--stats", "--json"}, "--json goes only with --review"},
        {{"--json", "--short"}, "--json goes only with --review"},
        {{"--review", "--json", "--short"}, "--review goes alone, without --short"},
        {{"--review", "--json", "--json"}, "--json is given twice"},
        {{"--json=1", "--review"}, "--json takes no value"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(parseOptions(c.args, table).error, c.error) << line;
    }
    EXPECT_EQ(parseOptions({"--again", "12"}, table).options.seed, 12u);
    const Options json = parseOptions({"--review", "f", "--json"}, table).options;
    EXPECT_EQ(json.action, Options::Action::Review);
    EXPECT_EQ(json.reviewFile, "f");
    EXPECT_TRUE(json.newGame);
    // The game's own table knows neither.
    EXPECT_EQ(parseOptions({"--json"}).error, "unknown option '--json'");

    EXPECT_EQ(usageOf(table),
              "usage: crib [--new] [--again N] [--resume G] [--seed N] [--standard] [--short]\n"
              "            [--lines] [--pace slow|normal|fast] [--fair] [--level normal|strong]\n"
              "            [--hints]\n"
              "       crib --stats | --games | --review [FILE] [--json] | --analyze | --help |\n"
              "            --version\n");
    const std::string help = helpOf(table);
    EXPECT_NE(help.find("\n  --again N    the game seeded N again\n  --resume G "),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("see crib(6)\n  --json       the review as JSON\nDefaults:"),
              std::string::npos)
        << help;
}

// What --help says of each option, its lines joined; and the usage line, word for word.
TEST(ConfigOptions, HelpSaysWhatEachOptionMeans) {
    EXPECT_EQ(usageText(),
              "usage: crib [--new] [--resume G] [--seed N] [--standard] [--short] [--lines]\n"
              "            [--pace slow|normal|fast] [--fair] [--level normal|strong] [--hints]\n"
              "       crib --stats | --games | --review [FILE] | --analyze | --help | --version\n");
    struct Case {
        std::string option;  // as --help lists it, with the name of its value
        std::string meaning;
    };
    const Case cases[] = {
        {"--new", "a new game; an unfinished one is kept, marked abandoned"},
        {"--resume G", "the unfinished game G (as --games names it), not the latest one"},
        {"--seed N", "a new game from shuffles seeded N, N+1 ... (0 to 4294967295)"},
        {"--standard",
         "standard rules: flushes, 2 for a jack turned up to the dealer, the other cuts, a cut for "
         "the first box, play runs in any order"},
        {"--short", "a game to 61, once round the board"},
        {"--pace P", "slow, normal or fast: how long messages stand and pegs take"},
        {"--fair", "the computer keeps its cards without a look at the turn-up"},
        {"--level L",
         "normal: the game's own computer; strong: one that sees only what a player sees, plays "
         "for the best margin and its chance to win"},
        {"--hints", "? at the discards and in the play tells the best choice"},
        {"--lines", "the game in plain lines; --lines=short or =symbols: cards as 4h"},
        {"--stats", "the results of the games finished so far"},
        {"--games", "the unfinished games: when each began, the scores, the terms"},
        {"--review", "each hand of the last game (or of the journal FILE) told again"},
        {"--analyze", "the strong computer's figures for a keep or a play, see crib(6)"},
    };
    const auto lines = linesOf(helpText());
    std::vector<std::string> listed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("  --")) continue;
        // The option, then its words from the 16th column, on as many lines as they take.
        const std::string option = lines[i].substr(2, lines[i].find("  ", 2) - 2);
        listed.push_back(option);
        std::string meaning = lines[i].substr(15);
        while (i + 1 < lines.size() && lines[i + 1].starts_with(std::string(15, ' ')))
            meaning.append(" ").append(lines[++i], 15);
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const Case& k) { return k.option == option; });
        ASSERT_NE(c, std::end(cases)) << option;
        EXPECT_EQ(meaning, c->meaning) << option;
    }
    EXPECT_EQ(listed.size(), std::size(cases));
    EXPECT_EQ(lines[3],
              "Two-handed cribbage to 121 against the computer, in a terminal of 80x24 or more.");
    EXPECT_EQ(lines.back(),
              "A to F, RETURN, SPACE and digits; Ctrl-L redraws, Ctrl-Z suspends, Ctrl-C quits.");
}

}  // namespace
}  // namespace crib

namespace crib {
namespace {

// The view: --lines (its cards' words after '='), or the config file's display, which the
// command line overrides; it is the session's alone, so no setting of the table moves.
TEST(ConfigOptions, TheLinesFromTheCommandLineOrTheConfigFile) {
    struct Case {
        std::vector<std::string> args;
        std::string config;
        std::optional<CardWords> lines;
        std::string error;     // of the command line
        std::size_t said = 0;  // lines the config file left out
    };
    const Case cases[] = {
        {{}, "", std::nullopt, ""},
        {{"--lines"}, "", CardWords::Long, ""},
        {{"--lines=short"}, "", CardWords::Short, ""},
        {{"--lines=symbols", "--seed", "3"}, "", CardWords::Symbols, ""},
        {{"--lines=loud"}, "", std::nullopt, "--lines takes long, short or symbols"},
        {{"--lines", "--lines"}, "", std::nullopt, "--lines is given twice"},
        {{"--stats", "--lines"}, "", std::nullopt, "--stats goes alone, without --lines"},
        {{}, "display = lines\n", CardWords::Long, ""},
        {{}, "display = lines-short\n", CardWords::Short, ""},
        {{}, "display = screen\n", std::nullopt, ""},
        {{"--lines=symbols"}, "display = lines-short\n", CardWords::Symbols, ""},
        {{}, "display = braille\n", std::nullopt, "", 1},
        {{}, "display = lines\ndisplay = screen\n", CardWords::Long, "", 1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        const ParsedOptions parsed = parseOptions(c.args);
        EXPECT_EQ(parsed.error, c.error) << line;
        if (!c.error.empty()) continue;
        Options o = parsed.options;
        const auto said = applyConfig(o, store::parseConfig(c.config), "config");
        EXPECT_EQ(said.size(), c.said) << line << c.config;
        EXPECT_EQ(o.lines, c.lines) << line << c.config;
        EXPECT_FALSE(o.asksOtherTerms(GameSettings{})) << line << c.config;
    }
}

}  // namespace
}  // namespace crib
