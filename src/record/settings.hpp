#pragma once
// The terms of a game, fixed when it starts: the rules, the score that wins, how the computer
// keeps its cards, and whether the player asked for hints.

#include "rules/level.hpp"
#include "rules/rule_set.hpp"

namespace crib {

// What a game is played to, by which rules, and what the player asked of it. The defaults are
// the game as it has always played.
struct GameSettings {
    RuleSet rules = RuleSet::House;
    // The score that wins: 121, the first hole past the second lap, or 61 for the short game,
    // one lap of the board.
    int winningScore = 121;
    // The computer keeps the four cards of best value without a look at the turn-up.
    bool fairKeep = false;
    // The '?' key at the discards and in the play tells the best keep and a card to play.
    bool hints = false;
    // How well the computer plays, and at the strong level which strong computer: a game's
    // journal names the stronger one; one that names none was begun with the first.
    Level level = Level::Normal;
    StrongEngine strongEngine = StrongEngine::First;

    bool standard() const { return rules == RuleSet::Standard; }
};

inline constexpr int kLongGame = 121;
inline constexpr int kShortGame = 61;

}  // namespace crib
