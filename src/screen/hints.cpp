// The hints' places: the row below the cards and their letters, which the table otherwise
// only ever clears, and the corner right of the message frame; and above the hints' note
// there, level with the frame's top, the mark of a game that is not being saved.

#include <string>

#include "screen/screen.hpp"

namespace crib {

namespace {

constexpr int kHintRow = 19;
constexpr int kHintCol = 3;     // under the messages' first column
constexpr int kHintWidth = 73;  // to the card area's last column
constexpr int kNoteCol = 74;    // right of the message frame, which ends at column 72
constexpr int kNoteRow = 21;
constexpr int kUnsavedRow = 20;  // above the hints' note, which it never covers
constexpr std::string_view kUnsavedMark = "SAVE!";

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

void Screen::showUnsavedMark(bool shown) {
    printAt(kUnsavedRow, kNoteCol,
            shown ? std::string(kUnsavedMark) : std::string(kUnsavedMark.size(), ' '));
}

}  // namespace crib
