// crib --analyze: positions written as a player writes them, the errors that name what is
// wrong, and the figures against the hints of games actually played.
#include "app/analyze.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "record/table_view.hpp"
#include "rules/keep.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"
#include "support/game_runner.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

// Splits on white space alone, with no quoting. A word such as "5H,10s" therefore reaches the
// analyser whole, comma and all, and taking it apart is the analyser's work.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// What one run left behind: the tests below expect status 0 with the answer in out, or status 2
// with out empty and the complaint in err.
struct Ran {
    int status;
    std::string out;
    std::string err;
};

// The settings passed as defaults stand for the user's config, and words in the line may override
// them. With none given the rules are house, as the comparisons with --house further down rely on.
Ran ran(const std::string& line, GameSettings defaults = {}) {
    Ran r;
    r.status = analyze::run(words(line), defaults, r.out, r.err);
    return r;
}

// Turns in the play follow from the box: with --box theirs you lead. So in KD 5S 9H 8D the count
// goes 10, 15, 24, and the 8 would make 32; in KD QS 9H go go 2C the other player says go at 29,
// then shows a 2 that would have made 31 exactly. With 5H 4C 6D still held after playing KD and
// 9H, you would have kept five cards.
TEST(Analyze, WhatCannotBeIsRefusedByName) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"5H 5S JD 4C 6D KX --box mine", "'KX' is not a card"},
        {"5H 5S JD 4C 6D 1S --box mine", "'1S' is not a card"},
        {"5H 5S JD 4C 6D 5h --box mine", "5H is given twice"},
        {"5H 5S JD 4C 6D KS", "--box mine or --box theirs"},
        {"5H 5S JD 4C 6D KS --box ours", "--box takes mine or theirs"},
        {"5H 5S JD 4C 6D KS --box mine --box theirs", "--box is given twice"},
        {"5H 5S JD 4C 6D --box mine", "the one to four you hold"},
        {"5H 5S JD 4C 6D KS --box mine --scores 121-3", "121 or more has already won"},
        {"5H 5S JD 4C 6D KS --box mine --short --scores 61-3", "61 or more has already won"},
        {"5H 5S JD 4C 6D KS --box mine --scores 100", "--scores takes yours and the other's"},
        {"5H 5S JD 4C 6D KS --box mine --colour", "unknown option '--colour'"},
        {"5H 4C --box theirs --play KD 5S 9H go", "give the turn-up"},
        {"5H 4C --box theirs --turn-up 5H --play KD 5S 9H go", "5H is given twice"},
        {"5H 4C --box theirs --turn-up 3C --play KD 5S 9H 8D", "8D would take the count past 31"},
        {"5H 4C --box theirs --turn-up 3C --play KD 5S 9H", "ends with the other player to play"},
        {"5H 4C --box theirs --turn-up 3C --play KD 5S go 9H", "you said go at 15 holding"},
        {"5H 4C --box theirs --turn-up 3C --play KD QS 9H go go 2C", "said go at 29 yet held 2C"},
        {"5H 4C 6D --box theirs --turn-up 3C --play KD 5S 9H go", "you would have kept 5"},
        {"5H 4C AD --box mine --turn-up 3C --play KD 5S 9H --scores 110-100",
         "give your two in it"},
        {"5H 4C --box theirs --turn-up 3C --play KD 5S 9H go --discards 2H", "--discards takes"},
    };
    // A case gives only a piece of the message, so the wording around it may change freely. The
    // piece must still name the card, option or count at fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Ran r = ran(c.line);
        // A refusal leaves nothing on the output, not even part of an answer, and the usage line
        // follows the particular complaint.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: crib --analyze"), std::string::npos);
    }
}

