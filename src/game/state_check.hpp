#pragma once
// A consistency check of the game, for tests to call after every step: what is wrong with
// the state, or nothing.

#include <string>

namespace crib {

struct Game;

// The empty text when the state is consistent; otherwise what is wrong.
std::string stateProblem(const Game& g);
// The same during the play, which also holds the cards of the hand to account: the thirteen
// cards dealt are the hands, the box and the turn-up, and each player's unplayed cards are
// among the four that player kept.
std::string playProblem(const Game& g);

}  // namespace crib
