#include <string>

#include "game/game.hpp"
#include "game/message.hpp"
#include "screen/board.hpp"
#include "screen/terminal.hpp"

namespace crib {

void runGame(Game& g) {
    initDisplay(g);
    std::string clear(clearScreen);
    clear += lineEnd;
    print(g, clear);
    drawHeadings(g);
    drawMessageFrame(g);
    setUpBoard(g);
    g.boxOwner = 1;
    g.host.readKey();
}

}  // namespace crib