// On the command line every word after --analyze is the analyser's, options of a game too.
TEST(Analyze, TheWordsAfterItAreThePositions) {
    // --standard and --json stand here because the parser must hand them on untouched in words,
    // rather than take them as options of its own or refuse them.
    const ParsedOptions p = parseOptions(
        {"--analyze", "5H", "5S", "JD", "4C", "6D", "KS", "--box", "mine", "--standard", "--json"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.action, Options::Action::Analyze);
    EXPECT_EQ(p.options.words, (std::vector<std::string>{"5H", "5S", "JD", "4C", "6D", "KS",
                                                         "--box", "mine", "--standard", "--json"}));
    // The comparison is turned about: find gives npos when "go alone" is absent, so expecting
    // false means the words must be there. An empty error would fail as well.
    EXPECT_EQ(
        parseOptions({"--stats", "--analyze", "5H"}).error.find("go alone") == std::string::npos,
        false);
}

// The whole output is compared, so the analyser has to print cards in a form and order of its own
// and not as they were typed. Any echo of the input would break this.
TEST(Analyze, CardsInAnyCaseTenAsTInAnyOrder) {
    const Ran a = ran("5H 10S JD 4C 6D KS --box mine");
    ASSERT_EQ(a.status, 0) << a.err;
    // The last line also covers two cards joined by a comma and --box=mine written as one word.
    for (const char* line : {"5h ts jd 4c 6d ks --box mine", "KS 6D 4C JD TS 5H --box mine",
                             "5H,10s JD 4c 6D KS --box=mine"}) {
        const Ran b = ran(line);
        EXPECT_EQ(b.out, a.out) << line << "\n" << b.err;
    }
    // The rules of the config unless the words say otherwise.
    GameSettings standard;
    standard.rules = RuleSet::Standard;
    // The rules are checked both ways: --standard over house defaults must equal standard defaults
    // with no word, and --house must undo standard defaults.
    EXPECT_EQ(ran("5H 10S JD 4C 6D KS --box mine --standard").out,
              ran("5H 10S JD 4C 6D KS --box mine", standard).out);
    EXPECT_EQ(ran("5H 10S JD 4C 6D KS --box mine --house", standard).out, a.out);
    // Without this the equalities above could hold merely because the rules made no difference to
    // the output for these six cards.
    EXPECT_NE(ran("5H 10S JD 4C 6D KS --box mine", standard).out, a.out);
}

// The keep table: every keep once, the strong computer's keep first, each row's total the sum
// of its hand, box and play, and near the end the chance of each.
TEST(Analyze, TheKeepTableAtEitherSeatUnderEitherRules) {
    for (const char* rules : {"--house", "--standard"}) {
        for (const char* box : {"mine", "theirs"}) {
            // One score far from the end and one close to it under the long game, since the chance
            // column is filled in only for the second.
            for (const char* scores : {"0-0", "112-115"}) {
                const std::string line = std::string("5H 5S JD 4C 6D KS --box ") + box + " " +
                                         rules + " --scores " + scores + " --json";
                SCOPED_TRACE(line);
                const Ran r = ran(line);
                ASSERT_EQ(r.status, 0) << r.err;
                // The groups are keep, discard, hand, box, play, total and chance, in that order.
                // The lazy \S+? stops at the nearest following key, where a greedy one could run
                // on into later rows. The re delimiter is needed because the pattern itself
                // contains a bracket followed by a quote, which would end a plain raw string.
                static const std::regex row(
                    R"re(\{"keep":"([^"]+)","discard":"([^"]+)","hand":(\S+?),"box":(\S+?),"play":(\S+?),"total":(\S+?),"chance":(\S+?)\})re");
                std::vector<std::smatch> rows;
                for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), row);
                     it != std::sregex_iterator(); ++it)
                    rows.push_back(*it);
                // Four cards kept out of six can be chosen in 15 ways. This stops the test on a
                // mismatch, so rows[0] below is there to read.
                ASSERT_EQ(rows.size(), 15u) << r.out;
                // Parsing the same words gives the very view the analyser worked from, so the keep
                // chosen below is for the same seat, rules and scores.
                const auto parsed = analyze::parseRequest(words(line), {});
                EXPECT_EQ(parsed.request.view.selfBox, std::string(box) == "mine");
                EXPECT_EQ(parsed.request.view.rules == RuleSet::Standard,
                          std::string(rules) == "--standard");
                const Keep best = chooseStrongerKeep(parsed.request.view);
                std::string bestText;
                for (Card c : best.kept) {
                    if (!bestText.empty()) bestText += ' ';
                    bestText += cardName(c);
                }
                // Compared as text, so the first row must list its cards in the order in which the
                // chosen keep holds them.
                EXPECT_EQ(rows[0][1], bestText);
                for (const auto& m : rows) {
                    // The printed figures are rounded, so the sum may miss the total a little:
                    // four figures each off by 0.00005 could differ by 0.0002 together.
                    EXPECT_NEAR(std::stod(m[3]) + std::stod(m[4]) + std::stod(m[5]),
                                std::stod(m[6]), 2e-4);
                    // Two truths are compared, which checks both directions: the chance is null at
                    // 0-0 and is not null at 112-115.
                    EXPECT_EQ(m[7] == "null", std::string(scores) == "0-0");
                }
            }
        }
    }
}

