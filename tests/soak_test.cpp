// The soak: thousands of whole games, each with its own seed and a stream of keys that mixes
// good answers with every byte value, keys no prompt accepts, raw escape sequences and
// bursts of wrong keys, every game watched as it runs (tests/support/game_watch.hpp). Each
// game must end with "GAME OVER " or at the end of its keys, with nothing found wrong.
//
// CRIB_SOAK_GAMES sets the number of games (a longer run: see the README), CRIB_SOAK_SEED
// the first seed; a failing game is reported with its seed, and
// CRIB_SOAK_GAMES=1 CRIB_SOAK_SEED=<seed> plays it again alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/game_runner.hpp"

namespace crib {
namespace {

long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

test::ChaosMix mixFor(std::uint32_t seed) { return test::soakMix(seed); }

TEST(Soak, NothingTheKeyboardDoesBreaksTheGame) {
    const long games = fromEnvironment("CRIB_SOAK_GAMES", 2000);
    const auto first = static_cast<std::uint32_t>(fromEnvironment("CRIB_SOAK_SEED", 1));
    test::WatchTally tally;
    long over = 0;
    long keys = 0;
    for (long i = 0; i < games; ++i) {
        const auto seed = first + static_cast<std::uint32_t>(i);
        const auto r = test::playWholeGame(
            {.seed = seed, .maxKeys = 20000, .chaos = true, .mix = mixFor(seed)});
        ASSERT_EQ(r.problem, "") << "seed " << seed;
        ASSERT_TRUE(r.over || r.keysRanOut) << "seed " << seed;
        over += r.over ? 1 : 0;
        keys += r.keys;
        tally.add(r.tally);
    }
    std::printf(
        "soak: %ld games from seed %u, %ld over, %ld at the end of their keys, %.0f keys a game\n",
        games, first, over, games - over, static_cast<double>(keys) / games);
    for (int k = 0; k < test::WatchTally::kKinds; ++k)
        std::printf("  %-18s %8ld times %9ld points\n", test::WatchTally::name(k), tally.times[k],
                    tally.points[k]);
    // The keys must still let most games run to the end.
    EXPECT_GE(over * 10, games * 9);
    // Enough games see every way to score but the rarest.
    if (games >= 200) {
        for (int k = 0; k < test::WatchTally::kKinds; ++k) {
            if (k == test::WatchTally::PairsDozen || k == test::WatchTally::Flush) continue;
            EXPECT_GT(tally.times[k], 0) << test::WatchTally::name(k);
        }
    }
}

// A failing game is found again from its seed alone.
TEST(Soak, AGameReplaysFromItsSeed) {
    for (std::uint32_t seed : {3u, 7u}) {
        const test::GameOptions options{.seed = seed, .chaos = true, .mix = mixFor(seed)};
        const auto a = test::playWholeGame(options);
        const auto b = test::playWholeGame(options);
        EXPECT_EQ(a.keys, b.keys);
        EXPECT_EQ(a.bytesWritten, b.bytesWritten);
        EXPECT_EQ(a.myScore, b.myScore);
        EXPECT_EQ(a.yourScore, b.yourScore);
    }
}

}  // namespace
}  // namespace crib
