#pragma once
// What a keep of four is worth in the play that follows, for both players: the points each
// makes on average, the other's four drawn from the rest of the pack, both playing their best
// with every card face up. Made once for every four ranks by build/play-table
// (bench/play_table.cpp), kept in src/rules/play_table.inc.

#include <array>

#include "rules/card.hpp"
#include "rules/rule_set.hpp"

namespace crib {

struct ExpectedPlay {
    double self = 0;   // the points of the player who keeps the four
    double other = 0;  // the other player's
};

// The four ranks as one of the 1,820 sets of four ranks (at most four of one rank, which any
// set of four is), lowest first, in the order the table lists them.
inline constexpr int kRankFours = 1820;
int rankFourIndex(std::array<int, 4> ranks);

ExpectedPlay expectedPlay(RuleSet rules, bool selfBox, const std::array<Card, 4>& kept);

}  // namespace crib
