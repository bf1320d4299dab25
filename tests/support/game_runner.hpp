#pragma once
// Plays whole games in-process: the scripted host with a scripted user, the state checked
// after every key. Used by the game-flow tests, the soak test and the game benchmark.

#include <cstdint>
#include <string>

namespace crib::test {

struct GameOptions {
    std::uint32_t seed = 0;
    double wrongKeyRate = 0.0;  // how often the user presses a key no prompt wants
    bool checkState = true;
    long maxKeys = 200000;      // a game that needs more keys than this is stuck
};

struct GameResult {
    bool over = false;          // the game ended with "GAME OVER "
    int winner = 0;
    int myScore = 0;
    int yourScore = 0;
    std::string problem;        // empty when nothing was wrong
    long keys = 0;
    long waitCounts = 0;        // every count waited
    long boardCounts = 0;       // of which in the board's peg steps and tones
    long bytesWritten = 0;
};

GameResult playWholeGame(const GameOptions& options);

}  // namespace crib::test
