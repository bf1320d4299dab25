#pragma once

namespace crib {

struct Game;

// The user's turn in the play: a card chosen by letter and confirmed with RETURN, or a go
// with the space bar when no card fits.
void yourTurn(Game& g);

}  // namespace crib
