// The top of the screen: the headings with the score figures, and the cribbage board below
// them, two rows of 30 holes for each player and a game hole at each end.

#include <string>

#include "host/screen_model.hpp"
#include "screen/number_text.hpp"
#include "screen/screen.hpp"

namespace crib {

namespace {

constexpr std::string_view kHeadingText =
    "MY SCORE      YOUR SCORE      BOX         CARDS IN MY HAND                ";

// The columns of holes 1 to 30 (counted from column 0); holes 31 to 60 run back along the
// inner row, so hole 60 stands above hole 1.
constexpr std::array<int, 30> kHoleColumns = {5,  7,  9,  11, 13, 16, 18, 20, 22, 24,
                                              27, 29, 31, 33, 35, 38, 40, 42, 44, 46,
                                              49, 51, 53, 55, 57, 60, 62, 64, 66, 68};

// The peg tones: a rising run of bytes to the tone port for every hole a peg steps into.
constexpr int kComputerFirstTone = 148;
constexpr int kComputerLastTone = 159;
constexpr int kUserFirstTone = 175;
constexpr int kUserLastTone = 191;

char pegGlyph(Player p) { return p == Player::Computer ? glyph::myPeg : glyph::yourPeg; }

std::string frontPeg(Player p) {
    std::string s(emphasisOn);
    s += pegGlyph(p);
    s += emphasisOff;
    return s;
}

std::string holeRowText() {
    std::string row;
    for (int k = 1; k <= 30; ++k) {
        row += glyph::hole;
        row += ' ';
        if (k % 5 == 0) row += ' ';
    }
    row += lineEnd;
    return row;
}

}  // namespace

int Screen::holeRow(Player p, int hole) {
    const bool outer = hole <= 30;
    if (p == Player::Computer) return outer ? 2 : 3;
    return outer ? 6 : 5;
}

int Screen::holeCol(int hole) {
    return kHoleColumns[static_cast<std::size_t>(hole <= 30 ? hole - 1 : 60 - hole)] + 1;
}

void Screen::drawHeadings() {
    const std::string edge(73, glyph::horizontal);
    printAt(1, 1, glyph::topLeft + edge + glyph::topRight);
    label(0, 1, kHeadingText);
    moveTo(2, 1);
    std::string side = glyph::vertical + std::string(73, ' ') + glyph::vertical;
    side += lineEnd;
    for (int i = 0; i < 5; ++i) write(side);
    std::string bottom = glyph::bottomLeft + edge + glyph::bottomRight;
    bottom += lineEnd;
    write(bottom);
    for (int row : {2, 3, 5, 6}) {
        moveTo(row, 6);
        write(holeRowText());
    }
    printAt(4, 4, std::string(1, glyph::hole));
    printAt(4, 71, std::string(1, glyph::hole));
}

void Screen::scoreLine(const ScoreLine& line) {
    moveTo(0, 10);
    std::string first(emphasisOn);
    first += reverseOn;
    first += rightAligned(line.score[Player::Computer], 4);
    write(first);
    printAt(0, 25, rightAligned(line.score[Player::User], 4));
    printAt(0, 35, !line.boxOwner ? "     " : *line.boxOwner == Player::User ? "YOURS" : "MINE ");
    std::string last = rightAligned(line.computerCards, 4);
    last += reverseOff;
    last += emphasisOff;
    printAt(0, 60, last);
}

void Screen::clearBoard() {
    front_ = {};
    back_ = {};
    lapDone_ = {};
    shown_ = {};
}

void Screen::putAtHole(Player p, int hole, std::string_view text) {
    printAt(holeRow(p, hole), holeCol(hole), text);
}

void Screen::pegSound(Player p) {
    const int first = p == Player::Computer ? kComputerFirstTone : kUserFirstTone;
    const int last = p == Player::Computer ? kComputerLastTone : kUserLastTone;
    for (int value = first; value <= last; ++value) {
        host_.sendPort(kTonePort, value);
        wait(kToneWait);
    }
}

// One step of the front peg: the peg shows at the hole while its tones sound.
void Screen::stepPeg(Player p, int hole) {
    putAtHole(p, hole, std::string(1, pegGlyph(p)));
    pegSound(p);
    wait(kPegStepWait);
    putAtHole(p, hole, std::string(1, glyph::hole));
}

void Screen::stepThrough(Player p, int from, int to) {
    for (int hole = from; hole <= to; ++hole) stepPeg(p, hole);
}

void Screen::movePegs(Player p, int score) {
    const int old = front_[p];
    int target = old + score - shown_[p];
    if (back_[p] != 0) putAtHole(p, back_[p], std::string(1, glyph::hole));
    int from = old + 1;
    if (target > 60) {
        stepThrough(p, from, 60);
        lapDone_[p] = true;
        target -= 60;
        from = 1;
    }
    stepThrough(p, from, target);
    putAtHole(p, target, frontPeg(p));
    if (old != 0) putAtHole(p, old, std::string(1, pegGlyph(p)));
    back_[p] = old;
    front_[p] = target;
    shown_[p] = score;
}

void Screen::pegOut(Player p) {
    if (back_[p] != 0) putAtHole(p, back_[p], std::string(1, glyph::hole));
    stepThrough(p, front_[p] + 1, 60);
    putAtHole(p, 60, std::string(1, glyph::hole));
    printAt(4, 4, frontPeg(p));
    pegSound(p);
    printAt(15, 2, "GAME OVER ");
}

}  // namespace crib
