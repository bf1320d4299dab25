#pragma once
// The play to 31: what a card scores as it is played, whether a player can go, and the
// computer's choice of card.

#include <span>

#include "rules/card.hpp"
#include "rules/rule_set.hpp"

namespace crib {

inline constexpr int kPlayLimit = 31;

// What a card scores in the play, given the ranks of the current sequence before it (in
// the order played) and the count before it. A run under the house rules is the latest cards
// in the order played, each one rank above (or each one below) the one before; under the
// standard rules it is the latest three or more cards in any order: the longest tail of the
// sequence, the card included, whose ranks are all different and follow on without a gap.
struct PegPoints {
    bool fifteen = false;
    bool thirtyOne = false;
    int run = 0;    // the length of the run it completes, 0 for none
    int pairs = 0;  // 2, 6 or 12 for a pair, pairs royal and double pairs royal
    int total() const { return (fifteen ? 2 : 0) + (thirtyOne ? 2 : 0) + run + pairs; }
};
PegPoints pegPoints(std::span<const int> sequenceRanks, int rank, int playCount,
                    RuleSet rules = RuleSet::House);

// True when one of the cards fits: the count plus its value is at most 31.
bool anyFits(std::span<const Card> cards, int playCount);

// The computer's choice of card: the position (from 1) among its unplayed cards' ranks, in
// their order, or 0 when it cannot go. lastRank is the rank of the last card of the current
// sequence, 0 when the sequence is empty.
int chooseMyCard(std::span<const int> ranks, int playCount, int lastRank);
// The same choice from the cards themselves (at most four) and the sequence so far.
int chooseMyCard(std::span<const Card> cards, int playCount, std::span<const Card> sequence);

}  // namespace crib
