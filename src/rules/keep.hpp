#pragma once
// The computer's keep: which four of its six cards it holds and which two go to the box.

#include <array>

#include "rules/card.hpp"
#include "rules/rule_set.hpp"

namespace crib {

// The fifteen ways of keeping four of six cards, as the positions (from 0) of the kept
// cards, in the order the computer weighs them.
inline constexpr std::array<std::array<int, 4>, 15> kKeepPatterns = {{
    {0, 1, 2, 3},
    {0, 1, 2, 4},
    {0, 1, 2, 5},
    {0, 1, 3, 4},
    {0, 1, 3, 5},
    {0, 1, 4, 5},
    {0, 2, 3, 4},
    {0, 2, 3, 5},
    {0, 2, 4, 5},
    {0, 3, 4, 5},
    {1, 2, 3, 4},
    {1, 2, 3, 5},
    {1, 2, 4, 5},
    {1, 3, 4, 5},
    {2, 3, 4, 5},
}};

struct Keep {
    std::array<Card, 4> kept;       // in the order dealt
    std::array<Card, 2> discarded;  // in the order dealt
};

// The keep of six cards by one of kKeepPatterns (its index): the four cards at the pattern's
// positions and the other two, each in the order dealt.
Keep keepOf(const std::array<Card, 6>& six, int pattern);

// The keep of six cards with the highest count together with the turn-up, as a hand under
// `rules`; among keeps of equal count the one that comes first in kKeepPatterns. The
// computer looks at the turn-up when it chooses, and at nothing else: not at the cards it
// sends to the box.
Keep chooseKeep(const std::array<Card, 6>& six, Card turnUp, RuleSet rules = RuleSet::House);

}  // namespace crib
