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
    ResultRecord first = game(true, 121, 85);
    first.hands = 12;
    first.yours = {30, 42, 36, 10, 2, 1, 6};
    first.mine = {24, 30, 25, 6, 0, 0, 6};
    first.claims = {10, 1, 1, 3};
    first.handScores = {8, 8, 8, 4, 4, 29};
    first.best = 29;
    first.bestCards = {"5H", "5C", "5S", "JD", "5D"};
    ResultRecord second = game(false, 55, 121);
    second.date = "2026-12-23T10:00:00Z";
    second.hands = 10;
    second.yours = {20, 20, 15, 0, 0, 0, 5};
    second.mine = {35, 40, 30, 12, 2, 2, 5};
    second.claims = {8, 2, 0, 2};
    second.handScores = {8, 8, 8, 4, 0, 2};
    second.best = 8;
    second.bestCards = {"4H", "4C", "7D", "8S", "KH"};
    return {first, second};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void expectPrintableAnywhere(const std::string& table) {
    EXPECT_EQ(table.back(), '\n');
    for (const std::string& line : linesOf(table)) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) {
            return c >= 0x20 && c <= 0x7e;
        })) << line;
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
}

TEST(ReportStats, NoResultsIsOneLine) {
    EXPECT_EQ(statsTable({}), "no games finished yet\n");
    EXPECT_EQ(StatsTally().table(), "no games finished yet\n");
}

TEST(ReportStats, TheTableOfTwoGames) {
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

TEST(ReportStats, EachKindOfGameHasItsOwnSection) {
    std::vector<ResultRecord> games = twoGames();
    ResultRecord shortHouse = game(true, 61, 40, 61, "house");  // a skunk in a game to 61
    shortHouse.hands = 6;
    shortHouse.handScores = std::vector<int>(13, 6);
    shortHouse.handScores.push_back(24);  // one in fourteen: too few for a whole mark
    ResultRecord longHouse = game(false, 100, 121, 121, "house");
    games.insert(games.begin(), shortHouse);
    games.push_back(longHouse);
    games.push_back(game(true, 121, 3, 121, std::string(200, 'x').c_str()));
    StatsTally tally;
    for (const auto& g : games) tally.add(g);
    EXPECT_EQ(tally.played(), 5);
    EXPECT_EQ(tally.won(), 3);
    const std::string table = tally.table();
    expectPrintableAnywhere(table);

    std::vector<std::string> headings;
    for (const std::string& line : linesOf(table)) {
        if (line.find(" points, ") != std::string::npos) headings.push_back(line);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{
                            "2 games to 121 points, standard rules",
                            "1 game to 121 points, house rules",
                            "1 game to 121 points, " + std::string(30, 'x') + " rules",
                            "1 game to 61 points, house rules",
                        }));

    const std::string shortSection = table.substr(table.find("1 game to 61 points"));
    EXPECT_NE(shortSection.find("  skunks given               1       0\n"), std::string::npos)
        << shortSection;
    EXPECT_NE(shortSection.find("    93% |             #\n"), std::string::npos) << shortSection;
    EXPECT_NE(shortSection.find("        |             #                                   .\n"),
              std::string::npos)
        << shortSection;
    // No hands, no claims: nothing divided by zero.
    const std::string longHouseSection =
        table.substr(table.find("1 game to 121 points, house"), 800);
    EXPECT_NE(longHouseSection.find("    pegging                  -       -\n"), std::string::npos)
        << longHouseSection;
    EXPECT_NE(longHouseSection.find("  your hand scores: none kept\n"), std::string::npos);
}

// The computer played, from the result's keys: the default one, the fair one and each level
// apart, in that order within each length and rules; at a level above normal the keep (which
// that computer never takes from the turn-up) does not part the games.
TEST(ReportStats, EachComputerHasItsOwnSection) {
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
        won.push_back(lines[i + 2]);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{
                            "1 game to 121 points, standard rules",
                            "2 games to 121 points, house rules",
                            "2 games to 121 points, house rules, against the fair computer",
                            "1 game to 121 points, house rules, against the expert computer",
                            "2 games to 121 points, house rules, against the strong computer",
                        }));
    EXPECT_EQ(won[2], "  won                        1       1");
    EXPECT_EQ(won[4], "  won                        1       1");
}

TEST(ReportStats, SkunksByTheLengthOfTheGame) {
    struct Case {
        int loser, length;
        Skunk skunk;
    };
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

TEST(ReportStats, TheLineAfterGameOver) {
    EXPECT_EQ(gameOverLine(game(true, 121, 97), 12, 21),
              "You won 121 to 97. You have won 12 of 21 games.");
    EXPECT_EQ(gameOverLine(game(false, 80, 121), 11, 21),
              "I won 121 to 80, a skunk. You have won 11 of 21 games.");
    EXPECT_EQ(gameOverLine(game(false, 59, 122), 0, 1),
              "I won 122 to 59, a double skunk. You have won 0 of 1 game.");
    EXPECT_EQ(gameOverLine(game(true, 61, 45, 61), 1, 1),
              "You won 61 to 45, a skunk. You have won 1 of 1 game.");
    EXPECT_EQ(gameOverLine(game(true, 121, 90), 0, 0), "You won 121 to 90, a skunk.");
}

TEST(ReportStats, SkippedLinesAreNamed) {
    store::ResultsScan scan;
    EXPECT_EQ(skippedLinesNote("/r", scan), "");
    scan.skippedLines = {4};
    EXPECT_EQ(skippedLinesNote("/r", scan),
              "crib: 1 line of /r could not be read (line 4) and was left as it is");
    scan.skippedLines = {1, 2, 3, 5, 8, 13};
    EXPECT_EQ(skippedLinesNote("/r", scan),
              "crib: 6 lines of /r could not be read (lines 1, 2, 3, 5, 8, ...) and were left "
              "as they are");
}

}  // namespace
}  // namespace crib::report
