/*
 * Builds cards as short texts and reads rank and suit back out of them, so the text alone carries
 * both; the sort compares ranks through the same reader.
 */
#include "cards/card.hpp"

#include <string>
#include <utility>

#include "screen/number_text.hpp"

namespace crib {

CardToken makeToken(int rank, int suit) {
    return CardToken(numberText(rank) + static_cast<char>(64 + suit));
}

void sortCardsByRank(CardToken* cards, int n) {
    bool swapped;
    do {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (cardRank(cards[i]) > cardRank(cards[i + 1])) {
                std::swap(cards[i], cards[i + 1]);
                swapped = true;
            }
        }
    } while (swapped);
}

// Blanks are skipped and the first other non-digit ends the number: "12C" gives 1, then 1 * 10 + 2
// = 12. Text without digits gives 0.
int cardRank(const CardToken& card) {
    int rank = 0;
    for (char c : card.text()) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        rank = rank * 10 + (c - '0');
    }
    return rank;
}

int suitIndex(const CardToken& card) {
    const auto text = card.text();
    return text.empty() ? 0 : static_cast<unsigned char>(text.back()) - 64;
}

}  // namespace crib
