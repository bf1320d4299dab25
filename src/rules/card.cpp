/*
 * Spells ranks and suits as text, cardName joining the two, and sorts cards in place by rank
 * alone.
 */
#include "rules/card.hpp"

#include <algorithm>

namespace crib {

std::string rankName(int rank) {
    switch (rank) {
        case 1:
            return "A";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            return std::to_string(rank);
    }
}

// Suits count from 1, hence the - 1: suit 3 gives D, and 0, no card, a space.
char suitLetter(int suit) { return suit >= 1 && suit <= 4 ? "HCDS"[suit - 1] : ' '; }

std::string cardName(Card c) { return rankName(c.rank) + suitLetter(c.suit); }

void sortByRank(std::span<Card> cards) {
    std::stable_sort(cards.begin(), cards.end(), [](Card a, Card b) { return a.rank < b.rank; });
}

}  // namespace crib
