/*
 * Output bytes pass one at a time through a small state machine, which either puts a glyph into
 * the grid or gathers an escape sequence and applies it to the cursor, the pen or the cells. The
 * state lasts from one call of feed to the next, so output may be cut anywhere, even inside a
 * character. Bytes and sequences it does not know are noted and reading goes on. differenceFrom
 * then compares the grid with a VirtualTerminal, looking at the noted errors first.
 */
#pragma once
// A model of a modern terminal (xterm, tmux, VTE), written apart from the host to read back
// what the host's output shows: 24 rows of 80 cells, each with its glyph (one UTF-8 character
// taking one column), reverse, bold and red; the cursor with the pending wrap after the last
// column, scrolling at the bottom; the cursor motions, erases, renditions and modes a
// terminal of today takes. Anything else the output holds is noted in errors().

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal_painter.hpp"
#include "host/virtual_terminal.hpp"

namespace crib::test {

// The defaults are a blank cell, which is also what erasing and scrolling leave. Equality takes in
// the renditions, so a right glyph in the wrong style counts as a difference.
struct AnsiCell {
    std::string glyph = " ";
    bool reverse = false;
    bool bold = false;
    bool red = false;
    bool operator==(const AnsiCell&) const = default;
};

// Rows and columns count from 0 here, while the cursor sequences count from 1; csi() converts
// between them.
class AnsiTerminal {
  public:
    static constexpr int kRows = 24;
    static constexpr int kCols = 80;

    void feed(std::string_view s) {
        for (char c : s) take(static_cast<unsigned char>(c));
    }

    const AnsiCell& at(int row, int col) const { return cells_[row][col]; }  // both from 0
    const std::array<std::array<AnsiCell, kCols>, kRows>& cells() const { return cells_; }
    std::string rowText(int row) const {
        std::string text;
        for (const AnsiCell& cell : cells_[row]) text += cell.glyph;
        return text;
    }
    int row() const { return row_; }
    int col() const { return col_; }  // from 0
    bool cursorHidden() const { return hidden_; }
    bool reverse() const { return pen_.reverse; }
    bool bold() const { return pen_.bold; }
    bool red() const { return pen_.red; }
    bool pasteMode() const { return paste_; }
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    // A byte inside a sequence or a character is used up in the switch and returns. Only the
    // ground state, or a character broken off, goes on to the code below it.
    void take(unsigned char ch) {
        switch (state_) {
            case State::Ground:
                break;
            case State::Escape:
                if (ch == '[') {
                    state_ = State::Csi;
                    params_.clear();
                } else {
                    error("ESC " + std::string(1, static_cast<char>(ch)));
                    state_ = State::Ground;
                }
                return;
            case State::Csi:
                // Digits, semicolons and the question mark fall in this range and are gathered
                // unread; csi() takes them apart once the final byte is known.
                if (ch >= 0x30 && ch <= 0x3f) {
                    params_ += static_cast<char>(ch);
                } else if (ch >= 0x40 && ch <= 0x7e) {
                    state_ = State::Ground;
                    csi(static_cast<char>(ch));
                } else {
                    error("a byte " + std::to_string(ch) + " inside CSI");
                    state_ = State::Ground;
                }
                return;
            case State::Utf8:
                if ((ch & 0xc0) != 0x80) {
                    error("a broken UTF-8 character");
                    state_ = State::Ground;
                    // Leaves the switch instead of returning, so the byte that broke the character
                    // is itself read as a fresh one. An ESC here still starts its sequence.
                    break;
                }
                glyph_ += static_cast<char>(ch);
                if (--utf8Left_ == 0) {
                    state_ = State::Ground;
                    put(glyph_);
                }
                return;
        }
        if (ch == 0x1b) {
            state_ = State::Escape;
        } else if (ch == '\r') {
            col_ = 0;
            wrap_ = false;
        } else if (ch == '\n') {
            // Moves down without touching the column; going to the left edge takes a carriage
            // return as well.
            lineFeed();
            wrap_ = false;
        } else if (ch == '\b') {
            if (col_ > 0) --col_;
            wrap_ = false;
        } else if (ch < 0x20 || ch == 0x7f) {
            error("control byte " + std::to_string(ch));
        } else if (ch < 0x80) {
            put(std::string(1, static_cast<char>(ch)));
        } else if (ch >= 0xc2 && ch <= 0xf4) {
            // The first byte tells how many follow: 0xe2, for example, is below 0xf0 and is
            // followed by two, so the glyph is put after three bytes in all.
            utf8Left_ = ch < 0xe0 ? 1 : ch < 0xf0 ? 2 : 3;
            glyph_ = std::string(1, static_cast<char>(ch));
            state_ = State::Utf8;
        } else {
            error("a byte " + std::to_string(ch) + " that starts no UTF-8 character");
        }
    }

