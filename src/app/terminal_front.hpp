#pragma once
// The game at a real terminal: the terminal host, the player's pace over it, and the peg
// tones, silent until the first screen is out (no peg moves before it).

#include <memory>
#include <string>

#include "app/session.hpp"
#include "host/paced_host.hpp"
#include "screen/lines_view.hpp"

namespace crib {

std::unique_ptr<Front> makeTerminalFront(Pace pace);

// The game told in lines on standard input and output, its cards in those words.
MakeFront linesFront(CardWords words);

// Why the game's screen cannot be shown in the terminal on standard output (a terminal that
// cannot move the cursor, TERM unset or "dumb", where the lines play; or one smaller than the
// layout), said before anything is drawn; "" when it can.
std::string screenRefused();

}  // namespace crib
