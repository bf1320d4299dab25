#pragma once
// The game at a real terminal: the terminal host, the player's pace over it, and the peg
// tones, silent until the first screen is out (no peg moves before it).

#include <memory>
#include <string>

#include "app/session.hpp"
#include "host/paced_host.hpp"

namespace crib {

std::unique_ptr<Front> makeTerminalFront(Pace pace);

// Why the game cannot be played in the terminal on standard output (it is smaller than the
// layout), said before anything is drawn; "" when it can.
std::string terminalTooSmall();

}  // namespace crib
