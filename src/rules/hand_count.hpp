#pragma once
// The count of a hand or of the box: four cards with the turn-up, scoring fifteens, pairs,
// runs, flushes and knobs. Under the house rules no flush is ever scored and suits matter
// only for knobs.

#include <array>

#include "rules/card.hpp"
#include "rules/rule_set.hpp"

namespace crib {

// The points of five cards, kind by kind.
struct HandCount {
    int fifteenPoints = 0;  // 2 for every set of two or more cards whose values add to 15
    int pairPoints = 0;     // 2 for every two cards of one rank
    int runPoints = 0;      // every distinct set of cards that forms the longest run
    int knobPoints = 0;     // 1 for the jack of the turn-up's suit in the hand
    int flushPoints = 0;    // 4 or 5 for the cards of one suit, where the rules score them
    int total() const { return fifteenPoints + pairPoints + runPoints + flushPoints + knobPoints; }
    bool operator==(const HandCount&) const = default;
};

// Which flushes a count scores.
enum class Flush {
    Never,  // none at all (the house rules)
    Hand,   // four hand cards of one suit score 4, 5 when the turn-up is of their suit too
    Box,    // only all five cards of one suit score, 5
};

// The flushes the rules score in a hand, or in the box.
constexpr Flush flushRule(RuleSet rules, bool box) {
    if (rules == RuleSet::House) return Flush::Never;
    return box ? Flush::Box : Flush::Hand;
}

// Counts cards[0..3] (the hand or the box) with cards[4] (the turn-up), scoring the flushes
// `flush` names. The order of the four hand cards does not matter.
HandCount countHand(const std::array<Card, 5>& cards, Flush flush);

// The count with no flush: the house rules, for a hand or the box alike.
inline HandCount countHand(const std::array<Card, 5>& cards) {
    return countHand(cards, Flush::Never);
}

// The four cards and the turn-up as the five cards of a count.
inline std::array<Card, 5> withTurnUp(const std::array<Card, 4>& four, Card turnUp) {
    return {four[0], four[1], four[2], four[3], turnUp};
}

}  // namespace crib
