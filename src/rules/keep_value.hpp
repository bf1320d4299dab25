#pragma once
// The expected value of a keep: what the four kept cards and the box are worth on average
// over the cards the chooser cannot see, counted exactly.
//
// The chooser sees its own six cards; the other 46 are unseen and all equally likely. The
// hand is counted with every one of them as the turn-up. The box holds the two discards and
// two cards the other player sends; it is counted over every turn-up among the 46 and every
// pair of the 45 left, 46 x 990 equally likely cases.

#include <array>

#include "rules/card.hpp"
#include "rules/keep.hpp"
#include "rules/rule_set.hpp"

namespace crib {

inline constexpr int kUnseenCards = 46;                           // the hand's cases
inline constexpr int kPairsPerTurnUp = 45 * 44 / 2;               // 990
inline constexpr int kBoxCases = kUnseenCards * kPairsPerTurnUp;  // 45,540

// One keep's worth, as exact totals: an average is its total over its number of cases.
struct KeepValue {
    int handTotal = 0;   // the hand's points summed over the kUnseenCards turn-ups
    int boxTotal = 0;    // the box's points summed over the kBoxCases
    int valueTotal = 0;  // hand + box for the box's owner, hand - box for the other, over
                         // kBoxCases: handTotal * kPairsPerTurnUp +/- boxTotal
    double hand() const { return handTotal / static_cast<double>(kUnseenCards); }
    double box() const { return boxTotal / static_cast<double>(kBoxCases); }
    double value() const { return valueTotal / static_cast<double>(kBoxCases); }
    bool operator==(const KeepValue&) const = default;
};

struct KeepValues {
    std::array<KeepValue, kKeepPatterns.size()> keeps;  // in the order of kKeepPatterns
    int best = 0;  // the index of the keep of highest value, the first of equals
};

// Every keep of six cards, valued for a chooser who owns the box (selfBox) or does not, with
// the hand and the box counted under `rules`.
KeepValues keepValues(const std::array<Card, 6>& six, bool selfBox, RuleSet rules);

// The keep of highest value, with its cards in the order dealt: the choice of a player who
// never looks at the turn-up.
Keep chooseKeepByValue(const std::array<Card, 6>& six, bool selfBox, RuleSet rules);

}  // namespace crib
