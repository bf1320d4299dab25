// The watch of the soak and the fuzzer finds what is wrong: whole games in which one thing is
// tampered with at one key must be stopped, with the right complaint.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/message.hpp"
#include "support/game_runner.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

void writeAt(Host& host, int row, int col, std::string_view text) {
    const char cursor[] = {'\x1b', 'Y', static_cast<char>(row + 32), static_cast<char>(col + 31)};
    host.write(std::string_view(cursor, 4));
    host.write(text);
}

struct Tampering {
    const char* what;
    std::function<bool(Game&)> change;  // false: not yet, try again at the next key
    const char* complaint;
};

TEST(GameWatch, StopsAGameAtTheFirstThingWrong) {
    const Tampering cases[] = {
        {"a point from nowhere", [](Game& g) { return ++g.myScore, true; },
         "no message or rule explains"},
        {"a score going down", [](Game& g) { return g.yourScore > 0 && (--g.yourScore, true); },
         "a score went down"},
        {"both scores at once", [](Game& g) { return ++g.myScore, ++g.yourScore, true; },
         "both scores changed"},
        {"a card twice in the pack", [](Game& g) { return g.pack[2] = g.pack[1], true; },
         "pack holds a card twice"},
        {"a card changed in the hand during the play",
         [](Game& g) {
             if (g.cardsLeft[2] != 4 || g.playCount != 0) return false;
             g.workCards[1] = g.workCards[1] == g.turnUp ? g.box[1] : g.turnUp;
             return true;
         },
         "your unplayed cards are not your hand's"},
        {"the count off by one in the play",
         [](Game& g) { return g.playCount > 0 && g.playCount < 31 && (++g.playCount, true); },
         "the count"},
        {"a stray peg on the board",
         [](Game& g) { return writeAt(g.host, 2, 69, "\x81\r\n"), true; }, "my pegs do not show"},
        {"a character past the layout", [](Game& g) { return writeAt(g.host, 10, 79, "X"), true; },
         "outside rows 0 to 22"},
        {"a message the game does not have",
         [](Game& g) { return g.messageText = "HELLO", showMessage(g), true; },
         "a message the game does not have"},
        {"a pegging message outside the play",
         [](Game& g) {
             if (g.cardsLeft[2] != 0) return false;
             g.messageText = "PAIR FOR TWO";
             showMessage(g);
             return true;
         },
         "outside the play"},
    };
    for (const auto& c : cases) {
        test::WatchedGame wg;
        test::ScriptedUser user(7);
        bool done = false;
        auto next = [&](test::ScriptedHost& host) {
            if (!done && host.keysRead() >= 40) {
                try {
                    done = c.change(wg.game);
                } catch (const test::WatchFailure&) {
                    done = true;  // the watch saw it at once
                    throw;
                }
            }
            return user.nextKey(host);
        };
        const auto r = wg.play(7, next);
        EXPECT_TRUE(done) << c.what;
        EXPECT_NE(r.problem.find(c.complaint), std::string::npos) << c.what << ": " << r.problem;
    }
}

TEST(GameWatch, FindsNothingWrongInWholeGames) {
    for (std::uint32_t seed = 100; seed < 110; ++seed) {
        const auto r = test::playWholeGame({.seed = seed, .chaos = true});
        EXPECT_TRUE(r.over) << "seed " << seed;
        EXPECT_EQ(r.problem, "") << "seed " << seed;
        // It followed the game: the cards of the play, the refreshes of the score line.
        EXPECT_GE(r.tally.cards, 8) << "seed " << seed;
        EXPECT_GT(r.tally.refreshes, 50) << "seed " << seed;
    }
}

}  // namespace
}  // namespace crib