// What the analyser prints for one card in the play: its margin and, near the end, its chance.
std::map<std::string, std::string> playRows(const std::string& out, std::string& first) {
    // The map sorts by card name and so loses the order of the table; that is why the top row's
    // card goes back separately in first. The caller must pass first empty, as it is set only
    // while empty.
    std::map<std::string, std::string> rows;
    static const std::regex row(R"(^(\S+) +([+-]\d+\.\d)(?: +(\d+%))?$)");
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // Headings and other lines that are not a card with a signed margin of one decimal are
        // passed over.
        if (!std::regex_match(line, m, row)) continue;
        if (first.empty()) first = m[1];
        // A chance is preferred to the margin because the hint shows the chance near the end. A
        // row "5C +1.2 35%" gives 35%, and "6H -0.4" gives -0.4.
        rows[m[1]] = m[3].matched ? std::string(m[3]) : std::string(m[2]);
    }
    return rows;
}

// The words of a position in the play as a player would write it from the table.
std::string playLine(const TableView& v, const GameSettings& s) {
    // The cards still in hand are worked out from the events of the play; those already played are
    // written after --play instead, so no card is given twice.
    const PlayState st = playState(v);
    std::string line;
    for (Card c : st.selfUnplayed) line += cardName(c) + " ";
    line += "--turn-up " + cardName(v.turnUp) + " --box " + (v.selfBox ? "mine" : "theirs");
    // Both discards are read without a check, so the view must come from after the user has laid
    // away two cards.
    line += " --discards " + cardName(v.discards[0]) + " " + cardName(v.discards[1]);
    line += " --scores " + std::to_string(v.selfScore) + "-" + std::to_string(v.otherScore);
    line += s.rules == RuleSet::Standard ? " --standard" : " --house";
    if (s.winningScore == kShortGame) line += " --short";
    // Left out when the user is to lead and nothing has been played yet.
    if (!v.play.empty()) line += " --play";
    for (const PlayEvent& e : v.play) {
        line += ' ';
        // A rank of 0 marks an event that is a go and has no card to name.
        line += e.card.rank == 0 ? std::string("go") : cardName(e.card);
    }
    return line;
}

