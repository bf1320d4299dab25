#pragma once
// The shuffle: the pack built in order and mixed by a random source restarted from a seed.

#include <array>
#include <cstdint>
#include <random>

#include "rules/card.hpp"

namespace crib {

using Pack = std::array<Card, 52>;

// The random source of the shuffle: restarts from a whole-number seed and gives reals
// 0 <= x < 1. The 32-bit output of mt19937 divided by 2^32, so that every standard library
// gives the same sequence for the same seed.
class RandomSource {
  public:
    explicit RandomSource(std::uint32_t seed) : engine_(seed) {}
    double next() { return static_cast<double>(engine_()) / 4294967296.0; }

  private:
    std::mt19937 engine_;
};

// The pack mixed from a seed: the 52 cards laid out suit by suit (hearts, clubs, diamonds,
// spades), ace to king, then drawn one at a time from a random place, drawing again when the
// place is already empty. The same seed always gives the same pack.
Pack shuffledPack(std::uint32_t seed);

}  // namespace crib
