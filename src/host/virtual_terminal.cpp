/*
 * Decodes the byte stream into cells one byte at a time. Each byte goes first to the escape state
 * left by the one before it; outside an escape sequence it either starts one, moves the cursor or
 * is stored at the cursor with the current attributes. Later reads of the screen see just these
 * stored cells.
 */
#include "host/virtual_terminal.hpp"

#include "host/screen_model.hpp"

namespace crib {

void VirtualTerminal::feed(std::string_view bytes) {
    for (char c : bytes) {
        // Without the cast, bytes from 128 up would be negative where char is signed and would
        // fail the printable test below.
        const auto ch = static_cast<unsigned char>(c);
        switch (esc_) {
            case Esc::Start:
                // Ends the sequence by default; the letters that take arguments set a further
                // state over this.
                esc_ = Esc::None;
                switch (ch) {
                    case model::kCursorLetter:
                        esc_ = Esc::RowByte;
                        break;
                    case model::kReverseOnLetter:
                        reverse_ = true;
                        break;
                    case model::kReverseOffLetter:
                        reverse_ = false;
                        break;
                    case model::kEmphasisOnLetter:
                        emphasis_ = true;
                        break;
                    case model::kEmphasisOffLetter:
                        emphasis_ = false;
                        break;
                    case model::kSetupLetter:
                        esc_ = Esc::SetupArg;
                        break;
                    case model::kClearLetter:
                        // Reverse and emphasis are left as they were, so text after a clear keeps
                        // them.
                        for (auto& r : cells_) r.fill(Cell{});
                        row_ = 0;
                        col_ = 1;
                        ++clears_;
                        break;
                    default:
                        break;  // an unknown sequence shows nothing
                }
                continue;
            case Esc::RowByte:
                // Held back until the column arrives, so the cursor moves in one step. Neither
                // value is range-checked here; put() does that.
                pendingRow_ = ch - model::kRowBias;
                esc_ = Esc::ColByte;
                continue;
            case Esc::ColByte:
                row_ = pendingRow_;
                col_ = ch - model::kColBias;
                esc_ = Esc::None;
                continue;
            case Esc::SetupArg:
                ++setups_;
                if (ch == static_cast<unsigned char>(model::kHideCursorArgument)) hidden_ = true;
                esc_ = Esc::None;
                continue;
            case Esc::None:
                break;
        }
        if (ch == static_cast<unsigned char>(model::kEscape)) {
            esc_ = Esc::Start;
        } else if (ch == '\r') {
            col_ = 1;
        } else if (ch == '\n') {
            lineFeed();
        } else if (ch >= 32 || ch == 0) {
            put(ch);
        }
    }
}

// Two separate limits: the layout test only sets a flag, the grid test guards the array. The
// column goes on past the last one without wrapping, so further characters are dropped until the
// cursor is moved.
void VirtualTerminal::put(unsigned char ch) {
    if (row_ < 0 || row_ > model::kLastLayoutRow || col_ < 1 || col_ > model::kLastLayoutCol)
        outside_ = true;
    if (row_ >= 0 && row_ < kRows && col_ >= 1 && col_ <= kCols) {
        cells_[row_][col_ - 1] = Cell{ch, reverse_, emphasis_};
    }
    ++col_;
}

void VirtualTerminal::lineFeed() {
    if (row_ < kRows - 1) {
        ++row_;
        return;
    }
    // Rows are copied from the top down, so each is read before it is overwritten; the cursor
    // stays on its row.
    for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
    cells_[kRows - 1].fill(Cell{});
}

std::string VirtualTerminal::rowText(int row) const { return text(row, 1, kCols); }

std::string VirtualTerminal::text(int row, int col, int len) const {
    std::string out;
    // Stops at the last column, so with 80 columns a request for 5 from column 78 returns 3
    // characters.
    for (int c = col; c < col + len && c <= kCols; ++c) out += static_cast<char>(at(row, c).ch);
    return out;
}

}  // namespace crib