// Positions from games played: the hint the user asked for at the table, and the analyser
// asked afterwards with the position written out, name the same best card and the same
// figure for every card; the keep hint's worth is the analyser's hand and box.
TEST(Analyze, TheSameFiguresAsTheHintsOfGamesPlayed) {
    // These count the comparisons really made, for the checks at the end.
    int plays = 0;
    int nearTheEnd = 0;
    int keeps = 0;
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        for (const int goal : {kShortGame, kLongGame}) {
            SCOPED_TRACE(std::string(rules == RuleSet::House ? "house" : "standard") + " to " +
                         std::to_string(goal));
            GameSettings settings;
            settings.rules = rules;
            settings.winningScore = goal;
            settings.hints = true;
            test::WatchedGame wg(settings);
            test::ScriptedUser user(goal + static_cast<int>(rules), 0.0, rules);
            // A reference, so the view built at each prompt shows the game as it stands then.
            const GameRecord& r = wg.game.record;
            bool asked = false;
            // Called for each key the game wants. At a prompt it first answers '?' and sets asked;
            // on the next call the prompt is still there with the hint on the screen, so it
            // compares the hint and then lets the scripted user play on.
            auto next = [&](test::ScriptedHost& h) {
                const std::string line = test::messageLine(h.screen());
                const bool playPrompt = line.starts_with("WHICH TO PLAY") &&
                                        line.find("PRESS RETURN") == std::string::npos;
                const bool keepPrompt =
                    line.starts_with("ENTER FIRST  CARD TO DISCARD") && line.ends_with("< >");
                if ((playPrompt || keepPrompt) && !asked) {
                    asked = true;
                    return static_cast<int>('?');
                }
                if (asked && (playPrompt || keepPrompt)) {
                    // Trailing blanks are cut because the patterns below are anchored at both
                    // ends.
                    const std::string hint = test::trimRight(h.screen().text(19, 3, 73));
                    const TableView v = tableView(r, settings, Player::User);
                    if (keepPrompt) {
                        // "BEST KEEP 4C 5H 5S 6D WORTH 19.9"
                        static const std::regex kh(R"(^BEST KEEP (.+) WORTH (\S+)$)");
                        std::smatch m;
                        // EXPECT and not ASSERT in here: a failed ASSERT returns without a value,
                        // which a function returning a key cannot do.
                        EXPECT_TRUE(std::regex_match(hint, m, kh)) << "[" << hint << "]";
                        if (m.empty()) return user.nextKey(h);
                        std::string six;
                        for (Card c : v.dealt) six += cardName(c) + " ";
                        const Ran a =
                            ran(six + "--box " + (v.selfBox ? "mine" : "theirs") + " --json" +
                                    (rules == RuleSet::Standard ? " --standard" : ""),
                                settings);
                        // The hint's cards are looked up as one string, so hint and table must
                        // also name a keep's cards in the same order.
                        const std::string key = "{\"keep\":\"" + std::string(m[1]) + "\"";
                        const auto at = a.out.find(key);
                        EXPECT_NE(at, std::string::npos) << a.out;
                        if (at == std::string::npos) return user.nextKey(h);
                        static const std::regex hb(R"re("hand":(\S+?),"box":(\S+?),)re");
                        std::smatch f;
                        // Cutting the output at the wanted row makes the first match that row's
                        // figures. The text needs a name because the match results point into it
                        // and a temporary would be gone.
                        const std::string rest = a.out.substr(at);
                        if (std::regex_search(rest, f, hb)) {
                            // The hint has one decimal: 19.8512 is shown as 19.9, which is 0.0488
                            // away. The 1e-9 lets a value exactly halfway pass despite
                            // floating-point error.
                            EXPECT_NEAR(std::stod(f[1]) + std::stod(f[2]), std::stod(m[2]),
                                        0.05 + 1e-9);
                        }
                        ++keeps;
                    } else if (hint.starts_with("BEST PLAY ")) {
                        const std::string line2 = playLine(v, settings);
                        SCOPED_TRACE(line2);
                        const Ran a = ran(line2, settings);

                        EXPECT_EQ(a.status, 0) << a.err;
                        std::string first;
                        const auto rows = playRows(a.out, first);
                        // "BEST PLAY B 5C 35% TO WIN  A 6H 20%"
                        static const std::regex head(R"(^BEST PLAY [A-D] (\S+) (\S+) .*$)");
                        std::smatch m;
                        EXPECT_TRUE(std::regex_match(hint, m, head)) << hint;
                        // Two cards of one rank are worth the same: either may be named first.
                        if (!m.empty()) {
                            // Dropping the last character leaves the rank, so 5C and 5H both
                            // become 5. Had no row been found, first would be empty and the
                            // comparison would fail without a bad index.
                            EXPECT_EQ(first.substr(0, first.size() - 1),
                                      std::string(m[1]).substr(0, m[1].length() - 1))
                                << a.out << hint;
                        }
                        // Takes every card in the hint, not just the best. "BEST PLAY B 5C 35% TO
                        // WIN  A 6H 20%" gives 5C with 35%, found after PLAY, and 6H with 20%,
                        // found after the two spaces.
                        static const std::regex each(R"((?:PLAY|  )\s?[A-D] (\S+) (\S+))");
                        for (auto it = std::sregex_iterator(hint.begin(), hint.end(), each);
                             it != std::sregex_iterator(); ++it) {
                            const auto row = rows.find((*it)[1]);
                            EXPECT_NE(row, rows.end()) << a.out;
                            if (row != rows.end()) {
                                // Compared as text, so hint and analyser must round alike and show
                                // the same kind of figure, margin or chance.
                                EXPECT_EQ(row->second, (*it)[2]) << hint << "\n" << a.out;
                            }
                        }
                        ++plays;
                        if (hint.find("TO WIN") != std::string::npos) ++nearTheEnd;
                    }
                }
                asked = false;  // the next prompt asks anew
                return user.nextKey(h);
            };
            const auto result = wg.play(7, next);
            // A game that stopped before its end would have compared fewer positions, so it fails
            // here with the reason.
            ASSERT_TRUE(result.over) << result.problem;
        }
    }
    // If the wording of a prompt or hint changed, the matching above could quietly skip positions
    // and nothing would be compared. These floors, summed over the four games, make that fail.
    EXPECT_GT(plays, 40);
    EXPECT_GT(nearTheEnd, 5);
    EXPECT_GT(keeps, 10);
}

}  // namespace
}  // namespace crib
