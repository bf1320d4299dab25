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

}  // namespace crib
