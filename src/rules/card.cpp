#include "rules/card.hpp"

#include <algorithm>

namespace crib {

void sortByRank(std::span<Card> cards) {
    std::stable_sort(cards.begin(), cards.end(), [](Card a, Card b) { return a.rank < b.rank; });
}

}  // namespace crib
