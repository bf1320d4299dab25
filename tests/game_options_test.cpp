// Whole games under every combination of the rules, the length and the computer's keep, each
// watched as it runs: the record consistent at every step, every point explained by a message
// or a rule of the rules in force (runs in the play in any order under the standard rules),
// the game over at the winning score.
#include <gtest/gtest.h>

#include "support/game_runner.hpp"

namespace crib {
namespace {

TEST(GameOptions, WholeGamesUnderEveryCombinationOfOptions) {
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        for (const int length : {kLongGame, kShortGame}) {
            for (const bool fair : {false, true}) {
                const GameSettings options{rules, length, fair};
                test::WatchTally tally;
                for (std::uint32_t seed = 1; seed <= 12; ++seed) {
                    const auto r = test::playWholeGame({.seed = seed,
                                                        .wrongKeyRate = seed % 3 ? 0.05 : 0.0,
                                                        .chaos = seed % 4 == 0,
                                                        .rules = options});
                    const std::string what =
                        std::string(rules == RuleSet::Standard ? "standard" : "house") + " to " +
                        std::to_string(length) + (fair ? " fair" : "") + ", seed " +
                        std::to_string(seed);
                    ASSERT_EQ(r.problem, "") << what;
                    ASSERT_TRUE(r.over) << what;
                    const int winner = r.winner == 1 ? r.myScore : r.yourScore;
                    const int loser = r.winner == 1 ? r.yourScore : r.myScore;
                    EXPECT_GE(winner, length) << what;
                    EXPECT_LT(loser, length) << what;
                    tally.add(r.tally);
                }
                // The watch scores each card of the play by its own reading of the rules in
                // force: runs in any order come up under the standard rules, and only there.
                if (rules == RuleSet::Standard) {
                    EXPECT_GT(tally.times[test::WatchTally::Flush], 0);
                    EXPECT_GT(tally.runsOutOfOrder, 0);
                } else {
                    EXPECT_EQ(tally.times[test::WatchTally::Flush], 0);
                    EXPECT_EQ(tally.runsOutOfOrder, 0);
                }
            }
        }
    }
}

}  // namespace
}  // namespace crib
