#pragma once
// Brings a modern terminal to show the game's screen: the host keeps the screen the game has
// made (a VirtualTerminal fed with the game's stream) and, at each flush, the painter compares
// it with what the terminal was last sent and writes only the difference, with the fewest
// cursor moves and rendition changes it can find: ANSI control sequences and UTF-8 glyphs, or
// plain ASCII where the terminal's character set is not UTF-8. Where the terminal's state is
// not known (at the start, after a resize, a suspend or Ctrl-L) the screen goes whole.
// Pure: screens in, bytes out, no I/O.

#include <array>
#include <string>
#include <string_view>

#include "host/screen_model.hpp"
#include "host/virtual_terminal.hpp"

namespace crib {

struct GlyphStyle {
    bool utf8 = true;    // UTF-8 glyphs; otherwise the ASCII table
    bool colour = true;  // hearts and diamonds in red
};

// What one cell of the game's screen shows: the glyph of a printable character or graphic
// code, one column wide. Codes without a role show as "?".
std::string_view glyphText(unsigned char code, bool utf8);

class TerminalPainter {
  public:
    explicit TerminalPainter(GlyphStyle style = {});

    // Appends what brings the terminal from what it was last sent to the screen of vt; the
    // whole screen when the terminal's state is not known. Nothing when nothing changed.
    void update(const VirtualTerminal& vt, std::string& out);
    // Appends the whole screen of vt, whatever the terminal shows now: cleared, every cell
    // that is not a plain blank drawn, the cursor hidden if the game hid it and put where the
    // game left it.
    void paint(const VirtualTerminal& vt, std::string& out);
    // The terminal may show anything now: the next update paints the whole screen.
    void forget() { known_ = false; }
    // The terminal shows exactly the screen of vt, with its cursor where the game's is and
    // the game's renditions on (red off).
    void assume(const VirtualTerminal& vt);

    const GlyphStyle& style() const { return style_; }

    static constexpr int kRows = VirtualTerminal::kRows;
    static constexpr int kCols = VirtualTerminal::kCols;

    // What one cell looks like: its code reduced to the first code with the same glyph and
    // colour, so that two codes that look alike count as the same.
    struct Look {
        unsigned char code = ' ';
        bool reverse = false;
        bool bold = false;
        bool operator==(const Look&) const = default;
    };
    // The terminal's current rendition.
    struct Pen {
        bool reverse = false;
        bool bold = false;
        bool red = false;
        bool operator==(const Pen&) const = default;
    };
    using Row = std::array<Look, kCols>;

  private:
    // Where the terminal's cursor is and the rendition it writes with: row from 0, column
    // from 1; column 0 when not known, kCols + 1 after a glyph in the last column (the wrap
    // pending).
    struct Brush {
        int row = 0;
        int col = 0;
        Pen pen{};
    };

    Look lookOf(const Cell& cell) const { return {canon_[cell.ch], cell.reverse, cell.emphasis}; }
    Pen penFor(const Look& look) const {
        return {look.reverse, look.bold, style_.colour && glyph::isRed(look.code)};
    }
    void targetRow(const VirtualTerminal& vt, int row, Row& target) const;
    void paintRow(int row, const Row& target, std::string& out);
    // On a brush and what the terminal shows on the row it goes to.
    void moveTo(Brush& brush, Row& shown, int row, int col, const Row& target,
                std::string& out) const;
    int bridgeCost(const Brush& brush, int from, int to, const Row& target) const;
    void put(Brush& brush, Row& shown, int col, const Look& look, std::string& out) const;
    static void setPen(Brush& brush, const Pen& pen, std::string& out);

    GlyphStyle style_;
    std::array<unsigned char, 256> canon_{};
    Look blank_{};
    // What the terminal shows, as the painter's output has left it.
    bool known_ = false;
    std::array<Row, kRows> shown_{};
    // The game's screen that shown_ was made from: a row of the game's that has not changed
    // since needs no look.
    std::array<std::array<Cell, kCols>, kRows> made_{};
    Brush brush_{};
    bool hidden_ = false;  // the cursor is hidden
};

// The bytes that bring a terminal showing `before` (as TerminalPainter::assume takes it) to
// `after`.
std::string screenDifference(const VirtualTerminal& before, const VirtualTerminal& after,
                             const GlyphStyle& style);
// The whole screen of vt, as TerminalPainter::paint makes it.
std::string paintScreen(const VirtualTerminal& vt, const GlyphStyle& style);

}  // namespace crib
