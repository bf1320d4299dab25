/*
 * Pads the message and the play count to fixed widths before printing, so a shorter text wipes out
 * the longer one it replaces.
 */
#include "game/message.hpp"

#include <string>

#include "game/game.hpp"
#include "screen/board.hpp"
#include "screen/number_text.hpp"
#include "screen/terminal.hpp"

namespace crib {

// Halves round up in integer arithmetic: 3 gives 16 / 2 = 8, and 900 gives 2250.
long pauseCount(int pauseLength) { return (static_cast<long>(pauseLength) * 5 + 1) / 2; }

void showMessage(Game& g) {
    refreshScoreLine(g);
    std::string line = g.messageText;
    const int fill = 69 - static_cast<int>(line.size());
    if (fill > 0) line.append(fill, ' ');
    printAt(g, 21, 3, line);
    const long counts = pauseCount(g.pauseLength);
    // A pauseLength of 0 gives 0 counts, so the host is not called.
    if (counts >= 1) g.host.wait(counts);
    if (g.playTurn != 0) showPlayCount(g);
}

void showPlayCount(Game& g) {
    std::string field(reverseOn);
    field += emphasisOn;
    const int fill = 3 - static_cast<int>(numberText(g.playCount).size());
    if (fill > 0) field.append(fill, ' ');
    field += numberItem(g.playCount);
    field += emphasisOff;
    field += reverseOff;
    printAt(g, 0, 75, field);
}

}  // namespace crib
