/*
 * Finds what four kept cards earn each side in the play by turning their ranks into a row number
 * of a ready-made table, so the numbering here must keep to the table's row order.
 */
#include "rules/play_table.hpp"

#include <algorithm>
#include <cstdint>

namespace crib {

namespace {

// [rules: house, standard][my box: no, yes][rankFourIndex][mine, other], in 1/1000 points.
#include "rules/play_table.inc"

// Sorted ranks, less one, are read as base-13 digits: 1,1,2,2 gives slot 14, which holds 13. Slots
// for unsorted ranks stay 0.
struct FourIndex {
    std::array<std::int16_t, 13 * 13 * 13 * 13> of{};
    FourIndex() {
        int n = 0;
        for (int a = 1; a <= 13; ++a)
            for (int b = a; b <= 13; ++b)
                for (int c = b; c <= 13; ++c)
                    for (int d = c; d <= 13; ++d)
                        of[static_cast<std::size_t>(((a - 1) * 13 + b - 1) * 169 + (c - 1) * 13 +
                                                    d - 1)] = static_cast<std::int16_t>(n++);
    }
};

}  // namespace

int rankFourIndex(std::array<int, 4> r) {
    static const FourIndex index;
    // Without the sort, an unsorted four would silently get row 0, that of four aces.
    std::sort(r.begin(), r.end());
    return index.of[static_cast<std::size_t>(((r[0] - 1) * 13 + r[1] - 1) * 169 + (r[2] - 1) * 13 +
                                             r[3] - 1)];
}

ExpectedPlay expectedPlay(RuleSet rules, bool selfBox, const std::array<Card, 4>& kept) {
    const int i = rankFourIndex({kept[0].rank, kept[1].rank, kept[2].rank, kept[3].rank});
    const auto& e = kPlayTable[rules == RuleSet::Standard ? 1 : 0][selfBox ? 1 : 0]
                              [static_cast<std::size_t>(i)];
    return {e[0] / 1000.0, e[1] / 1000.0};
}

}  // namespace crib
