#include "rules/keep.hpp"

#include "rules/hand_count.hpp"

namespace crib {

Keep chooseKeep(const std::array<Card, 6>& six, Card turnUp) {
    int best = -1;
    const std::array<int, 4>* chosen = nullptr;
    for (const auto& pattern : kKeepPatterns) {
        const int points =
            countHand({six[pattern[0]], six[pattern[1]], six[pattern[2]], six[pattern[3]], turnUp})
                .total();
        if (points > best) {
            best = points;
            chosen = &pattern;
        }
    }
    Keep keep{};
    int k = 0;
    int d = 0;
    for (int i = 0; i < 6; ++i) {
        if (k < 4 && (*chosen)[k] == i) {
            keep.kept[k++] = six[i];
        } else {
            keep.discarded[d++] = six[i];
        }
    }
    return keep;
}

}  // namespace crib
