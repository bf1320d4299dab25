// The review of a game played under the standard rules: the game played back from its
// journal scores the play as it was played, runs in any order included, so the review's
// figures are the game's.
#include "app/review_game.hpp"

#include <gtest/gtest.h>

#include "app/journal_host.hpp"
#include "game/game.hpp"
#include "report/review.hpp"
#include "support/game_watch.hpp"
#include "support/journal_moves.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

TEST(StandardReview, ThePlayBackScoresRunsInAnyOrderAsTheGameDid) {
    const GameSettings settings{.rules = RuleSet::Standard};
    long outOfOrder = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::WatchedHost terminal;
        terminal.keepLog = false;
        test::JournalMoves moves;
        JournalHost host(terminal, &moves, {}, seed * 1000);
        Game game(host, settings);
        test::GameWatch watch(game, terminal.screen());
        terminal.watch = &watch;
        test::ScriptedUser user(seed, 0.0, RuleSet::Standard);
        terminal.onKey = [&](test::ScriptedHost& h) { return user.nextKey(h); };
        bool over = false;
        try {
            game.run();
        } catch (const GameOver& g) {
            over = true;
            watch.gameOver(g.winner);
        }
        ASSERT_TRUE(over);
        outOfOrder += watch.tally().runsOutOfOrder;

        const ReviewedGame reviewed = reviewJournal(moves.journal, settings);
        EXPECT_TRUE(reviewed.over);
        EXPECT_EQ(reviewed.record.pointsFor, game.record.pointsFor);
        EXPECT_EQ(reviewed.record.score, game.record.score);
        const std::string text = report::reviewText(
            reviewed.record, settings, {"then", reviewed.over, reviewed.youWon}, {false, false});
        const std::string play = "Points in the play: you " +
                                 std::to_string(playPoints(game.record, Player::User)) + ", me " +
                                 std::to_string(playPoints(game.record, Player::Computer)) + ".";
        EXPECT_NE(text.find(play), std::string::npos) << text;
    }
    // The games had runs that only the standard rules score.
    EXPECT_GT(outOfOrder, 0);
}

}  // namespace
}  // namespace crib
