#pragma once
// The rules of the game, as functions of values: no screen, no keys, no record. This folder
// holds the card and the pack, the rule sets, the count of a hand, the points of a card in
// the play, the computer's keep and its play, the expected value of a keep, and the
// settlement of a claim.
//
// This header: the card as a value.

#include <cstdint>
#include <span>
#include <string>

namespace crib {

// The suits, in the order of the pack as it is built before a shuffle.
enum class Suit : std::int8_t { Hearts = 1, Clubs = 2, Diamonds = 3, Spades = 4 };

struct Card {
    std::int8_t rank = 0;  // 1 (ace) to 13 (king); 0 for no card
    std::int8_t suit = 0;  // 1 to 4, a Suit
    bool operator==(const Card&) const = default;
};

inline constexpr int kJack = 11;

constexpr Card makeCard(int rank, Suit suit) {
    return {static_cast<std::int8_t>(rank), static_cast<std::int8_t>(suit)};
}

// What a card counts for fifteens and in the play: its rank, with jack, queen, king as 10.
constexpr int rankValue(int rank) { return rank > 10 ? 10 : rank; }
constexpr int cardValue(Card c) { return rankValue(c.rank); }

// How the game names a card: its rank "A", "2" ... "10", "J", "Q", "K", its suit's letter
// H, C, D or S, and both: "10H", "QS".
std::string rankName(int rank);
char suitLetter(int suit);
std::string cardName(Card c);

// The cards in order of rank, lowest first; cards of equal rank keep their order.
void sortByRank(std::span<Card> cards);

}  // namespace crib
