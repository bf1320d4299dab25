// Whole games in-process on the scripted host, the waits recorded and not slept: games per
// second, and the real time a game would take at the normal pace (2250 counts a second),
// split between the board's peg steps and tones and the rest (the message pauses and the
// scorer's wait). Prints one line of JSON.
//   build/game-bench [games=2000] [soak|slow|fast]
// With "soak", the games are the soak test's: chaotic keys, every game watched; with "slow" or
// "fast", plain games at that pace.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/game_runner.hpp"

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 2000;
    const char* mode = argc > 2 ? argv[2] : "plain";
    const bool soak = std::strcmp(mode, "soak") == 0;
    const crib::Pace pace = std::strcmp(mode, "slow") == 0   ? crib::Pace::Slow
                            : std::strcmp(mode, "fast") == 0 ? crib::Pace::Fast
                                                             : crib::Pace::Normal;
    constexpr double kCountsPerSecond = 2250.0;
    long waits = 0, board = 0, keys = 0, bytes = 0, finished = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < games; ++i) {
        const auto r = crib::test::playWholeGame({.seed = static_cast<std::uint32_t>(i),
                                                  .checkState = soak,
                                                  .maxKeys = soak ? 20000 : 200000,
                                                  .chaos = soak,
                                                  .pace = pace});
        waits += r.waitCounts;
        board += r.boardCounts;
        keys += r.keys;
        bytes += r.bytesWritten;
        finished += r.over ? 1 : 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "{\"mode\":\"%s\",\"games\":%d,\"finished\":%ld,\"seconds\":%.3f,\"games_per_second\":%.1f,"
        "\"paced_seconds_per_game\":%.1f,\"board_seconds_per_game\":%.1f,"
        "\"message_seconds_per_game\":%.1f,\"keys_per_game\":%.1f,\"bytes_per_game\":%.0f}\n",
        mode, games, finished, seconds, games / seconds, waits / kCountsPerSecond / games,
        board / kCountsPerSecond / games, (waits - board) / kCountsPerSecond / games,
        static_cast<double>(keys) / games, static_cast<double>(bytes) / games);
}
