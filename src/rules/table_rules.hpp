#pragma once
// The rules of the table that differ between the house rules and the standard rules: who has
// the first box, who cuts for the turn-up and who scores for a jack turned up. Each is a pure
// function of the rules in force and the owner of the box.

#include <optional>

#include "rules/player.hpp"
#include "rules/rule_set.hpp"

namespace crib {

// A jack turned up: 2 points (his heels under the standard rules).
inline constexpr int kTurnedJackPoints = 2;

// Under the standard rules the players cut for the first box; under the house rules the
// computer always has it.
constexpr bool cutForFirstBox(RuleSet rules) { return rules == RuleSet::Standard; }
inline constexpr Player kHouseFirstBox = Player::Computer;

// The cut for the first box: the lower rank has it (ace low); equal ranks cut again.
constexpr std::optional<Player> lowerCut(int yourRank, int myRank) {
    if (yourRank == myRank) return std::nullopt;
    return yourRank < myRank ? Player::User : Player::Computer;
}

// Who cuts the pack for the turn-up: the owner of the box under the house rules, the other
// player under the standard rules.
constexpr Player turnUpCutter(RuleSet rules, Player boxOwner) {
    return rules == RuleSet::Standard ? other(boxOwner) : boxOwner;
}

// Who scores for a jack turned up: the player who does not own the box under the house rules,
// the owner of the box (his heels) under the standard rules.
constexpr Player turnedJackScorer(RuleSet rules, Player boxOwner) {
    return rules == RuleSet::Standard ? boxOwner : other(boxOwner);
}

}  // namespace crib
