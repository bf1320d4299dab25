#pragma once

namespace crib {

struct Game;

// Deals six cards each from the top of the pack, the computer first, fixes the turn-up,
// shows the user's six cards, and lets the computer keep its best four.
void deal(Game& g);

}  // namespace crib
