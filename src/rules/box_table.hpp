#pragma once
// What the box is worth by the ranks of the two cards a player puts in it, when the other
// player's two are the two its keep sends there and not any two cards: the non-dealer keeps
// its fives and its pairs out of the dealer's box, the dealer throws good cards into its own.
// Made by build/box-table (bench/box_table.cpp), kept in src/rules/box_table.inc.

#include <array>

#include "rules/rule_set.hpp"

namespace crib {

// The 91 pairs of ranks, a <= b, in the order (1,1), (1,2) ... (1,13), (2,2) ... (13,13).
inline constexpr int kRankPairs = 91;
constexpr int rankPairIndex(int a, int b) {
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    // The pairs before (a, a): 13 + 12 + ... for the ranks below a.
    return (a - 1) * 13 - (a - 1) * (a - 2) / 2 + (b - a);
}

enum class BoxThrow {
    AnyTwo,       // the other's two are any two cards of the pack
    OwnersGiven,  // the pair is the box owner's; the other's two by its keep
    OthersGiven,  // the pair is the other's; the owner's two by its keep
};

// The box's average count, fifteens, pairs, runs and knobs, with the pair of ranks a and b in it.
double boxByPairs(RuleSet rules, BoxThrow kind, int a, int b);

// What the other's keep changes in the box against any two cards: the owner's box value of the
// pair (myBox) or the other's, less the plain one.
double boxShift(RuleSet rules, bool myBox, int a, int b);

// The chance that a good player keeps four cards of these ranks when they are four of the six
// it was dealt, over the two others it may have had: how much more likely the other's hand is
// one it would have kept. With the box (ownsBox) or without it.
double keepOdds(RuleSet rules, bool ownsBox, const std::array<int, 4>& ranks);

}  // namespace crib
