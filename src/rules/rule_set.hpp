#pragma once
// Which rules the game plays: its own house rules, or the standard rules of two-handed
// six-card cribbage where they differ.

namespace crib {

enum class RuleSet {
    House,     // the game as it has always played: no flush ever scores
    Standard,  // flushes score: four of a suit in the hand, five in the box
};

}  // namespace crib