    void put(const std::string& glyph) {
        // After 80 glyphs from column 0 the cursor still stands in column 79 with the wrap
        // pending. The 81st moves it to column 0 of the next row, so filling the last row does not
        // scroll the screen by itself.
        if (wrap_) {  // the glyph after one in the last column goes to the next line
            col_ = 0;
            lineFeed();
            wrap_ = false;
        }
        cells_[row_][col_] = {glyph, pen_.reverse, pen_.bold, pen_.red};
        if (col_ == kCols - 1)
            wrap_ = true;
        else
            ++col_;
    }

    void lineFeed() {
        if (row_ < kRows - 1) {
            ++row_;
            return;
        }
        // On the bottom row the cursor stays and the rows move up by one. Copying from the top
        // down is needed, as each row must be read before it is overwritten.
        for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
        cells_[kRows - 1].fill(AnsiCell{});
    }

    void erase(int row, int from, int to) {  // columns from..to-1, as blanks without renditions
        for (int c = from; c < to; ++c) cells_[row][c] = AnsiCell{};
    }

    // Runs when the final byte has come. It works on a copy of the parameters so that error texts
    // can show them as they were received.
    void csi(char final) {
        bool priv = false;
        std::string text = params_;
        if (!text.empty() && text[0] == '?') {
            priv = true;
            text.erase(0, 1);
        }
        std::vector<int> n;
        std::string cur;
        // The added semicolon closes the last parameter in the same way as the others, so n holds
        // at least one entry, even for an empty list. "5;" gives 5 and -1.
        for (char c : text + ";") {
            if (c == ';') {
                n.push_back(cur.empty() ? -1 : std::stoi(cur));  // -1: left out
                cur.clear();
            } else if (c >= '0' && c <= '9') {
                cur += c;
            } else {
                error("parameter byte " + std::string(1, c));
                return;
            }
        }
        // A parameter that is missing, left out or 0 takes the default. So H without parameters
        // goes to row 0, column 0, and "5" alone to row 4, column 0.
        auto arg = [&](std::size_t i, int dflt) { return i < n.size() && n[i] > 0 ? n[i] : dflt; };
        // Motions stop at the edges and never scroll: 10 down from row 20 ends on row 23.
        auto clampRow = [](int r) { return r < 0 ? 0 : r >= kRows ? kRows - 1 : r; };
        auto clampCol = [](int c) { return c < 0 ? 0 : c >= kCols ? kCols - 1 : c; };
        if (priv) {
            if (final != 'h' && final != 'l') return error("private sequence " + params_ + final);
            // One sequence may carry several modes, each set by h or reset by l. Mode 25 shows the
            // cursor when set, so hidden_ is the opposite of it.
            for (int mode : n) {
                if (mode == 25)
                    hidden_ = final == 'l';
                else if (mode == 2004)
                    paste_ = final == 'h';
                else
                    error("private mode " + std::to_string(mode));
            }
            return;
        }
        const bool moves = final == 'H' || final == 'f' || (final >= 'A' && final <= 'D');
        // After a motion the next glyph belongs where the cursor was sent, not on the line below.
        // Erases and renditions leave a pending wrap as it is.
        if (moves) wrap_ = false;
        switch (final) {
            case 'H':
            case 'f':
                row_ = clampRow(arg(0, 1) - 1);
                col_ = clampCol(arg(1, 1) - 1);
                break;
            case 'A':
                row_ = clampRow(row_ - arg(0, 1));
                break;
            case 'B':
                row_ = clampRow(row_ + arg(0, 1));
                break;
            case 'C':
                col_ = clampCol(col_ + arg(0, 1));
                break;
            case 'D':
                col_ = clampCol(col_ - arg(0, 1));
                break;
            case 'J': {
                const int mode = n[0] < 0 ? 0 : n[0];
                if (mode == 2) {
                    for (int r = 0; r < kRows; ++r) erase(r, 0, kCols);
                } else if (mode == 0) {
                    // Clears from the cursor to the end of its row, the cursor's cell included,
                    // then the rows below. The cursor itself does not move.
                    erase(row_, col_, kCols);
                    for (int r = row_ + 1; r < kRows; ++r) erase(r, 0, kCols);
                } else {
                    error("erase in display " + std::to_string(mode));
                }
                break;
            }
            case 'K': {
                const int mode = n[0] < 0 ? 0 : n[0];
                if (mode == 0)
                    erase(row_, col_, kCols);
                else if (mode == 1)
                    erase(row_, 0, col_ + 1);
                else
                    erase(row_, 0, kCols);
                break;
            }
            case 'X':
                // The end is held to the row: ten cells from column 75 would reach 85, so the
                // erase stops at 80.
                erase(row_, col_, col_ + arg(0, 1) < kCols ? col_ + arg(0, 1) : kCols);
                break;
            case 'm':
                // Applied from left to right, so "0;1;7" first resets the pen and then makes it
                // bold and reverse. An empty list comes as -1 and also resets.
                for (int v : n) {
                    switch (v) {
                        case -1:
                        case 0:
                            pen_ = {};
                            break;
                        case 1:
                            pen_.bold = true;
                            break;
                        case 22:
                            pen_.bold = false;
                            break;
                        case 7:
                            pen_.reverse = true;
                            break;
                        case 27:
                            pen_.reverse = false;
                            break;
                        case 31:
                            pen_.red = true;
                            break;
                        case 39:
                            pen_.red = false;
                            break;
                        default:
                            error("rendition " + std::to_string(v));
                    }
                }
                break;
            default:
                error("sequence CSI " + params_ + final);
        }
    }

