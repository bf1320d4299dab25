#pragma once
// How well the computer plays: the computer the game has always had, or a strong one.

namespace crib {

enum class Level {
    Normal,  // the game's own computer: its rule of play, its keep (with --fair, without a look
             // at the turn-up)
    Strong,  // sees only what a player at the table sees, keeps by the value of the keep and
             // of the play to come, plays each card for the best margin and, near the end of the
             // game, for its chance of winning
};

// Which strong computer plays a game at the strong level. A game keeps the one it began with,
// so that a game begun before the stronger one came plays on as it began.
enum class StrongEngine {
    First,     // keeps and plays by the points, the other's cards any it could hold
    Stronger,  // reads the other's hand from its keep and its plays, weighs a keep's play
               // against the fours a good player keeps, plays to win from further off the end
};

// The strong computer of a game begun now.
inline constexpr StrongEngine kNewStrongEngine = StrongEngine::Stronger;

}  // namespace crib
