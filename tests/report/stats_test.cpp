/*
 * Checks the text a player reads about finished games: the statistics table, the line after a
 * game, the skunk rule and the note on unreadable result lines. Records are built by hand, or
 * scanned from results text, and reach the table either through statsTable with a whole vector or
 * through a StatsTally that takes one record at a time and prints at the end. Tables are compared
 * as exact text in two tests and by chosen lines elsewhere, so a change in spacing, rounding or
 * section order shows up here. The tests share builders but no state; each makes its own records
 * and tally.
 */
#include "report/stats.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "store/results.hpp"

namespace crib::report {
namespace {

using store::ResultRecord;

// Fills in only the result itself and leaves hands, point breakdown, claims and hand scores at the
// record's own defaults. Tests that need those set them afterwards, and the tests of records
// without them rely on their staying unset. The winner is taken from youWon and not worked out
// from the scores, so callers must keep the two consistent.
ResultRecord game(bool youWon, int you, int me, int length = 121, const char* rules = "standard") {
    ResultRecord r;
    r.date = "2026-12-22T05:38:04Z";
    r.youWon = youWon;
    r.you = you;
    r.me = me;
    r.length = length;
    r.rules = rules;
    return r;
}

// Two games to 121: a skunk given, a double skunk taken.
std::vector<ResultRecord> twoGames() {
    // Within each of these two games a side's points by source add up to its final score: here 30
    // + 42 + 36 + 10 + 2 + 1 = 121 for the user and 24 + 30 + 25 + 6 = 85 for the computer. Keep
    // that true when changing a number, and recalculate the expected table.
    ResultRecord first = game(true, 121, 85);
    first.hands = 12;
    // The order is pegging, hand when dealing, hand when not dealing, box, jack turned up, claims,
    // and last the number of hands this side dealt. The last figure is no score: it is the divisor
    // for the dealing and box averages.
    first.yours = {30, 42, 36, 10, 2, 1, 6};
    first.mine = {24, 30, 25, 6, 0, 0, 6};
    // In order: claims right, over, under, and the points given away. The first three add up to
    // the 12 hands, as 8 + 2 + 0 do to 10 in the second game.
    first.claims = {10, 1, 1, 3};
    first.handScores = {8, 8, 8, 4, 4, 29};
    first.best = 29;
    first.bestCards = {"5H", "5C", "5S", "JD", "5D"};
    ResultRecord second = game(false, 55, 121);
    second.date = "2026-12-23T10:00:00Z";
    second.hands = 10;
    second.yours = {20, 20, 15, 0, 0, 0, 5};
    second.mine = {35, 40, 30, 12, 2, 2, 5};
    // Added to the first game's claims this gives the table's line: 10 + 8 right, 1 + 2 over, 1 +
    // 0 under, 3 + 2 points given away.
    second.claims = {8, 2, 0, 2};
    second.handScores = {8, 8, 8, 4, 0, 2};
    // Lower than the first game's 29, so the combined table must keep the first game's best hand,
    // together with its cards and its date.
    second.best = 8;
    second.bestCards = {"4H", "4C", "7D", "8S", "KH"};
    return {first, second};
}

// Splits at newlines and drops them. A final newline adds no empty last line, so a caller that
// cares whether the text ends in one must look at the text itself. Blank lines between sections do
// come back, as empty strings.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Holds a table to plain ASCII, 80 columns, no trailing spaces and a closing newline. The table
// must not be empty, since back() needs a character to return.
void expectPrintableAnywhere(const std::string& table) {
    EXPECT_EQ(table.back(), '\n');
    for (const std::string& line : linesOf(table)) {
        // Bytes stand for columns here because the next check allows one-byte printable characters
        // alone.
        EXPECT_LE(line.size(), 80u) << line;
        // A byte of 0x80 or above fails whether char is signed or not: it is either negative, and
        // so below 0x20, or greater than 0x7e.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) {
            return c >= 0x20 && c <= 0x7e;
        })) << line;
        // The test for an empty line must come first: sections are parted by blank lines, and
        // back() may not be called on them.
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
}

// Both ways to a table have to agree on the empty case: a vector without records and a tally to
// which nothing was added.
TEST(ReportStats, NoResultsIsOneLine) {
    EXPECT_EQ(statsTable({}), "no games finished yet\n");
    EXPECT_EQ(StatsTally().table(), "no games finished yet\n");
}

