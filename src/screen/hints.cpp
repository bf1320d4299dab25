// The hints' places: the row below the cards and their letters, which the table otherwise
// only ever clears, and the corner right of the message frame.

#include <string>

#include "screen/screen.hpp"

namespace crib {

namespace {

constexpr int kHintRow = 19;
constexpr int kHintCol = 3;     // under the messages' first column
constexpr int kHintWidth = 73;  // to the card area's last column
constexpr int kNoteCol = 74;    // right of the message frame, which ends at column 72
constexpr int kNoteRow = 21;

}  // namespace

void Screen::showHint(std::string_view text) {
    std::string line(text.substr(0, kHintWidth));
    line.append(static_cast<std::size_t>(kHintWidth) - line.size(), ' ');
    printAt(kHintRow, kHintCol, line);
}

void Screen::clearHint() { clearRows(kHintRow, kHintRow, kHintCol, kHintWidth); }

void Screen::showHintsNote() {
    printAt(kNoteRow, kNoteCol, "HINTS");
    printAt(kNoteRow + 1, kNoteCol, "KEY ?");
}

}  // namespace crib
