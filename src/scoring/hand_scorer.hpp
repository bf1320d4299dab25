#pragma once

namespace crib {
struct Game;
void scoreHand(Game& g);
}  // namespace crib
