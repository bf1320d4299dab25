// The count of five cards under the house rules and the standard rules: a table of hands,
// a literal count on random deals, and the distribution of every deal.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <ostream>
#include <random>
#include <string_view>

#include "rules/hand_count.hpp"
#include "support/rules_cards.hpp"

namespace crib {

namespace {

using test::cards;

struct FlushCase {
    const char* name;
    std::array<std::string_view, 5> cards;  // four hand cards, then the turn-up
    int house;                              // the total under the house rules
    int hand;                               // under the standard rules, as a hand
    int box;                                // under the standard rules, as the box
};

const FlushCase kFlushCases[] = {
    {"four of a suit in the hand", {"2H", "4H", "6H", "8H", "KS"}, 0, 4, 0},
    {"five of a suit with the turn-up", {"2H", "4H", "6H", "8H", "QH"}, 0, 5, 5},
    {"three of a suit with the turn-up's make no flush", {"2H", "4H", "6H", "8S", "QH"}, 0, 0, 0},
    {"the first card of another suit", {"2S", "4H", "6H", "8H", "QH"}, 0, 0, 0},
    {"the 29 hand", {"5H", "5C", "5S", "JD", "5D"}, 29, 29, 29},
    {"a flush with a run of four", {"3D", "4D", "5D", "6D", "9C"}, 8, 12, 8},
    {"a flush of five with a run of five", {"3D", "4D", "5D", "6D", "7D"}, 9, 14, 14},
    {"a flush of five with knobs", {"JH", "2H", "3H", "4H", "9H"}, 8, 13, 13},
    {"a turned-up jack of the hand's suit", {"2S", "4S", "6S", "8S", "JS"}, 0, 5, 5},
    {"a double run, three of a suit and the turn-up", {"7C", "8C", "9C", "9H", "AC"}, 10, 10, 10},
};

TEST(RulesCount, ScoresFlushesByTheRulesInForce) {
    for (const FlushCase& t : kFlushCases) {
        SCOPED_TRACE(t.name);
        const auto five = cards(t.cards);
        const HandCount house = countHand(five);
        const HandCount hand = countHand(five, flushRule(RuleSet::Standard, false));
        const HandCount box = countHand(five, flushRule(RuleSet::Standard, true));
        EXPECT_EQ(house.total(), t.house);
        EXPECT_EQ(hand.total(), t.hand);
        EXPECT_EQ(box.total(), t.box);
        EXPECT_EQ(house.flushPoints, 0);
        EXPECT_EQ(countHand(five, flushRule(RuleSet::House, false)), house);
        EXPECT_EQ(countHand(five, flushRule(RuleSet::House, true)), house);
        // A flush adds its own points and changes no other kind.
        EXPECT_EQ(hand.flushPoints, t.hand - t.house);
        EXPECT_EQ(box.flushPoints, t.box - t.house);
        for (const HandCount& c : {hand, box}) {
            EXPECT_EQ(c.fifteenPoints, house.fifteenPoints);
            EXPECT_EQ(c.pairPoints, house.pairPoints);
            EXPECT_EQ(c.runPoints, house.runPoints);
            EXPECT_EQ(c.knobPoints, house.knobPoints);
        }
    }
}

// The count done as the rules read, one kind at a time, with nothing clever.
HandCount literalCount(const std::array<Card, 5>& five, Flush flush) {
    HandCount c;
    for (int set = 1; set < 32; ++set) {
        int members = 0;
        int sum = 0;
        for (int i = 0; i < 5; ++i) {
            if ((set >> i) & 1) {
                ++members;
                sum += five[i].rank >= 10 ? 10 : five[i].rank;
            }
        }
        if (members >= 2 && sum == 15) c.fifteenPoints += 2;
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (five[i].rank == five[j].rank) c.pairPoints += 2;
    // Runs: every set of 5, else of 4, else of 3 cards of different ranks, the highest
    // rank of the set as far above the lowest as the set has cards past the first.
    for (int length = 5; length >= 3 && c.runPoints == 0; --length) {
        for (int set = 0; set < 32; ++set) {
            if (std::popcount(static_cast<unsigned>(set)) != length) continue;
            bool distinct = true;
            int low = 14;
            int high = 0;
            for (int i = 0; i < 5; ++i) {
                if (!((set >> i) & 1)) continue;
                low = std::min<int>(low, five[i].rank);
                high = std::max<int>(high, five[i].rank);
                for (int j = i + 1; j < 5; ++j)
                    if (((set >> j) & 1) && five[j].rank == five[i].rank) distinct = false;
            }
            if (distinct && high - low == length - 1) c.runPoints += length;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (five[i].rank == 11 && five[i].suit == five[4].suit) c.knobPoints = 1;
    int ofHandSuit = 0;
    for (int i = 0; i < 4; ++i) ofHandSuit += five[i].suit == five[0].suit;
    const bool turnUpToo = five[4].suit == five[0].suit;
    if (flush == Flush::Hand && ofHandSuit == 4) c.flushPoints = turnUpToo ? 5 : 4;
    if (flush == Flush::Box && ofHandSuit == 4 && turnUpToo) c.flushPoints = 5;
    return c;
}

TEST(RulesCount, AgreesWithTheLiteralCountOnRandomDeals) {
    const auto pack = test::fullPack();
    std::array<int, 52> order;
    for (int i = 0; i < 52; ++i) order[i] = i;
    std::mt19937 random(61);
    int flushes = 0;
    for (int n = 0; n < 300000; ++n) {
        for (int i = 0; i < 5; ++i) std::swap(order[i], order[i + random() % (52 - i)]);
        std::array<Card, 5> five;
        for (int i = 0; i < 5; ++i) five[i] = pack[order[i]];
        for (Flush flush : {Flush::Never, Flush::Hand, Flush::Box}) {
            const HandCount got = countHand(five, flush);
            ASSERT_EQ(got, literalCount(five, flush)) << "draw " << n;
            flushes += got.flushPoints != 0;
        }
    }
    EXPECT_GT(flushes, 1000);  // the draws held flushes of each kind to check
}

// The distribution of the count over every four-card hand with every turn-up, as published
// for the standard rules: how many of the 12,994,800 score 0, 1, ... 29.
TEST(RulesCount, EveryDealUnderTheStandardRulesScoresAsPublished) {
    constexpr std::array<long, 30> kPublished = {
        1009008, 99792, 2813796, 505008, 2855676, 697508, 1800268, 751324, 1137236, 361224,
        388740,  51680, 317340,  19656,  90100,   9168,   58248,   11196,  2708,    0,
        8068,    2496,  444,     356,    3680,    0,      0,       0,      76,      4};
    std::array<long, 30> histogram{};
    test::forEveryDeal([&](const std::array<Card, 5>& five) {
        const int total = countHand(five, Flush::Hand).total();
        if (total < 0 || total > 29) {
            ADD_FAILURE() << "a count of " << total;
            return false;
        }
        ++histogram[total];
        return true;
    });
    EXPECT_EQ(histogram, kPublished);
}

}  // namespace
}  // namespace crib
