// The screen's stream: the cursor, rows of text and blanks, the waits; the first screen, the
// message line in its frame, the count of the play, labels and the cards' drawings.

#include "screen/screen.hpp"

#include "host/screen_model.hpp"
#include "screen/number_text.hpp"

namespace crib {

namespace {

// The message line: row 21, from column 3, 69 columns wide inside the frame.
constexpr int kMessageRow = 21;
constexpr int kMessageCol = 3;
// The frame's inside runs from column 2 to 71, so text from column 3 ends at 3 + 69 - 1 = 71 and
// column 2 stays blank.
constexpr int kMessageWidth = 69;

}  // namespace

void Screen::moveTo(int row, int col) {
    const char seq[] = {cursorLead[0], cursorLead[1], static_cast<char>(row + model::kRowBias),
                        static_cast<char>(col + model::kColBias)};
    // The array has no terminating zero, so its size has to go with it.
    write(std::string_view(seq, sizeof seq));
}

void Screen::printAt(int row, int col, std::string_view text) {
    moveTo(row, col);
    std::string line(text);
    line += lineEnd;
    write(line);
}

void Screen::clearRows(int first, int last, int col, int count) {
    // count must not be negative, since the cast would turn it into a huge length. Row last is
    // included, and first above last writes nothing.
    const std::string blanks(static_cast<std::size_t>(count), ' ');
    for (int row = first; row <= last; ++row) printAt(row, col, blanks);
}

void Screen::start() {
    std::string setup(terminalSetup);
    setup += lineEnd;
    write(setup);
    // The clear has to come before the headings and the frame, or it would wipe them.
    std::string clear(clearScreen);
    clear += lineEnd;
    write(clear);
    drawHeadings();
    drawMessageFrame();
}

void Screen::drawMessageFrame() {
    const std::string line(70, glyph::frameLine);
    printAt(20, 1, glyph::frameTopLeft + line + glyph::frameTopRight);
    printAt(21, 1, glyph::frameSide + std::string(70, ' ') + glyph::frameSide);
    printAt(22, 1, glyph::frameBottomLeft + line + glyph::frameBottomRight);
}

void Screen::message(std::string_view text, long pauseCounts) {
    std::string line(text);
    // A text of 69 bytes or more gets no blanks and is not cut.
    if (static_cast<int>(line.size()) < kMessageWidth)
        line.append(static_cast<std::size_t>(kMessageWidth) - line.size(), ' ');
    printAt(kMessageRow, kMessageCol, line);
    if (pauseCounts >= 1) wait(pauseCounts);
}

void Screen::playCount(int count) {
    std::string field(reverseOn);
    field += emphasisOn;
    // The figure keeps to four columns: 7 gives one blank of fill and then " 7 ", 31 gives no fill
    // and " 31 ".
    const int fill = 3 - static_cast<int>(numberText(count).size());
    if (fill > 0) field.append(static_cast<std::size_t>(fill), ' ');
    field += numberItem(count);
    field += emphasisOff;
    field += reverseOff;
    printAt(0, 75, field);
}

void Screen::label(int row, int col, std::string_view text) {
    std::string s(reverseOn);
    s += text;
    s += reverseOff;
    printAt(row, col, s);
}

void Screen::drawCard(Card card, int col, std::string_view tail) {
    for (int line = 1; line <= 9; ++line) {
        std::string text = pictures_.line(line, card.suit, card.rank);
        // Blanks in tail wipe what an earlier card left showing to the right, as when a fanned
        // hand closes up by four columns.
        text += tail;
        printAt(line + 8, col, text);
    }
}

void Screen::drawRow(std::span<const Card> cards) {
    int col = 1;
    for (Card c : cards) {
        drawCard(c, col);
        col += 12;
    }
}

}  // namespace crib
