#pragma once
// The message line inside the frame (row 21, columns 3 to 71), its pauses, and the play
// count at the top right.

namespace crib {

struct Game;

// Refreshes the score line, writes messageText on the message line, pauses by pauseLength,
// and redraws the play count once the play has begun.
void showMessage(Game& g);
void showPlayCount(Game& g);
// The counts of one message pause: pauseLength x 2.5, to the nearest whole number.
long pauseCount(int pauseLength);

}  // namespace crib
