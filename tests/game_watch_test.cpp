// The watch of the soak and the fuzzer finds what is wrong: whole games in which one thing is
// tampered with at one key must be stopped, with the right complaint.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game.hpp"
#include "support/game_runner.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

// One fault to plant in a running game. The change goes straight into the Game between two keys,
// and the complaint is a fragment that must occur somewhere in the problem the watch reports.
struct Tampering {
    const char* what;
    std::function<bool(Game&)> change;  // false: not yet, try again at the next key
    const char* complaint;
};

TEST(GameWatch, StopsAGameAtTheFirstThingWrong) {
    const Tampering cases[] = {
        {"a point from nowhere", [](Game& g) { return ++g.record.score[Player::Computer], true; },
         "no message or rule explains"},
        {"a score going down",
         [](Game& g) {
             int& yours = g.record.score[Player::User];
             // A user still at zero has nothing to lose, so this declines and is asked again at
             // the next key; the score drops by one without going below zero.
             return yours > 0 && (--yours, true);
         },
         "a score went down"},
        {"both scores at once",
         [](Game& g) {
             ++g.record.score[Player::Computer];
             ++g.record.score[Player::User];
             return true;
         },
         "both scores changed"},
        {"a card twice in the pack",
         [](Game& g) { return g.record.pack[1] = g.record.pack[0], true; },
         "the pack holds a card twice"},
        {"a card changed in the hand during the play",
         [](Game& g) {
             GameRecord& r = g.record;
             // Holds off until the user has all four cards and the count is zero, so the swapped
             // card is still waiting to be played.
             if (r.unplayed[Player::User].size() != 4 || r.count != 0) return false;
             // The turn-up replaces the first card, or a box card does if the slot already equals
             // the turn-up, so that the card really changes.
             r.unplayed[Player::User][0] =
                 r.unplayed[Player::User][0] == r.turnUp ? r.box[0] : r.turnUp;
             return true;
         },
         "not in its player's hand"},
        {"the count off by one in the play",
         [](Game& g) {
             int& count = g.record.count;
             // The bounds keep the wrong count between 2 and 31: a count of 30 becomes 31, a value
             // possible in play, so a range check alone would not find it.
             return count > 0 && count < 31 && (++count, true);
         },
         "the count"},
        {"a stray peg on the board",
         [](Game& g) { return g.screen().printAt(2, 69, "\x81"), true; }, "my pegs do not show"},
        {"a character past the layout",
         [](Game& g) { return g.screen().printAt(10, 79, "X"), true; }, "outside rows 0 to 22"},
        {"a message the game does not have", [](Game& g) { return g.say("HELLO"), true; },
         "a message the game does not have"},
        {"a pegging message outside the play",
         [](Game& g) {
             if (g.record.unplayed[Player::User].size() != 0) return false;
             g.say("PAIR FOR TWO");
             return true;
         },
         "outside the play"},
    };
    for (const auto& c : cases) {
        test::WatchedGame wg;
        test::ScriptedUser user(7);
        bool done = false;
        auto next = [&](test::ScriptedHost& host) {
            // The first forty keys pass untouched so that the game is under way; after that the
            // change is offered at each key until it takes.
            if (!done && host.keysRead() >= 40) {
                try {
                    done = c.change(wg.game);
                } catch (const test::WatchFailure&) {
                    // A throw from inside the change skips the assignment above, so done is set
                    // here; rethrowing lets the failure end the game.
                    done = true;  // the watch saw it at once
                    throw;
                }
            }
            return user.nextKey(host);
        };
        const auto r = wg.play(7, next);
        // Tells a change that never found its moment from one that the watch missed.
        EXPECT_TRUE(done) << c.what;
        EXPECT_NE(r.problem.find(c.complaint), std::string::npos) << c.what << ": " << r.problem;
    }
}

TEST(GameWatch, FindsNothingWrongInWholeGames) {
    for (std::uint32_t seed = 100; seed < 110; ++seed) {
        const auto r = test::playWholeGame({.seed = seed, .chaos = true});
        EXPECT_TRUE(r.over) << "seed " << seed;
        // An empty problem alone would also come from a watch that saw nothing, hence the lower
        // bounds on its tally below.
        EXPECT_EQ(r.problem, "") << "seed " << seed;
        // It followed the game: the cards of the play, the refreshes of the score line.
        EXPECT_GE(r.tally.cards, 8) << "seed " << seed;
        EXPECT_GT(r.tally.refreshes, 50) << "seed " << seed;
    }
}

}  // namespace
}  // namespace crib
