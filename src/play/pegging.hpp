#pragma once
// The play to 31: what one card scores, the rule for the go, and pegCard, through which
// every card of the play passes.

#include <span>

#include "cards/card.hpp"

namespace crib {

struct Game;

// What a card scores in the play, given the ranks of the current sequence before it (in
// the order played) and the count before it.
struct PegPoints {
    bool fifteen = false;
    bool thirtyOne = false;
    int run = 0;   // the length of the run it completes, 0 for none
    int pairs = 0; // 2, 6 or 12 for a pair, pairs royal and double pairs royal
    int total() const { return (fifteen ? 2 : 0) + (thirtyOne ? 2 : 0) + run + pairs; }
};
PegPoints pegPoints(std::span<const int> sequenceRanks, int rank, int playCount);

// True when one of the player's unplayed cards fits: the count plus its value is at most 31.
bool canPlay(const Game& g, int player);
// Scores the card just played by playTurn, records it, adds it to the count, passes the turn.
void pegCard(Game& g, const CardToken& card, int value);

}  // namespace crib
