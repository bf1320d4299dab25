#include "support/game_runner.hpp"

#include "game/game.hpp"
#include "game/state_check.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib::test {

namespace {

// Counts the bytes written without keeping them.
class CountingHost : public ScriptedHost {
public:
    void write(std::string_view bytes) override {
        bytes_ += static_cast<long>(bytes.size());
        ScriptedHost::write(bytes);
    }
    long bytes_ = 0;
};

}  // namespace

GameResult playWholeGame(const GameOptions& options) {
    CountingHost host;
    host.keepLog = false;
    Game g(host);
    ScriptedUser user(g, options.seed, options.wrongKeyRate);
    GameResult result;
    long tick = options.seed;
    int lastMy = 0;
    int lastYour = 0;
    host.onKey = [&](ScriptedHost& h) {
        // The clock moves on between keys, so each shuffle gets its own seed.
        ++tick;
        const int s = static_cast<int>(tick % 60);
        h.setTime(std::string("12:34:") + (s < 10 ? "0" : "") + std::to_string(s));
        if (options.checkState) {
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
        }
        if (h.keysRead() >= options.maxKeys) {
            result.problem = "too many keys";
            return -1;
        }
        return user.nextKey(h);
    };
    try {
        runGame(g);
    } catch (const GameOver& over) {
        result.over = true;
        result.winner = over.winner;
        if ((over.winner == 1 ? g.myScore : g.yourScore) <= 120)
            result.problem = "game over below 121";
        else if (host.screen().text(15, 2, 10) != "GAME OVER ")
            result.problem = "no GAME OVER shown";
        else if (host.screen().at(4, 4).ch != static_cast<unsigned char>(128 + over.winner))
            result.problem = "the winner's peg is not in the game hole";
    } catch (const InputEnded&) {
        if (result.problem.empty()) result.problem = "stuck at: " + host.screen().text(21, 3, 69);
    }
    result.myScore = g.myScore;
    result.yourScore = g.yourScore;
    result.keys = host.keysRead();
    result.waitCounts = host.totalWait();
    result.boardCounts = host.boardWait();
    result.bytesWritten = host.bytes_;
    return result;
}

}  // namespace crib::test
