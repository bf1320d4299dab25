#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using test::ScriptedHost;
using test::ScriptedUser;

TEST(GameFlow, WholeGamesRunToGameOver) {
    for (int seed = 0; seed < 20; ++seed) {
        ScriptedHost host;
        host.keepLog = false;
        Game g(host);
        ScriptedUser user(g, seed, 0.05);
        int second = seed;
        host.onKey = [&](ScriptedHost& h) {
            h.setTime("12:00:" + std::string(second % 60 < 10 ? "0" : "") + std::to_string(second % 60));
            ++second;
            return user.nextKey(h);
        };
        try {
            runGame(g);
        } catch (const GameOver& over) {
            EXPECT_TRUE(g.myScore > 120 || g.yourScore > 120) << "seed " << seed;
            EXPECT_EQ(host.screen().text(15, 2, 10), "GAME OVER ");
            continue;
        } catch (const InputEnded&) {
            ADD_FAILURE() << "seed " << seed << " stuck at: " << host.screen().text(21, 3, 69);
        }
    }
}

}  // namespace
}  // namespace crib