    void error(const std::string& what) { errors_.push_back(what); }

    struct Pen {
        bool reverse = false;
        bool bold = false;
        bool red = false;
    };
    enum class State { Ground, Escape, Csi, Utf8 } state_ = State::Ground;
    // Every cell a blank (a brace initializer here crashes clang 14).
    std::array<std::array<AnsiCell, kCols>, kRows> cells_;
    int row_ = 0;
    int col_ = 0;
    // Set only by a glyph put in the last column; col_ then stays at 79 until the next glyph or
    // motion.
    bool wrap_ = false;
    // The renditions that put() copies into each new cell; changing them leaves cells already on
    // the screen alone.
    Pen pen_;
    bool hidden_ = false;
    bool paste_ = false;
    std::string params_;
    std::string glyph_;
    // Bytes still to come of the character being gathered in glyph_.
    int utf8Left_ = 0;
    std::vector<std::string> errors_;
};

// What a terminal must show for a cell of the shadow screen: its glyph and renditions, red
// for hearts and diamonds when colour is on.
inline AnsiCell expectedCell(const Cell& cell, const GlyphStyle& style) {
    // The screen's emphasis is expected as bold. Without colour a red suit must not be red, so
    // stray colour is a difference too.
    return {std::string(glyphText(cell.ch, style.utf8)), cell.reverse, cell.emphasis,
            style.colour && glyph::isRed(cell.ch)};
}

// Empty when the terminal shows exactly the shadow screen, its cursor hidden as the game's is
// (and where the game's is, when it shows); otherwise the first difference.
inline std::string differenceFrom(const AnsiTerminal& term, const VirtualTerminal& vt,
                                  const GlyphStyle& style) {
    // Comes first, because after a sequence the model could not follow, the cells may differ for
    // that reason alone.
    if (!term.errors().empty()) return "the output holds " + term.errors().front();
    for (int r = 0; r < AnsiTerminal::kRows; ++r)
        for (int c = 1; c <= AnsiTerminal::kCols; ++c)
            if (!(term.at(r, c - 1) == expectedCell(vt.at(r, c), style)))
                return "row " + std::to_string(r) + " column " + std::to_string(c) + " shows '" +
                       term.at(r, c - 1).glyph + "', not '" +
                       std::string(glyphText(vt.at(r, c).ch, style.utf8)) + "' (" +
                       term.rowText(r) + ")";
    if (term.cursorHidden() != vt.cursorHidden()) return "the cursor's visibility";
    // The shadow screen counts columns from 1 and the model from 0, hence the added one; rows
    // count from 0 in both.
    if (!vt.cursorHidden() && (term.row() != vt.cursorRow() || term.col() + 1 != vt.cursorCol()))
        return "the cursor at " + std::to_string(term.row()) + "," + std::to_string(term.col());
    return "";
}

}  // namespace crib::test
