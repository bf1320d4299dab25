// The table of the settings: every value of every setting reads back as itself, nothing else
// reads, and the results file's defaults are the game's.
#include "record/settings.hpp"

#include <gtest/gtest.h>

#include "app/saved_game.hpp"
#include "store/results.hpp"

namespace crib {
namespace {

TEST(Settings, EachValueReadsBackAsItselfAndNothingElseReads) {
    for (const Setting& row : kSettings) {
        SCOPED_TRACE(row.name);
        ASSERT_GE(row.count, 2u);
        EXPECT_EQ(findSetting(row.name), &row);
        // The default is one of the values.
        EXPECT_NE(row.byDefault(), "");
        for (std::size_t i = 0; i < row.count; ++i) {
            GameSettings s;
            ASSERT_TRUE(row.read(s, row.values[i])) << row.values[i];
            EXPECT_EQ(row.text(s), row.values[i]);
            EXPECT_EQ(row.isDefault(s), row.values[i] == row.byDefault());
            // Every other setting as it was.
            for (const Setting& other : kSettings) {
                if (&other != &row) {
                    EXPECT_TRUE(other.isDefault(s)) << other.name;
                }
            }
            // Nothing near the value reads, and a value refused changes nothing.
            std::string upper(row.values[i]);
            upper[0] = static_cast<char>(upper[0] == '1' || upper[0] == '6' ? 'l' : upper[0] - 32);
            for (const std::string& near : {upper, std::string(row.values[i]) + " ",
                                            std::string(row.values[i]) + "x", std::string()}) {
                GameSettings t = s;
                EXPECT_FALSE(row.read(t, near)) << "'" << near << "'";
                EXPECT_TRUE(row.same(t, s));
            }
        }
    }
    EXPECT_EQ(findSetting("colour"), nullptr);
}

// The results keep the terms as the settings write them; a key left out (the keep, the level)
// is the game's default, and a line without rules is none: its rules are the game's too.
TEST(Settings, TheResultsDefaultsAreTheGames) {
    const store::ResultRecord fresh;
    const GameSettings own;
    EXPECT_EQ(fresh.rules, setting("rules").byDefault());
    EXPECT_EQ(std::to_string(fresh.length), setting("length").byDefault());
    EXPECT_EQ(fresh.keep, setting("keep").byDefault());
    EXPECT_EQ(fresh.level, setting("level").byDefault());

    // A game on the game's own terms: its line names the rules and length and leaves the keep
    // and the level out; read back, they are the defaults.
    GameRecord played;
    played.score[Player::User] = 121;
    played.score[Player::Computer] = 80;
    const std::string line = store::formatResult(resultOf(played, own, Player::User));
    EXPECT_NE(line.find(" length=121 rules=house "), std::string::npos) << line;
    EXPECT_EQ(line.find("keep="), std::string::npos) << line;
    EXPECT_EQ(line.find("level="), std::string::npos) << line;
    const auto read = store::parseResult(line);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->keep, setting("keep").byDefault());
    EXPECT_EQ(read->level, setting("level").byDefault());

    // And at the strong level the line names it, and the fair keep that goes with it.
    GameSettings strong;
    strong.level = Level::Strong;
    strong.fairKeep = true;
    strong.rules = RuleSet::Standard;
    strong.winningScore = kShortGame;
    played.score[Player::User] = 40;
    played.score[Player::Computer] = 61;
    const store::ResultRecord r = resultOf(played, strong, Player::Computer);
    EXPECT_EQ(r.rules, "standard");
    EXPECT_EQ(r.length, 61);
    EXPECT_EQ(r.keep, "fair");
    EXPECT_EQ(r.level, "strong");
}

}  // namespace
}  // namespace crib
