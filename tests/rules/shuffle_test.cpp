// The pack mixed from a seed: the random source and the shuffle it draws.

#include "rules/shuffle.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/rules_cards.hpp"

namespace crib {
namespace {

// The random source is mt19937 on every standard library: the standard fixes its 10000th
// output from the default seed.
TEST(Shuffle, TheRandomSourceGivesTheSameRealsOnEveryLibrary) {
    RandomSource source(5489);
    double x = 0;
    for (int i = 0; i < 10000; ++i) {
        x = source.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    EXPECT_EQ(x, 4123659995.0 / 4294967296.0);
}

TEST(Shuffle, ThePackFollowsTheDrawsOfTheSeededSource) {
    // Worked out by hand from the generator's published algorithm for seed 1700, the clock's
    // seconds 17: every draw that hits a card already taken is spent and drawn again.
    const std::vector<std::string> top13 = {"6D", "JS", "3H", "7S", "10C", "KS", "8D",
                                            "7D", "8C", "7C", "JD", "6S",  "AD"};
    const Pack pack = shuffledPack(1700);
    std::vector<std::string> top;
    for (int i = 0; i < 13; ++i) top.push_back(test::textOf(pack[i]));
    EXPECT_EQ(top, top13);
}

TEST(Shuffle, EveryCardOnceInThePack) {
    for (std::uint32_t seed : {0u, 100u, 1700u, 5900u, 12345u, 4294967295u}) {
        const Pack pack = shuffledPack(seed);
        std::set<std::pair<int, int>> cards;
        for (Card c : pack) {
            EXPECT_TRUE(c.rank >= 1 && c.rank <= 13) << seed << " " << int{c.rank};
            EXPECT_TRUE(c.suit >= 1 && c.suit <= 4) << seed << " " << int{c.suit};
            cards.insert({c.rank, c.suit});
        }
        EXPECT_EQ(cards.size(), 52u) << seed;
    }
    EXPECT_NE(shuffledPack(0), shuffledPack(100));
}

}  // namespace
}  // namespace crib
