#pragma once

#include <span>

namespace crib {

struct Game;

// The computer's choice of card: the position (from 1) among its unplayed cards' ranks, in
// their order, or 0 when it cannot go. lastRank is the rank of the last card of the current
// sequence, 0 when the sequence is empty.
int chooseMyCard(std::span<const int> ranks, int playCount, int lastRank);

// The computer's turn in the play: a go with its message, or one card through pegCard.
void myTurn(Game& g);

}  // namespace crib
