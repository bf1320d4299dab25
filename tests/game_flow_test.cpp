// Whole games on the scripted host, with a scripted user that answers every prompt, makes
// legal and illegal choices and claims right and wrong scores; the state is checked after
// every key.
#include <gtest/gtest.h>

#include "support/game_runner.hpp"

namespace crib {
namespace {

TEST(GameFlow, WholeGamesRunToGameOverWithTheStateConsistent) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const auto r = test::playWholeGame({.seed = seed, .wrongKeyRate = seed % 2 ? 0.08 : 0.0});
        EXPECT_TRUE(r.over) << "seed " << seed << ": " << r.problem;
        EXPECT_EQ(r.problem, "") << "seed " << seed;
    }
}

}  // namespace
}  // namespace crib
