/*
 * Looks up generated integer tables by rule set, situation and rank index, scaling entries to
 * points or odds as doubles.
 */
#include "rules/box_table.hpp"

#include <cstdint>

#include "rules/play_table.hpp"

namespace crib {

namespace {

// kBoxTable: [rules: house, standard][BoxThrow][rankPairIndex], in 1/1000 points.
// kKeepOdds: [rules][owns the box: no, yes][rankFourIndex], in 1/1,000,000.
#include "rules/box_table.inc"

}  // namespace

// Ranks must be 1 to 13, in either order: (5, 1) and (1, 5) both read index 4. The order of
// BoxThrow must match the table's.
double boxByPairs(RuleSet rules, BoxThrow kind, int a, int b) {
    return kBoxTable[rules == RuleSet::Standard ? 1 : 0][static_cast<int>(kind)]
                    [rankPairIndex(a, b)] /
           1000.0;
}

// Positive when the other's keep enriches the box, whoever owns it.
double boxShift(RuleSet rules, bool myBox, int a, int b) {
    return boxByPairs(rules, myBox ? BoxThrow::OwnersGiven : BoxThrow::OthersGiven, a, b) -
           boxByPairs(rules, BoxThrow::AnyTwo, a, b);
}

double keepOdds(RuleSet rules, bool ownsBox, const std::array<int, 4>& ranks) {
    return kKeepOdds[rules == RuleSet::Standard ? 1 : 0][ownsBox ? 1 : 0][rankFourIndex(ranks)] /
           1e6;
}

}  // namespace crib
