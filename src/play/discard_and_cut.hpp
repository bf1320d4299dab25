#pragma once

namespace crib {

struct Game;

// The user's two discards to the box, chosen by letter with a confirmation at every stage,
// the four kept cards fanned, the cut for the turn-up by the owner of the box, and two
// points for a jack turned up to the player who does not own the box.
void discardAndCut(Game& g);

// The key as a letter A to F (1 to 6), small letters taken as capitals; 0 for other keys.
int discardLetter(int key);

}  // namespace crib