// Pins the whole layout and the arithmetic for two games that fall into one section.
TEST(ReportStats, TheTableOfTwoGames) {
    // Averages pool the games before dividing. Pegging is (30 + 20) / (12 + 10) hands = 2.27; a
    // hand when dealing is (42 + 20) / (6 + 5) hands dealt = 5.64; a hand when not dealing is (36
    // + 15) / (22 - 11) = 4.64; the box is 10 / 11 = 0.91. In the chart each score takes two
    // columns and the tallest bar fills the six rows: 8 came up in 6 of 12 hands, 50%, so 4 with 3
    // hands gets three marks, and 0, 2 and 29 with one hand each get one.
    const std::string expected =
        "2 games to 121 points, standard rules\n"
        "                           you      me\n"
        "  won                        1       1\n"
        "  skunks given               1       1\n"
        "  of them double             0       1\n"
        "  points per hand\n"
        "    pegging               2.27    2.68\n"
        "    hand, dealing         5.64    6.36\n"
        "    hand, not dealing     4.64    5.00\n"
        "    box                   0.91    1.64\n"
        "    jack turned up        0.09    0.09\n"
        "    from claims           0.05    0.09\n"
        "  your claims: 18 right, 3 over, 1 under, 5 points given away\n"
        "  best hand: 29 (5H 5C 5S JD 5D), 2026-12-22\n"
        "  your hand scores over 12 hands:\n"
        "    50% |                 #\n"
        "        |                 #\n"
        "        |                 #\n"
        "        |         #       #\n"
        "        |         #       #\n"
        "        | #   #   #       #                                         #\n"
        "        +------------------------------------------------------------\n"
        "          0         5        10        15        20        25      29\n";
    const std::string table = statsTable(twoGames());
    EXPECT_EQ(table, expected);
    expectPrintableAnywhere(table);
}

// Games are parted by length and by rules. The records go in with the 61-point game first, while
// its section is expected last, so the order of the sections is shown not to be the order of
// arrival.
TEST(ReportStats, EachKindOfGameHasItsOwnSection) {
    std::vector<ResultRecord> games = twoGames();
    ResultRecord shortHouse = game(true, 61, 40, 61, "house");  // a skunk in a game to 61
    shortHouse.hands = 6;
    // Parentheses matter: this is thirteen scores of 6, where braces would make a list of the two
    // scores 13 and 6.
    shortHouse.handScores = std::vector<int>(13, 6);
    shortHouse.handScores.push_back(24);  // one in fourteen: too few for a whole mark
    ResultRecord longHouse = game(false, 100, 121, 121, "house");
    games.insert(games.begin(), shortHouse);
    games.push_back(longHouse);
    // The temporary string lives to the end of this full statement, so the pointer stays valid
    // throughout the call. A rules name of 200 characters is there to show that it is cut to 30 in
    // the heading, which keeps the line within 80 columns.
    games.push_back(game(true, 121, 3, 121, std::string(200, 'x').c_str()));
    StatsTally tally;
    for (const auto& g : games) tally.add(g);
    EXPECT_EQ(tally.played(), 5);
    // The 61-point game, the first of the two standard games and the one with the long rules name;
    // the other two were lost.
    EXPECT_EQ(tally.won(), 3);
    const std::string table = tally.table();
    expectPrintableAnywhere(table);

    std::vector<std::string> headings;
    for (const std::string& line : linesOf(table)) {
        // The comma sets headings apart from other lines with the word, such as "points per hand"
        // and "points given away".
        if (line.find(" points, ") != std::string::npos) headings.push_back(line);
    }
    // The 121-point games come before the 61-point one, and among them standard, then house, then
    // the unfamiliar rules name.
    EXPECT_EQ(headings, (std::vector<std::string>{
                            "2 games to 121 points, standard rules",
                            "1 game to 121 points, house rules",
                            "1 game to 121 points, " + std::string(30, 'x') + " rules",
                            "1 game to 61 points, house rules",
                        }));

    // This section is the last one, so taking everything to the end of the table brings in no
    // other section.
    const std::string shortSection = table.substr(table.find("1 game to 61 points"));
    // The skunk is counted under the side that won. A loser's 40 of 61 is at most 45 but above 30,
    // so it is a single one.
    EXPECT_NE(shortSection.find("  skunks given               1       0\n"), std::string::npos)
        << shortSection;
    // 13 of 14 hands is 92.9%, shown as 93%, and this tallest bar sets the scale for the six rows.
    EXPECT_NE(shortSection.find("    93% |             #\n"), std::string::npos) << shortSection;
    // The lone 24 would reach 6 / 13 of a row, about 0.46. It is drawn as a dot so that a rare
    // score does not vanish from the chart.
    EXPECT_NE(shortSection.find("        |             #                                   .\n"),
              std::string::npos)
        << shortSection;
    // No hands, no claims: nothing divided by zero.
    const std::string longHouseSection =
        table.substr(table.find("1 game to 121 points, house"), 800);
    // A dash stands in for an average that has no hands to divide by.
    EXPECT_NE(longHouseSection.find("    pegging                  -       -\n"), std::string::npos)
        << longHouseSection;
    EXPECT_NE(longHouseSection.find("  your hand scores: none kept\n"), std::string::npos);
}

