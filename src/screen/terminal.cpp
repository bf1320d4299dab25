/*
 * Writes the game's screen output as terminal control strings and text. printAt stores the place
 * in the Game, has moveCursor send it, then writes the text with a line end; clearRows and
 * drawMessageFrame are built on it.
 */
#include "screen/terminal.hpp"

#include "game/game.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

void print(Game& g, std::string_view bytes) { g.host.write(bytes); }

void moveCursor(Game& g) {
    // Row 0 and column 1 both go out as byte 32: row 21, column 42 becomes bytes 53 and 73.
    const char seq[] = {cursorLead[0], cursorLead[1], static_cast<char>(g.cursorRow + 32),
                        static_cast<char>(g.cursorCol + 31)};
    g.host.write(std::string_view(seq, sizeof seq));
}

void printAt(Game& g, int row, int col, std::string_view text) {
    g.cursorRow = row;
    g.cursorCol = col;
    moveCursor(g);
    std::string line(text);
    line += lineEnd;
    print(g, line);
}

void clearRows(Game& g, int first, int last, int col, int count) {
    const std::string blanks(count, ' ');
    for (int row = first; row <= last; ++row) printAt(g, row, col, blanks);
}

void drawMessageFrame(Game& g) {
    const std::string line(70, glyph::frameLine);
    printAt(g, 20, 1, glyph::frameTopLeft + line + glyph::frameTopRight);
    printAt(g, 21, 1, glyph::frameSide + std::string(70, ' ') + glyph::frameSide);
    printAt(g, 22, 1, glyph::frameBottomLeft + line + glyph::frameBottomRight);
}

void initDisplay(Game& g) {
    buildCardPictures(g.pictures);
    std::string setup(terminalSetup);
    setup += lineEnd;
    print(g, setup);
}

}  // namespace crib
