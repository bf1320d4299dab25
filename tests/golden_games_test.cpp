// The same game, byte for byte: a corpus of whole games, each kept as the digest of its
// complete host log (every byte written, every wait, tone byte and key read, in order). The
// keys come from the soak's keyboard (good answers mixed with every kind of wrong key and
// wild claims) and from the scripted user with wrong keys, so every prompt, refusal and way
// to score is in it. A change that only reshapes the code must leave every digest as it is.
//
// To write the corpus again after a deliberate change of behaviour:
//   CRIB_GOLDEN_OUT=tests/golden/games.inc ./build/crib_tests --gtest_filter='Golden*'
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/game_runner.hpp"

namespace crib {
namespace {

struct GoldenGame {
    std::uint32_t seed;
    bool chaos;
    std::uint64_t digest;
    long keys;
};

constexpr GoldenGame kCorpus[] = {
#include "golden/games.inc"
};

test::GameResult playGolden(std::uint32_t seed, bool chaos) {
    if (chaos)
        return test::playWholeGame({.seed = seed,
                                    .checkState = false,
                                    .maxKeys = 20000,
                                    .chaos = true,
                                    .mix = test::soakMix(seed),
                                    .digest = true});
    return test::playWholeGame(
        {.seed = seed, .wrongKeyRate = seed % 2 ? 0.08 : 0.0, .checkState = false, .digest = true});
}

TEST(Golden, EveryGameOfTheCorpusIsPlayedByteForByte) {
    if (const char* out = std::getenv("CRIB_GOLDEN_OUT")) {
        std::FILE* f = std::fopen(out, "w");
        ASSERT_NE(f, nullptr) << out;
        std::fputs(
            "// seed, chaos keys, digest of the host log, keys read: see golden_games_test.cpp\n",
            f);
        auto put = [&](std::uint32_t seed, bool chaos) {
            const auto r = playGolden(seed, chaos);
            ASSERT_TRUE(r.over || r.keysRanOut) << seed;
            std::fprintf(f, "{%u, %s, 0x%016" PRIx64 "ull, %ld},\n", seed, chaos ? "true" : "false",
                         r.logDigest, r.keys);
        };
        for (std::uint32_t seed = 1; seed <= 500; ++seed) put(seed, true);
        for (std::uint32_t seed = 1001; seed <= 1100; ++seed) put(seed, false);
        std::fclose(f);
        GTEST_SKIP() << "corpus written to " << out;
    }
    ASSERT_GE(std::size(kCorpus), 600u);
    int differ = 0;
    for (const GoldenGame& game : kCorpus) {
        const auto r = playGolden(game.seed, game.chaos);
        if (r.logDigest != game.digest || r.keys != game.keys) {
            ++differ;
            ADD_FAILURE() << "game " << game.seed << (game.chaos ? " (soak keys)" : "")
                          << " played differently: " << r.keys << " keys for " << game.keys;
            if (differ >= 10) return;
        }
    }
}

}  // namespace
}  // namespace crib