// The computer played, from the result's keys: the default one, the fair one and each level
// apart, in that order within each length and rules; at a level above normal the keep (which
// that computer never takes from the turn-up) does not part the games.
TEST(ReportStats, EachComputerHasItsOwnSection) {
    // Makes a 121-point house game against a chosen computer. Keep and level go to their own
    // fields, and any other key goes to extra, as a key without a field of its own. A key that is
    // not passed leaves the record's default, which lets a record with no level be compared with
    // one that says "normal".
    auto against = [](std::vector<std::pair<std::string, std::string>> extra, bool won = true) {
        ResultRecord r = game(won, won ? 121 : 100, won ? 100 : 121, 121, "house");
        for (auto& [key, value] : extra) {
            if (key == "keep")
                r.keep = value;
            else if (key == "level")
                r.level = value;
            else
                r.extra.emplace_back(key, value);
        }
        return r;
    };
    // Arranged so that no section's games stand next to each other and the order differs from the
    // expected one. The pairs to be joined are the two strong games with different keeps, the two
    // fair games of which one has an extra "game" key, and the plain game with the one at level
    // "normal".
    const std::vector<ResultRecord> games = {
        against({{"level", "strong"}, {"keep", "fair"}}),
        against({{"keep", "fair"}}, false),
        against({}),
        against({{"level", "strong"}, {"keep", "turn-up"}}, false),
        against({{"keep", "fair"}, {"game", "x.journal"}}),
        against({{"level", "normal"}}),
        against({{"level", "expert"}}),
        game(true, 121, 90),
    };
    std::vector<std::string> headings, won;
    const auto lines = linesOf(statsTable(games));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(" points, ") == std::string::npos) continue;
        headings.push_back(lines[i]);
        // The wins stand two lines below the heading, after the line with the column names. The
        // won list therefore runs parallel to the headings.
        won.push_back(lines[i + 2]);
    }
    // The normal level gets no mention, being the default. Neither keep is named for the strong
    // computer, and the expert computer's section precedes it although its game comes later in the
    // input.
    EXPECT_EQ(headings, (std::vector<std::string>{
                            "1 game to 121 points, standard rules",
                            "2 games to 121 points, house rules",
                            "2 games to 121 points, house rules, against the fair computer",
                            "1 game to 121 points, house rules, against the expert computer",
                            "2 games to 121 points, house rules, against the strong computer",
                        }));
    // One win and one loss in the fair section, and likewise in the strong one below, confirm that
    // both games of each pair were counted there and not just that the heading says 2.
    EXPECT_EQ(won[2], "  won                        1       1");
    EXPECT_EQ(won[4], "  won                        1       1");
}

