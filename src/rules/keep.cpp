/*
 * Scores each pattern of kKeepPatterns with the turn-up, then has keepOf split the six cards by
 * the winning index.
 */
#include "rules/keep.hpp"

#include "rules/hand_count.hpp"

namespace crib {

Keep keepOf(const std::array<Card, 6>& six, int pattern) {
    const std::array<int, 4>& kept = kKeepPatterns[static_cast<std::size_t>(pattern)];
    Keep keep{};
    int k = 0;
    int d = 0;
    for (int i = 0; i < 6; ++i) {
        // Pattern positions ascend, so one pass is enough; k < 4 comes first because kept[4] is
        // out of range. With {0, 2, 3, 5}, cards 1 and 4 are discarded.
        if (k < 4 && kept[k] == i) {
            keep.kept[k++] = six[i];
        } else {
            keep.discarded[d++] = six[i];
        }
    }
    return keep;
}

Keep chooseKeep(const std::array<Card, 6>& six, Card turnUp, RuleSet rules) {
    const Flush flush = flushRule(rules, false);
    int best = -1;
    int chosen = 0;
    for (int p = 0; p < static_cast<int>(kKeepPatterns.size()); ++p) {
        const auto& pattern = kKeepPatterns[static_cast<std::size_t>(p)];
        const int points =
            countHand({six[pattern[0]], six[pattern[1]], six[pattern[2]], six[pattern[3]], turnUp},
                      flush)
                .total();
        // Strictly greater, so a later pattern of equal count never displaces an earlier one.
        if (points > best) {
            best = points;
            chosen = p;
        }
    }
    return keepOf(six, chosen);
}

}  // namespace crib
