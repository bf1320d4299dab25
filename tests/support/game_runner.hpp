#pragma once
// Plays whole games in-process: the scripted host with a scripted user (or a user leaning on
// the keyboard), watched as it runs. Used by the game-flow tests, the soak test, the fuzz
// target and the benchmarks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "host/paced_host.hpp"
#include "support/chaos_keys.hpp"
#include "support/game_watch.hpp"

namespace crib::test {

struct GameOptions {
    std::uint32_t seed = 0;
    double wrongKeyRate = 0.0;  // how often the user presses a key no prompt wants
    bool checkState = true;     // watch the game: its state, the points, the board
    long maxKeys = 200000;      // a game that needs more keys than this is stuck
    bool chaos = false;         // the keys of ChaosKeys in place of the scripted user's
    ChaosMix mix{};
    GameSettings rules{};  // the rules and length of the game
    Pace pace = Pace::Normal;
    bool digest = false;  // keep the digest of the host's whole log
    bool log = false;     // keep the host's whole log and its digest before every key
};

struct GameResult {
    bool over = false;        // the game ended with "GAME OVER "
    bool keysRanOut = false;  // the game used up its keys before it ended
    int winner = 0;
    int myScore = 0;
    int yourScore = 0;
    std::string problem;  // empty when nothing was wrong
    long keys = 0;
    long waitCounts = 0;   // every count waited
    long boardCounts = 0;  // of which in the board's peg steps and tones
    long bytesWritten = 0;
    std::uint64_t logDigest = 0;  // the host's digest of the whole game
    // With GameOptions::log: the host's log, and its digest before each key was read.
    std::vector<Event> events;
    std::vector<std::uint64_t> keyDigests;
    WatchTally tally;
};

// One game on a watched scripted host. The clock starts at the given second and moves on a
// second with every key, so each shuffle gets its own seed and a game replays exactly.
class WatchedGame {
  public:
    explicit WatchedGame(GameSettings settings = {}, Pace pace = Pace::Normal)
        : paced(host, pace), game(paced, settings), watch(game, host.screen()) {}

    // Plays until the game is over or next returns a negative key (the end of the keys),
    // or at most maxKeys keys; stops at the first problem the watch finds.
    GameResult play(std::uint32_t clock, const std::function<int(ScriptedHost&)>& next,
                    long maxKeys = 200000, bool check = true);

    WatchedHost host;
    bool keepLog = false;  // the host keeps its whole log
    PacedHost paced;       // the player's pace, between the game and its host
    Game game;
    GameWatch watch;
};

GameResult playWholeGame(const GameOptions& options);

}  // namespace crib::test
