// The count of a hand or the box: the points of five cards kind by kind.

#include "rules/hand_count.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/rules_cards.hpp"

namespace crib {

namespace {

using test::card;

// The count done step by step as the rules read, with nothing clever: sort the five cards by
// rank, then look at every set of cards that could score. The game's own count is held to it.
HandCount literalCount(const std::array<Card, 5>& given) {
    std::array<Card, 5> s = given;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i < 4; ++i) {
            if (s[i].rank > s[i + 1].rank) {
                std::swap(s[i], s[i + 1]);
                swapped = true;
            }
        }
    }
    auto runs = [&](std::initializer_list<int> slots) {
        const int* p = slots.begin();
        for (std::size_t k = 1; k < slots.size(); ++k)
            if (s[p[k]].rank != s[p[k - 1]].rank + 1) return false;
        return true;
    };

    HandCount c;
    if (runs({0, 1, 2, 3, 4})) {
        c.runPoints = 5;
    } else {
        for (auto set : {std::initializer_list<int>{0, 1, 2, 3},
                         {0, 1, 2, 4},
                         {0, 1, 3, 4},
                         {0, 2, 3, 4},
                         {1, 2, 3, 4}})
            if (runs(set)) c.runPoints += 4;
        if (c.runPoints == 0) {
            for (auto set : {std::initializer_list<int>{0, 1, 2},
                             {0, 1, 3},
                             {0, 1, 4},
                             {0, 2, 3},
                             {0, 2, 4},
                             {0, 3, 4},
                             {1, 2, 3},
                             {1, 2, 4},
                             {1, 3, 4},
                             {2, 3, 4}})
                if (runs(set)) c.runPoints += 3;
        }
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (s[i].rank == s[j].rank) c.pairPoints += 2;
    for (int i = 0; i < 4; ++i)
        if (given[i].rank == 11 && given[i].suit == given[4].suit) c.knobPoints = 1;
    for (int set = 0; set < 32; ++set) {
        int members = 0, sum = 0;
        for (int i = 0; i < 5; ++i) {
            if (set & (1 << i)) {
                ++members;
                sum += rankValue(s[i].rank);
            }
        }
        if (members >= 2 && sum == 15) c.fifteenPoints += 2;
    }
    return c;
}

// Four hand cards, then the turn-up.
std::array<Card, 5> cardsOf(const std::array<const char*, 5>& texts) {
    std::array<Card, 5> cards;
    for (int i = 0; i < 5; ++i) cards[i] = card(texts[i]);
    return cards;
}

struct CountCase {
    const char* name;
    std::array<const char*, 5> cards;  // four hand cards, then the turn-up
    HandCount expected;                // fifteens, pairs, runs, knobs
    int total;
};

const CountCase kCases[] = {
    {"three fives, jack and the five of its suit",
     {"5H", "5C", "5D", "JS", "5S"},
     {16, 12, 0, 1},
     29},
    {"three fives, jack of another suit", {"5H", "5C", "5D", "JH", "5S"}, {16, 12, 0, 0}, 28},
    {"four fives and a turned-up jack", {"5H", "5C", "5D", "5S", "JH"}, {16, 12, 0, 0}, 28},
    {"ace to five", {"AH", "2C", "3D", "4S", "5H"}, {2, 0, 5, 0}, 7},
    {"five to ace, given downwards", {"5H", "4C", "3D", "2S", "AH"}, {2, 0, 5, 0}, 7},
    {"triple run of three", {"7H", "7C", "7D", "8S", "9H"}, {6, 6, 9, 0}, 21},
    {"double-double run", {"2H", "2C", "3D", "3S", "4H"}, {0, 4, 12, 0}, 16},
    {"double run of four", {"10H", "JC", "QD", "KS", "KH"}, {0, 2, 8, 0}, 10},
    {"no run through king and ace", {"QH", "KC", "AD", "2S", "3H"}, {4, 0, 3, 0}, 7},
    {"jack as the highest card scores knobs", {"2H", "3C", "4D", "JS", "6S"}, {4, 0, 3, 1}, 8},
    {"turned-up jack sorts first but scores nothing",
     {"QH", "KC", "QD", "KS", "JH"},
     {0, 4, 12, 0},
     16},
    // Sorted, the turned-up jack comes first and a king of its suit last: knobs looks at the
    // cards as they were given.
    {"turned-up jack with a king of its suit in the hand",
     {"QH", "KC", "QD", "KH", "JH"},
     {0, 4, 12, 0},
     16},
    {"hand jack of another suit than a turned-up jack",
     {"JC", "2D", "3S", "4H", "JH"},
     {4, 2, 3, 0},
     9},
    {"five of one suit: no flush", {"2H", "4H", "6H", "8H", "QH"}, {0, 0, 0, 0}, 0},
    {"four of one suit and a turn-up of another", {"AC", "3C", "9C", "KC", "7D"}, {0, 0, 0, 0}, 0},
    {"run of four with a stray card", {"3H", "4C", "5D", "6S", "9H"}, {4, 0, 4, 0}, 8},
    {"double run of three and fifteens", {"4H", "4C", "5D", "6S", "KH"}, {6, 2, 6, 0}, 14},
};

TEST(CountHand, ScoresEachKindOfTheTable) {
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.name);
        const auto cards = cardsOf(t.cards);
        const HandCount got = countHand(cards);
        EXPECT_EQ(got, t.expected);
        EXPECT_EQ(got.total(), t.total);
        EXPECT_EQ(literalCount(cards), t.expected) << "the reference count disagrees";
    }
}

// Every four-card hand with every turn-up: the game's count is the literal one, kind by
// kind. The totals also show the known gaps of the count.
TEST(CountHand, AgreesWithTheLiteralCountOnEveryDeal) {
    std::array<long, 30> histogram{};
    long deals = 0, mismatches = 0;
    test::forEveryDeal([&](const std::array<Card, 5>& cards) {
        const HandCount got = countHand(cards);
        if (!(got == literalCount(cards)) && ++mismatches <= 5) {
            ADD_FAILURE() << "hand " << test::textOf(cards[0]) << ' ' << test::textOf(cards[1])
                          << ' ' << test::textOf(cards[2]) << ' ' << test::textOf(cards[3])
                          << " turn-up " << test::textOf(cards[4]);
        }
        if (got.total() < 0 || got.total() > 29) {
            ADD_FAILURE() << "a count of " << got.total();
            return false;
        }
        ++histogram[got.total()];
        ++deals;
        return true;
    });
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(deals, 12994800);
    for (int never : {19, 25, 26, 27}) EXPECT_EQ(histogram[never], 0) << never;
    EXPECT_EQ(histogram[29], 4);  // the jack of each suit with its five turned up
    EXPECT_EQ(histogram[28], 76);
}

// The order of the four hand cards does not matter; which card is the turn-up does.
TEST(CountHand, AgreesWithTheLiteralCountInAnyOrder) {
    const std::array<Card, 52> ordered = test::fullPack();
    std::mt19937 random(20240611);
    std::array<int, 52> deck;
    for (int i = 0; i < 52; ++i) deck[i] = i;
    for (int n = 0; n < 1000000; ++n) {
        for (int i = 0; i < 5; ++i) std::swap(deck[i], deck[i + random() % (52 - i)]);
        std::array<Card, 5> cards;
        for (int i = 0; i < 5; ++i) cards[i] = ordered[deck[i]];
        ASSERT_EQ(countHand(cards), literalCount(cards)) << "draw " << n;
    }
}

}  // namespace
}  // namespace crib
