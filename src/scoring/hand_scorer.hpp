#pragma once
// The count of a hand or of the box: four cards with the turn-up, scoring fifteens, pairs,
// runs and knobs. No flush is ever scored; suits matter only for knobs.

#include <array>

#include "cards/card.hpp"

namespace crib {

struct Game;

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
// four hand cards does not matter. Pure: it reads nothing but its argument.
HandCount countHand(const std::array<Card, 5>& cards);

// Counts workCards slots 1..4 with the turn-up in slot 5, leaves the five slots sorted by
// rank and the total in handScore. With messageText exactly "AUTO" that is all (the
// computer weighing its discards); otherwise each kind of score is announced with the
// running total, then the total, and the call waits for the space bar.
void scoreHand(Game& g);

}  // namespace crib
