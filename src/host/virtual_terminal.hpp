#pragma once
// A model of the screen the game writes to: it decodes the game's own byte stream (cursor
// addressing, reverse and emphasis, clear, the graphic codes) into 24 rows of 80 cells.
// Tests read the screen from it; the terminal host keeps one to repaint the screen whole.

#include <array>
#include <string>
#include <string_view>

#include "host/screen_model.hpp"

namespace crib {

struct Cell {
    unsigned char ch = ' ';
    bool reverse = false;
    bool emphasis = false;
    bool operator==(const Cell&) const = default;
};

class VirtualTerminal {
  public:
    static constexpr int kRows = model::kRows;
    static constexpr int kCols = model::kCols;

    void feed(std::string_view bytes);

    // Rows count from 0, columns from 1, as the game addresses them.
    const Cell& at(int row, int col) const { return cells_[row][col - 1]; }
    const std::array<Cell, kCols>& cellsOf(int row) const { return cells_[row]; }
    // The characters of a row (columns 1 to 80), or of len columns from col.
    std::string rowText(int row) const;
    std::string text(int row, int col, int len) const;

    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    bool reverse() const { return reverse_; }
    bool emphasis() const { return emphasis_; }
    int clears() const { return clears_; }
    int setups() const { return setups_; }
    // True once the set-up (ESC x 5) has hidden the cursor.
    bool cursorHidden() const { return hidden_; }
    // True once any character has landed outside rows 0 to 22 or columns 1 to 78.
    bool wroteOutsideLayout() const { return outside_; }

  private:
    void put(unsigned char ch);
    void lineFeed();

    std::array<std::array<Cell, kCols>, kRows> cells_{};
    int row_ = 0;
    int col_ = 1;
    bool reverse_ = false;
    bool emphasis_ = false;
    int clears_ = 0;
    int setups_ = 0;
    bool hidden_ = false;
    bool outside_ = false;
    // Escape decoding, kept across calls so a sequence may arrive in pieces.
    enum class Esc { None, Start, RowByte, ColByte, SetupArg } esc_ = Esc::None;
    int pendingRow_ = 0;
};

}  // namespace crib
