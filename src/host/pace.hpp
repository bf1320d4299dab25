#pragma once
// The player's pace: how long every wait of the game lasts against the normal pace.

namespace crib {

enum class Pace { Slow, Normal, Fast };

// How long the waits of each pace last against the normal pace.
constexpr double paceFactor(Pace pace) {
    switch (pace) {
        case Pace::Slow:
            return 1.5;
        case Pace::Fast:
            return 0.35;
        case Pace::Normal:
            break;
    }
    return 1.0;
}

}  // namespace crib
