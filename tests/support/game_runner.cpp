/*
 * Plays one game to its end under a scripted host and condenses it into a GameResult. The host's
 * key hook drives everything: each key the game asks for moves the clock on and comes from the
 * caller's key source, while the watch, if wanted, checks the writes between. Whichever way the
 * game stops arrives as an exception, which becomes flags or a problem text. playWholeGame picks
 * the key source and tells a stuck game from one that hit the key limit.
 */
#include "support/game_runner.hpp"

#include <stdexcept>

#include "support/scripted_user.hpp"

namespace crib::test {

namespace {

Player winnerOf(int winner) { return winner == 1 ? Player::Computer : Player::User; }

// Only the seconds move, so the text repeats every 60 ticks: tick 125 gives "12:34:05".
std::string clockAt(long tick) {
    const int s = static_cast<int>(tick % 60);
    return std::string("12:34:") + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace

GameResult WatchedGame::play(std::uint32_t clock, const std::function<int(ScriptedHost&)>& next,
                             long maxKeys, bool check) {
    GameResult result;
    host.keepLog = keepLog;
    host.watch = check ? &watch : nullptr;
    long tick = clock;
    host.setTime(clockAt(tick));
    host.onKey = [&](ScriptedHost& h) {
        h.setTime(clockAt(++tick));
        if (h.keysRead() >= maxKeys) {
            result.keysRanOut = true;
            return -1;
        }
        const int key = next(h);
        if (key < 0) result.keysRanOut = true;
        return key;
    };
    try {
        // The inner try is needed because watch.gameOver can itself throw WatchFailure, and a
        // handler beside the GameOver one would not catch it.
        try {
            game.run();
        } catch (const GameOver& over) {
            result.over = true;
            result.winner = over.winner == Player::Computer ? 1 : 2;
            if (check) watch.gameOver(over.winner);
        }
    } catch (const InputEnded&) {
    } catch (const WatchFailure& failure) {
        result.problem = failure.problem;
    } catch (const std::logic_error& inconsistent) {
        // A build that checks its own record found the fault first.
        result.problem = inconsistent.what();
    }
    // Checked even without the watch, but an earlier problem is kept. The peg is 129 for the
    // computer, 130 for the user.
    if (result.over && result.problem.empty()) {
        if (game.record.score[winnerOf(result.winner)] < game.settings().winningScore)
            result.problem = "game over below the winning score";
        else if (host.screen().text(15, 2, 10) != "GAME OVER ")
            result.problem = "no GAME OVER shown";
        else if (host.screen().at(4, 4).ch != static_cast<unsigned char>(128 + result.winner))
            result.problem = "the winner's peg is not in the game hole";
    }
    // The hook refers to this call's locals, so it must not outlive them.
    host.onKey = nullptr;
    result.myScore = game.record.score[Player::Computer];
    result.yourScore = game.record.score[Player::User];
    result.keys = host.keysRead();
    result.waitCounts = host.totalWait();
    result.boardCounts = host.boardWait();
    result.bytesWritten = host.bytesWritten;
    result.logDigest = host.logDigest();
    result.tally = watch.tally();
    return result;
}

GameResult playWholeGame(const GameOptions& options) {
    WatchedGame wg(options.rules, options.pace);
    wg.host.keepDigest = options.digest || options.log;
    wg.host.keepKeyDigests = options.log;
    // Set here and not on the host, because play overwrites the host's own flag.
    wg.keepLog = options.log;
    ScriptedUser user(options.seed, options.wrongKeyRate, options.rules.rules);
    ChaosKeys chaos(options.seed, options.mix, options.rules.rules);
    bool stuck = false;
    // At the key limit next is not called, so stuck stays false though keysRanOut is set.
    auto next = [&](ScriptedHost& h) {
        const int key = options.chaos ? chaos.next(h) : user.nextKey(h);
        stuck = key < 0;
        return key;
    };
    GameResult r = wg.play(options.seed, next, options.maxKeys, options.checkState);
    if (stuck && r.problem.empty()) r.problem = "stuck at: " + wg.host.screen().text(21, 3, 69);
    if (r.keysRanOut && !stuck && !options.chaos && r.problem.empty()) r.problem = "too many keys";
    if (options.log) {
        r.events = wg.host.events();
        r.keyDigests = wg.host.keyDigests();
    }
    return r;
}

}  // namespace crib::test
