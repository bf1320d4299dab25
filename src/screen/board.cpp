#include "screen/board.hpp"

#include <string>

#include "game/game.hpp"
#include "screen/number_text.hpp"
#include "screen/terminal.hpp"

namespace crib {

namespace {

constexpr std::array<int, 30> kHoleColumns = {5,  7,  9,  11, 13, 16, 18, 20, 22, 24,
                                              27, 29, 31, 33, 35, 38, 40, 42, 44, 46,
                                              49, 51, 53, 55, 57, 60, 62, 64, 66, 68};

void drawHoleRow(Game& g) {
    std::string row;
    for (int k = 1; k <= 30; ++k) {
        row += glyph::hole;
        row += ' ';
        if (k % 5 == 0) row += ' ';
    }
    row += lineEnd;
    print(g, row);
}

void putAtHole(Game& g, int player, int hole, std::string_view text) {
    printAt(g, holeRow(player, hole), holeCol(g.board, hole), text);
}

std::string frontPeg(int player) {
    std::string s(emphasisOn);
    s += glyph::peg(player);
    s += emphasisOff;
    return s;
}

// One step of the front peg: the peg shows at the hole while its tones sound.
void stepPeg(Game& g, int player, int hole) {
    putAtHole(g, player, hole, std::string(1, glyph::peg(player)));
    pegSound(g, player);
    g.host.wait(kPegStepWait);
    putAtHole(g, player, hole, std::string(1, glyph::hole));
}

void stepThrough(Game& g, int player, int from, int to) {
    for (int hole = from; hole <= to; ++hole) stepPeg(g, player, hole);
}

[[noreturn]] void gameOver(Game& g, int player, int old) {
    Board& b = g.board;
    if (b.backHole[player] != 0)
        putAtHole(g, player, b.backHole[player], std::string(1, glyph::hole));
    stepThrough(g, player, old + 1, 60);
    putAtHole(g, player, 60, std::string(1, glyph::hole));
    printAt(g, 4, 4, frontPeg(player));
    pegSound(g, player);
    printAt(g, 15, 2, "GAME OVER ");
    throw GameOver{player};
}

}  // namespace

int holeRow(int player, int hole) {
    const bool outer = hole <= 30;
    if (player == 1) return outer ? 2 : 3;
    return outer ? 6 : 5;
}

int holeCol(const Board& board, int hole) { return board.holeColumn[hole] + 1; }

void drawHeadings(Game& g) {
    const std::string edge(73, glyph::horizontal);
    printAt(g, 1, 1, glyph::topLeft + edge + glyph::topRight);
    std::string heading(reverseOn);
    heading += headingText;
    heading += reverseOff;
    printAt(g, 0, 1, heading);
    g.cursorRow = 2;
    g.cursorCol = 1;
    moveCursor(g);
    std::string side = glyph::vertical + std::string(73, ' ') + glyph::vertical;
    side += lineEnd;
    for (int i = 0; i < 5; ++i) print(g, side);
    std::string bottom = glyph::bottomLeft + edge + glyph::bottomRight;
    bottom += lineEnd;
    print(g, bottom);
    for (int row : {2, 3, 5, 6}) {
        g.cursorRow = row;
        g.cursorCol = 6;
        moveCursor(g);
        drawHoleRow(g);
    }
    printAt(g, 4, 4, std::string(1, glyph::hole));
    printAt(g, 4, 71, std::string(1, glyph::hole));
}

void setUpBoard(Game& g) {
    Board& b = g.board;
    for (int k = 1; k <= 30; ++k) {
        b.holeColumn[k] = kHoleColumns[k - 1];
        b.holeColumn[61 - k] = kHoleColumns[k - 1];
    }
    b.frontHole = {};
    b.backHole = {};
    b.lapDone = {};
    b.shownMyScore = 0;
    b.shownYourScore = 0;
}

void refreshScoreLine(Game& g) {
    g.cursorRow = 0;
    g.cursorCol = 10;
    moveCursor(g);
    std::string first(emphasisOn);
    first += reverseOn;
    first += rightAligned(g.myScore, 4);
    print(g, first);
    printAt(g, 0, 25, rightAligned(g.yourScore, 4));
    printAt(g, 0, 35, g.boxOwner == 2 ? "YOURS" : "MINE ");
    std::string last = rightAligned(g.cardsLeft[1], 4);
    last += reverseOff;
    last += emphasisOff;
    printAt(g, 0, 60, last);
    movePegs(g);
}

void movePegs(Game& g) {
    Board& b = g.board;
    if (g.myScore == b.shownMyScore && g.yourScore == b.shownYourScore) return;
    const int player = g.myScore != b.shownMyScore ? 1 : 2;
    const int gain = player == 1 ? g.myScore - b.shownMyScore : g.yourScore - b.shownYourScore;
    const int old = b.frontHole[player];
    int target = old + gain;
    // A gain that passes hole 60 after the first lap goes out. So does one large enough to
    // go round twice: the peg never looks for a hole past 60.
    if (target > 60 && (b.lapDone[player] == 1 || target > 120)) gameOver(g, player, old);
    if (b.backHole[player] != 0)
        putAtHole(g, player, b.backHole[player], std::string(1, glyph::hole));
    int from = old + 1;
    if (target > 60) {
        stepThrough(g, player, from, 60);
        b.lapDone[player] = 1;
        target -= 60;
        from = 1;
    }
    stepThrough(g, player, from, target);
    putAtHole(g, player, target, frontPeg(player));
    if (old != 0) putAtHole(g, player, old, std::string(1, glyph::peg(player)));
    b.backHole[player] = old;
    b.frontHole[player] = target;
    b.shownMyScore = g.myScore;
    b.shownYourScore = g.yourScore;
}

void pegSound(Game& g, int player) {
    const int first = player == 1 ? 148 : 175;
    const int last = player == 1 ? 159 : 191;
    for (int value = first; value <= last; ++value) {
        g.host.sendPort(kTonePort, value);
        g.host.wait(kToneWait);
    }
}

}  // namespace crib
