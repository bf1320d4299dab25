// The card as a value and the sort by rank.

#include "rules/card.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "support/rules_cards.hpp"

namespace crib {
namespace {

using test::card;

// The rank must survive as dealt while the value stops at ten: a king keeps rank 13 but counts 10,
// and a nine counts 9.
TEST(Card, KeepsItsRankAndSuitAndCountsCourtCardsAsTen) {
    struct Case {
        int rank;
        Suit suit;
        int value;
    };
    const Case cases[] = {
        {1, Suit::Hearts, 1},  {9, Suit::Spades, 9},     {10, Suit::Diamonds, 10},
        {11, Suit::Clubs, 10}, {12, Suit::Diamonds, 10}, {13, Suit::Spades, 10},
    };
    for (const auto& c : cases) {
        const Card made = makeCard(c.rank, c.suit);
        EXPECT_EQ(made.rank, c.rank);
        // The card's suit is checked against the enum's number, so makeCard must not renumber it.
        EXPECT_EQ(made.suit, static_cast<int>(c.suit));
        EXPECT_EQ(cardValue(made), c.value) << c.rank;
    }
}

TEST(Card, SortByRankIsStableAndLooksAtTheRankOnly) {
    // Each tied pair has its own suit order, hearts before diamonds in the threes and clubs before
    // hearts in the fives, and both must come out as they went in.
    std::array<Card, 5> cards = {card("5C"), card("3H"), card("5H"), card("3D"), card("AS")};
    sortByRank(cards);
    const std::array<Card, 5> sorted = {card("AS"), card("3H"), card("3D"), card("5C"), card("5H")};
    EXPECT_EQ(cards, sorted);
}

TEST(SortByRank, IsStableAndComparesRanksOnly) {
    struct Case {
        std::size_t n;  // how many of the six to sort
        std::array<std::string_view, 6> hand, sorted;
    };
    const Case cases[] = {
        {6, {"10H", "2C", "10D", "AS", "KH", "2D"}, {"AS", "2C", "2D", "10H", "10D", "KH"}},
        {6, {"KS", "QD", "JC", "10H", "9S", "AD"}, {"AD", "9S", "10H", "JC", "QD", "KS"}},
        {6, {"5S", "5H", "5D", "5C", "3S", "3H"}, {"3S", "3H", "5S", "5H", "5D", "5C"}},
        // Four cards: the two after them are left alone.
        {4, {"9H", "3C", "9C", "3D", "AH", "2H"}, {"3C", "3D", "9H", "9C", "AH", "2H"}},
    };
    for (const auto& c : cases) {
        auto six = test::cards<6>(c.hand);
        // The span covers the first n cards and sorts them in place within the array.
        sortByRank(std::span<Card>(six.data(), c.n));
        // All six are compared, so with n at 4 the ace and two must stay last despite their low
        // ranks.
        EXPECT_EQ(six, test::cards<6>(c.sorted)) << c.hand[0];
    }
}

}  // namespace
}  // namespace crib
