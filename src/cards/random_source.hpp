#pragma once
// The random source of the shuffle: restarts from a whole-number seed and gives reals
// 0 <= x < 1. The 32-bit output of mt19937 divided by 2^32, so that every standard library
// gives the same sequence for the same seed.

#include <cstdint>
#include <random>

namespace crib {

class RandomSource {
public:
    void restart(std::uint32_t seed) { engine_.seed(seed); }
    double next() { return static_cast<double>(engine_()) / 4294967296.0; }

private:
    std::mt19937 engine_{0};
};

}  // namespace crib