// A results file as games have always written it (the rules named, the keep and the level left
// out at their defaults, words of a later version, a game named twice) counts as it always has:
// the table is the one crib printed for this file before the settings had a table.
TEST(ReportStats, AResultsFileOfTodayCountsAsItAlwaysHas) {
    // Seven lines that make six games: the last names the same game as the first and must not
    // count again. The fifth has no scores, the sixth neither scores nor a best hand and an
    // unfamiliar rules name and level, and the third and fourth give a best hand without its
    // cards.
    const std::string results =
        "crib-result 1 date=2026-12-20T10:00:00Z winner=you you=121 me=97 length=121 rules=house "
        "hands=14 you.peg=30 you.hand.dealing=40 you.hand.other=35 you.box=12 you.jack=2 "
        "you.claims=2 you.dealt=7 me.peg=28 me.hand.dealing=33 me.hand.other=31 me.box=9 me.jack=1 "
        "me.claims=4 me.dealt=7 claims.right=10 claims.over=2 claims.under=2 claims.given=4 "
        "scores=8,4,12,0,29 best=29 best.cards=5H,5C,5S,JD,5D game=game-20261220-100000-1.journal\n"
        "crib-result 1 date=2026-12-21T10:00:00Z winner=me you=80 me=121 length=121 rules=standard "
        "hands=13 you.peg=20 you.hand.dealing=30 you.hand.other=20 you.box=8 you.jack=2 "
        "you.claims=0 you.dealt=6 me.peg=33 me.hand.dealing=45 me.hand.other=28 me.box=11 "
        "me.jack=0 me.claims=4 me.dealt=7 claims.right=8 claims.over=3 claims.under=1 "
        "claims.given=4 scores=6,8,2,10,12,4 best=12 best.cards=4H,4C,5D,6S,6H\n"
        "crib-result 1 date=2026-12-22T10:00:00Z winner=you you=61 me=40 length=61 rules=house "
        "hands=7 you.peg=15 you.hand.dealing=20 you.hand.other=18 you.box=6 you.jack=2 "
        "you.claims=0 you.dealt=4 me.peg=10 me.hand.dealing=14 me.hand.other=10 me.box=6 me.jack=0 "
        "me.claims=0 me.dealt=3 claims.right=7 claims.over=0 claims.under=0 claims.given=0 "
        "scores=8,6,2 best=8 keep=fair\n"
        "crib-result 1 date=2026-12-23T10:00:00Z winner=me you=100 me=122 length=121 rules=house "
        "hands=15 you.peg=25 you.hand.dealing=35 you.hand.other=25 you.box=13 you.jack=2 "
        "you.claims=0 you.dealt=7 me.peg=35 me.hand.dealing=40 me.hand.other=30 me.box=15 "
        "me.jack=2 me.claims=0 me.dealt=8 claims.right=14 claims.over=0 claims.under=0 "
        "claims.given=0 scores=4,4,8,12,16,6,2 best=16 keep=fair level=strong "
        "game=game-20261223-100000-1.journal\n"
        "crib-result 1 date=2026-12-24T10:00:00Z winner=you you=121 me=60 length=121 rules=house "
        "hands=12 you.peg=30 you.hand.dealing=40 you.hand.other=33 you.box=14 you.jack=4 "
        "you.claims=0 you.dealt=6 me.peg=20 me.hand.dealing=20 me.hand.other=12 me.box=8 me.jack=0 "
        "me.claims=0 me.dealt=6 claims.right=12 claims.over=0 claims.under=0 claims.given=0\n"
        "crib-result 1 date=2026-12-25T10:00:00Z winner=you you=121 me=110 length=121 "
        "rules=muggins hands=14 you.peg=30 you.hand.dealing=40 you.hand.other=35 you.box=12 "
        "you.jack=2 you.claims=2 you.dealt=7 me.peg=28 me.hand.dealing=33 me.hand.other=31 "
        "me.box=9 me.jack=1 me.claims=4 me.dealt=7 claims.right=10 claims.over=2 claims.under=2 "
        "claims.given=4 level=expert\n"
        "crib-result 1 date=2026-12-26T10:00:00Z winner=you you=121 me=97 length=121 rules=house "
        "hands=14 you.peg=30 you.hand.dealing=40 you.hand.other=35 you.box=12 you.jack=2 "
        "you.claims=2 you.dealt=7 me.peg=28 me.hand.dealing=33 me.hand.other=31 me.box=9 me.jack=1 "
        "me.claims=4 me.dealt=7 claims.right=10 claims.over=2 claims.under=2 claims.given=4 "
        "game=game-20261220-100000-1.journal\n";
    // The house section joins the first and fifth lines: pegging is (30 + 30) / (14 + 12) = 2.31,
    // and its chart covers just the first line's 5 scores, since the fifth has none. The fourth
    // line has keep=fair as well as level=strong and goes to the strong computer. A best hand
    // without cards prints no brackets, and without a best hand the line is left out. Sections are
    // separated by one blank line.
    const std::string table =
        "1 game to 121 points, standard rules\n"
        "                           you      me\n"
        "  won                        0       1\n"
        "  skunks given               0       1\n"
        "  of them double             0       0\n"
        "  points per hand\n"
        "    pegging               1.54    2.54\n"
        "    hand, dealing         5.00    6.43\n"
        "    hand, not dealing     2.86    4.67\n"
        "    box                   1.33    1.57\n"
        "    jack turned up        0.15    0.00\n"
        "    from claims           0.00    0.31\n"
        "  your claims: 8 right, 3 over, 1 under, 4 points given away\n"
        "  best hand: 12 (4H 4C 5D 6S 6H), 2026-12-21\n"
        "  your hand scores over 6 hands:\n"
        "    17% |     #   #   #   #   #   #\n"
        "        |     #   #   #   #   #   #\n"
        "        |     #   #   #   #   #   #\n"
        "        |     #   #   #   #   #   #\n"
        "        |     #   #   #   #   #   #\n"
        "        |     #   #   #   #   #   #\n"
        "        +------------------------------------------------------------\n"
        "          0         5        10        15        20        25      29\n"
        "\n"
        "2 games to 121 points, house rules\n"
        "                           you      me\n"
        "  won                        2       0\n"
        "  skunks given               1       0\n"
        "  of them double             1       0\n"
        "  points per hand\n"
        "    pegging               2.31    1.85\n"
        "    hand, dealing         6.15    4.08\n"
        "    hand, not dealing     5.23    3.31\n"
        "    box                   2.00    1.31\n"
        "    jack turned up        0.23    0.04\n"
        "    from claims           0.08    0.15\n"
        "  your claims: 22 right, 2 over, 2 under, 4 points given away\n"
        "  best hand: 29 (5H 5C 5S JD 5D), 2026-12-20\n"
        "  your hand scores over 5 hands:\n"
        "    20% | #       #       #       #                                 #\n"
        "        | #       #       #       #                                 #\n"
        "        | #       #       #       #                                 #\n"
        "        | #       #       #       #                                 #\n"
        "        | #       #       #       #                                 #\n"
        "        | #       #       #       #                                 #\n"
        "        +------------------------------------------------------------\n"
        "          0         5        10        15        20        25      29\n"
        "\n"
        "1 game to 121 points, house rules, against the strong computer\n"
        "                           you      me\n"
        "  won                        0       1\n"
        "  skunks given               0       0\n"
        "  of them double             0       0\n"
        "  points per hand\n"
        "    pegging               1.67    2.33\n"
        "    hand, dealing         5.00    5.00\n"
        "    hand, not dealing     3.12    4.29\n"
        "    box                   1.86    1.88\n"
        "    jack turned up        0.13    0.13\n"
        "    from claims           0.00    0.00\n"
        "  your claims: 14 right, 0 over, 0 under, 0 points given away\n"
        "  best hand: 16, 2026-12-23\n"
        "  your hand scores over 7 hands:\n"
        "    29% |         #\n"
        "        |         #\n"
        "        |         #\n"
        "        |     #   #   #   #       #       #\n"
        "        |     #   #   #   #       #       #\n"
        "        |     #   #   #   #       #       #\n"
        "        +------------------------------------------------------------\n"
        "          0         5        10        15        20        25      29\n"
        "\n"
        "1 game to 121 points, muggins rules, against the expert computer\n"
        "                           you      me\n"
        "  won                        1       0\n"
        "  skunks given               0       0\n"
        "  of them double             0       0\n"
        "  points per hand\n"
        "    pegging               2.14    2.00\n"
        "    hand, dealing         5.71    4.71\n"
        "    hand, not dealing     5.00    4.43\n"
        "    box                   1.71    1.29\n"
        "    jack turned up        0.14    0.07\n"
        "    from claims           0.14    0.29\n"
        "  your claims: 10 right, 2 over, 2 under, 4 points given away\n"
        "  your hand scores: none kept\n"
        "\n"
        "1 game to 61 points, house rules, against the fair computer\n"
        "                           you      me\n"
        "  won                        1       0\n"
        "  skunks given               1       0\n"
        "  of them double             0       0\n"
        "  points per hand\n"
        "    pegging               2.14    1.43\n"
        "    hand, dealing         5.00    4.67\n"
        "    hand, not dealing     6.00    2.50\n"
        "    box                   1.50    2.00\n"
        "    jack turned up        0.29    0.00\n"
        "    from claims           0.00    0.00\n"
        "  your claims: 7 right, 0 over, 0 under, 0 points given away\n"
        "  best hand: 8, 2026-12-22\n"
        "  your hand scores over 3 hands:\n"
        "    33% |     #       #   #\n"
        "        |     #       #   #\n"
        "        |     #       #   #\n"
        "        |     #       #   #\n"
        "        |     #       #   #\n"
        "        |     #       #   #\n"
        "        +------------------------------------------------------------\n"
        "          0         5        10        15        20        25      29\n";
    // Each record goes straight from the scan into the tally through the callback, so this test
    // covers reading and counting together.
    StatsTally tally;
    const store::ResultsScan scan =
        store::scanResults(results, [&](const ResultRecord& r) { tally.add(r); });
    // The repeated game is passed over without being reported as unreadable: skippedLines stays
    // empty while read is 6 for seven lines.
    EXPECT_TRUE(scan.skippedLines.empty());
    EXPECT_EQ(scan.read, 6u);
    EXPECT_EQ(tally.table(), table);
}

