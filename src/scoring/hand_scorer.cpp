#include "scoring/hand_scorer.hpp"

#include "game/game.hpp"

namespace crib {
// Stand-in until the scorer lands: every hand counts nothing.
void scoreHand(Game& g) { g.handScore = 0; }
}  // namespace crib
