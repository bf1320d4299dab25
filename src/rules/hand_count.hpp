#pragma once
// The count of a hand or of the box: four cards with the turn-up, scoring fifteens, pairs,
// runs and knobs. No flush is ever scored; suits matter only for knobs.

#include <array>

#include "rules/card.hpp"

namespace crib {

// The points of five cards, kind by kind.
struct HandCount {
    int fifteenPoints = 0;  // 2 for every set of two or more cards whose values add to 15
    int pairPoints = 0;     // 2 for every two cards of one rank
    int runPoints = 0;      // every distinct set of cards that forms the longest run
    int knobPoints = 0;     // 1 for the jack of the turn-up's suit in the hand
    int total() const { return fifteenPoints + pairPoints + runPoints + knobPoints; }
    bool operator==(const HandCount&) const = default;
};

// Counts cards[0..3] (the hand or the box) with cards[4] (the turn-up). The order of the
// four hand cards does not matter.
HandCount countHand(const std::array<Card, 5>& cards);

// The four cards and the turn-up as the five cards of a count.
inline std::array<Card, 5> withTurnUp(const std::array<Card, 4>& four, Card turnUp) {
    return {four[0], four[1], four[2], four[3], turnUp};
}

}  // namespace crib
