#pragma once

#include <string_view>

namespace crib {

struct Game;

// The seed of the shuffle: the seconds of a time of day "HH:MM:SS", times 100.
int seedFromTime(std::string_view timeOfDay);
// Rebuilds the deck in workCards and mixes it into pack(1..52), seeded from the clock.
void shuffle(Game& g);

}  // namespace crib
