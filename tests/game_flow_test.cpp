// Whole games on the scripted host, with a scripted user that answers every prompt, makes
// legal and illegal choices and claims right and wrong scores; the state is checked after
// every key.
#include <gtest/gtest.h>

#include "game/game.hpp"
#include "game/state_check.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using test::ScriptedHost;
using test::ScriptedUser;

struct GameResult {
    bool over = false;
    int winner = 0;
    std::string problem;
    long keys = 0;
};

GameResult playWholeGame(std::uint32_t seed, double wrongKeyRate) {
    ScriptedHost host;
    host.keepLog = false;
    Game g(host);
    ScriptedUser user(g, seed, wrongKeyRate);
    GameResult result;
    int tick = static_cast<int>(seed);
    int lastMy = 0;
    int lastYour = 0;
    host.onKey = [&](ScriptedHost& h) {
        // The clock moves on between keys, so each shuffle gets its own seed.
        ++tick;
        const int s = tick % 60;
        h.setTime(std::string("12:34:") + (s < 10 ? "0" : "") + std::to_string(s));
        const bool inPlay = h.screen().text(21, 3, 13) == "WHICH TO PLAY";
        std::string problem = inPlay ? playProblem(g) : stateProblem(g);
        if (problem.empty() && (g.myScore < lastMy || g.yourScore < lastYour))
            problem = "a score went down";
        if (problem.empty() && h.screen().wroteOutsideLayout())
            problem = "wrote outside the layout";
        lastMy = g.myScore;
        lastYour = g.yourScore;
        if (!problem.empty()) {
            result.problem = problem;
            return -1;
        }
        return user.nextKey(h);
    };
    try {
        runGame(g);
    } catch (const GameOver& over) {
        result.over = true;
        result.winner = over.winner;
        if (over.winner == 1 ? g.myScore <= 120 : g.yourScore <= 120)
            result.problem = "game over below 121";
        if (host.screen().text(15, 2, 10) != "GAME OVER ") result.problem = "no GAME OVER shown";
        if (host.screen().at(4, 4).ch != static_cast<unsigned char>(128 + over.winner))
            result.problem = "the winner's peg is not in the game hole";
    } catch (const InputEnded&) {
        if (result.problem.empty())
            result.problem = "stuck at: " + host.screen().text(21, 3, 69);
    }
    result.keys = host.keysRead();
    return result;
}

TEST(GameFlow, WholeGamesRunToGameOverWithTheStateConsistent) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const GameResult r = playWholeGame(seed, seed % 2 == 0 ? 0.0 : 0.08);
        EXPECT_TRUE(r.over) << "seed " << seed << ": " << r.problem;
        EXPECT_EQ(r.problem, "") << "seed " << seed;
    }
}

}  // namespace
}  // namespace crib