// Tests the rule directly on both sides of each limit, for the two lengths.
TEST(ReportStats, SkunksByTheLengthOfTheGame) {
    // The loser's score and the game's length are the whole input; the winner's score plays no
    // part.
    struct Case {
        int loser, length;
        Skunk skunk;
    };
    // The limits fall where three quarters and half of the length would put them. Of 121 those are
    // 90.75 and 60.5, so 90 is a skunk and 91 is not, and 60 is a double one while 61 is single.
    // Of 61 they are 45.75 and 30.5, which puts the edges at 45 and 30.
    const Case cases[] = {
        {91, 121, Skunk::none},  {90, 121, Skunk::single}, {61, 121, Skunk::single},
        {60, 121, Skunk::twice}, {0, 121, Skunk::twice},   {46, 61, Skunk::none},
        {45, 61, Skunk::single}, {31, 61, Skunk::single},  {30, 61, Skunk::twice},
        {120, 121, Skunk::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skunkOf(c.loser, c.length), c.skunk) << c.loser << " of " << c.length;
    }
}

// The two numbers after the record are games won and games played, counted by the caller. The
// winner's score is named first whoever won, and a skunk is named for either side.
TEST(ReportStats, TheLineAfterGameOver) {
    EXPECT_EQ(gameOverLine(game(true, 121, 97), 12, 21),
              "You won 121 to 97. You have won 12 of 21 games.");
    EXPECT_EQ(gameOverLine(game(false, 80, 121), 11, 21),
              "I won 121 to 80, a skunk. You have won 11 of 21 games.");
    // A winning score may pass the length, as 122 does here. One game played takes the singular
    // "game".
    EXPECT_EQ(gameOverLine(game(false, 59, 122), 0, 1),
              "I won 122 to 59, a double skunk. You have won 0 of 1 game.");
    // The skunk follows the length of the game: 45 is one in a game to 61.
    EXPECT_EQ(gameOverLine(game(true, 61, 45, 61), 1, 1),
              "You won 61 to 45, a skunk. You have won 1 of 1 game.");
    // With no games counted the second sentence is left out altogether, so the line never says "0
    // of 0 games".
    EXPECT_EQ(gameOverLine(game(true, 121, 90), 0, 0), "You won 121 to 90, a skunk.");
}

// The note is built from the scan's line numbers alone, so no file has to exist at the path given.
TEST(ReportStats, SkippedLinesAreNamed) {
    store::ResultsScan scan;
    // With nothing skipped the note is empty, so a caller can tell from the text whether there is
    // anything to say.
    EXPECT_EQ(skippedLinesNote("/r", scan), "");
    scan.skippedLines = {4};
    EXPECT_EQ(skippedLinesNote("/r", scan),
              "crib: 1 line of /r could not be read (line 4) and was left as it is");
    // Six numbers, one more than the note lists: the first five are named and "..." stands for the
    // rest, while the count still gives all 6. The wording turns plural too.
    scan.skippedLines = {1, 2, 3, 5, 8, 13};
    EXPECT_EQ(skippedLinesNote("/r", scan),
              "crib: 6 lines of /r could not be read (lines 1, 2, 3, 5, 8, ...) and were left "
              "as they are");
}

}  // namespace
}  // namespace crib::report
