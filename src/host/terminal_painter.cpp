#include "host/terminal_painter.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace crib {

namespace {

struct Glyph {
    char code;
    std::string_view utf8;
    std::string_view ascii;
};

// What each graphic code of the screen model shows. Every glyph is one column wide: box
// drawing, block elements, geometric shapes and card suits are all narrow.
constexpr Glyph kGlyphs[] = {
    {glyph::hole, "\u00b7", "."},
    {glyph::myPeg, "\u25cf", "*"},
    {glyph::yourPeg, "\u25c6", "#"},
    {glyph::hearts, "\u2665", "h"},
    {glyph::clubs, "\u2663", "c"},
    {glyph::diamonds, "\u2666", "d"},
    {glyph::spades, "\u2660", "s"},
    {glyph::frameBottomRight, "\u255d", "+"},
    {glyph::frameTopRight, "\u2557", "+"},
    {glyph::frameBottomLeft, "\u255a", "+"},
    {glyph::frameTopLeft, "\u2554", "+"},
    {glyph::frameLine, "\u2550", "-"},
    {glyph::frameSide, "\u2551", "|"},
    // The face drawings: the stroke, then the pieces. The queen's tail is a band sloping down
    // to the right (upper and lower triangle side by side), and the same lower triangle and
    // its mirror image cut the king's crown into points at its two edges and its middle.
    {glyph::solid, "\u2588", "#"},
    {glyph::queenTailLeft, "\u25e5", "\\"},
    {glyph::crownRight, "\u25e2", "/"},
    {glyph::crownLeft, "\u25e3", "\\"},
    {glyph::crownTip, "\u25b2", "^"},
    {glyph::vertical, "\u2502", "|"},
    {glyph::topRight, "\u2510", "+"},
    {glyph::bottomLeft, "\u2514", "+"},
    {glyph::horizontal, "\u2500", "-"},
    {glyph::bottomRight, "\u2518", "+"},
    {glyph::topLeft, "\u250c", "+"},
};

// The table shows every graphic code of the screen model, and nothing else.
constexpr bool showsEveryCode() {
    if (std::size(kGlyphs) != std::size(glyph::kAll)) return false;
    for (char code : glyph::kAll) {
        bool found = false;
        for (const Glyph& g : kGlyphs) found = found || g.code == code;
        if (!found) return false;
    }
    return true;
}
static_assert(showsEveryCode(), "a graphic code of the screen model has no glyph");

struct GlyphTable {
    std::array<std::string_view, 256> utf8;
    std::array<std::string_view, 256> ascii;
};

constexpr GlyphTable makeTable() {
    GlyphTable t{};
    // Printable characters stand for themselves; a NUL takes a column as a blank.
    constexpr std::string_view printable =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~";
    for (int c = 0; c < 256; ++c) t.utf8[c] = t.ascii[c] = "?";
    for (std::size_t i = 0; i < printable.size(); ++i)
        t.utf8[32 + i] = t.ascii[32 + i] = printable.substr(i, 1);
    t.utf8[0] = t.ascii[0] = " ";
    for (const Glyph& g : kGlyphs) {
        t.utf8[static_cast<unsigned char>(g.code)] = g.utf8;
        t.ascii[static_cast<unsigned char>(g.code)] = g.ascii;
    }
    return t;
}

constexpr GlyphTable kTable = makeTable();

// Codes that show the same glyph in the same colour are one look: the ASCII table draws every
// frame corner as '+', and a blank is a blank however the game wrote it. A code's look is
// named by the first code with that look, in each of the four styles (UTF-8 or not, colour or
// not), worked out when the game is built.
using Canon = std::array<unsigned char, 256>;
constexpr Canon makeCanon(bool utf8, bool colour) {
    const auto& text = utf8 ? kTable.utf8 : kTable.ascii;
    auto red = [&](int code) { return colour && glyph::isRed(static_cast<unsigned char>(code)); };
    Canon canon{};
    for (int code = 0; code < 256; ++code) {
        int first = 0;
        while (text[first] != text[code] || red(first) != red(code)) ++first;
        canon[code] = static_cast<unsigned char>(first);
    }
    return canon;
}
constexpr std::array<Canon, 4> kCanon = {makeCanon(false, false), makeCanon(false, true),
                                         makeCanon(true, false), makeCanon(true, true)};

int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

void appendNumber(std::string& out, int n) {
    char text[4];
    int len = 0;
    do {
        text[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && len < 4);
    while (len > 0) out += text[--len];
}

// A cursor motion of n (CUU, CUD, CUF, CUB): the count is left out when it is 1.
int stepCost(int n) { return n == 1 ? 3 : 3 + digits(n); }
void appendStep(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) appendNumber(out, n);
    out += final;
}

// The cursor to a row (from 0) and a column (from 1): CUP, with the defaults left out.
int cupCost(int row, int col) {
    if (col == 1) return row == 0 ? 3 : 3 + digits(row + 1);
    return 4 + digits(row + 1) + digits(col);
}
void appendCup(std::string& out, int row, int col) {
    out += "\x1b[";
    if (col == 1) {
        if (row > 0) appendNumber(out, row + 1);
    } else {
        appendNumber(out, row + 1);
        out += ';';
        appendNumber(out, col);
    }
    out += 'H';
}

using Pen = TerminalPainter::Pen;
using Look = TerminalPainter::Look;

// A rendition change as one SGR sequence: either each attribute that changes turned on or off,
// or everything reset and what is wanted turned on, whichever is shorter.
struct SgrPlan {
    bool reset;
    int cost;
};

SgrPlan planPen(const Pen& from, const Pen& to) {
    int changes = 0, changeLen = 0, ons = 0, onLen = 0;
    auto count = [&](bool was, bool want, int onCodeLen, int offCodeLen) {
        if (was != want) {
            ++changes;
            changeLen += want ? onCodeLen : offCodeLen;
        }
        if (want) {
            ++ons;
            onLen += onCodeLen;
        }
    };
    count(from.reverse, to.reverse, 1, 2);  // 7 / 27
    count(from.bold, to.bold, 1, 2);        // 1 / 22
    count(from.red, to.red, 2, 2);          // 31 / 39
    if (changes == 0) return {false, 0};
    const int stepwise = 3 + changeLen + (changes - 1);
    const int reset = ons == 0 ? 3 : 4 + ons + onLen;  // CSI m, or CSI 0;... m
    return reset < stepwise ? SgrPlan{true, reset} : SgrPlan{false, stepwise};
}

void appendPen(std::string& out, const Pen& from, const Pen& to) {
    const SgrPlan plan = planPen(from, to);
    if (plan.cost == 0) return;
    out += "\x1b[";
    bool first = true;
    auto param = [&](std::string_view code) {
        if (!first) out += ';';
        out += code;
        first = false;
    };
    if (plan.reset) {
        if (to.reverse || to.bold || to.red) param("0");
        if (to.reverse) param("7");
        if (to.bold) param("1");
        if (to.red) param("31");
    } else {
        if (from.reverse != to.reverse) param(to.reverse ? "7" : "27");
        if (from.bold != to.bold) param(to.bold ? "1" : "22");
        if (from.red != to.red) param(to.red ? "31" : "39");
    }
    out += 'm';
}

constexpr Pen kPlain{};
// A difference longer than this is weighed against painting the screen whole.
constexpr std::size_t kWeighRepaint = 512;
// About the most a whole paint of the game's screens takes, so that it is written without a
// reallocation on the way.
constexpr std::size_t kPaintReserve = 4096;
// A run of blanks is weighed for an erase when it changes at least so many cells.
constexpr int kEraseAtLeast = 5;
// The longest move (an absolute one) costs this much: writing more cells than this on the way
// never pays.
constexpr int kLongestMove = 8;

// The ways to a cell; moveTo takes the cheapest.
enum class Way { Cup, Relative, Return, ReturnLineFeed };

}  // namespace

std::string_view glyphText(unsigned char code, bool utf8) {
    return utf8 ? kTable.utf8[code] : kTable.ascii[code];
}

TerminalPainter::TerminalPainter(GlyphStyle style) : style_(style) {
    canon_ = kCanon[(style_.utf8 ? 2 : 0) + (style_.colour ? 1 : 0)];
    blank_ = Look{canon_[' '], false, false};
    for (Row& row : shown_) row.fill(blank_);
}

void TerminalPainter::targetRow(const VirtualTerminal& vt, int row, Row& target) const {
    const auto& cells = vt.cellsOf(row);
    for (int c = 0; c < kCols; ++c) target[c] = lookOf(cells[c]);
}

void TerminalPainter::assume(const VirtualTerminal& vt) {
    for (int r = 0; r < kRows; ++r) {
        targetRow(vt, r, shown_[r]);
        made_[r] = vt.cellsOf(r);
    }
    const int row = vt.cursorRow(), col = vt.cursorCol();
    const bool inside = row >= 0 && row < kRows && col >= 1 && col <= kCols + 1;
    brush_ = {inside ? row : 0, inside ? col : 0, {vt.reverse(), vt.emphasis(), false}};
    hidden_ = vt.cursorHidden();
    known_ = true;
}

void TerminalPainter::paint(const VirtualTerminal& vt, std::string& out) {
    out.reserve(out.size() + kPaintReserve);
    out += "\x1b[0m\x1b[H\x1b[2J";
    for (Row& row : shown_) row.fill(blank_);
    brush_ = {0, 1, kPlain};
    known_ = true;
    hidden_ = vt.cursorHidden();
    out += hidden_ ? "\x1b[?25l" : "\x1b[?25h";
    Row target;
    for (int r = 0; r < kRows; ++r) {
        made_[r] = vt.cellsOf(r);
        targetRow(vt, r, target);
        if (target != shown_[r]) paintRow(r, target, out);
    }
    // The cursor always goes where the game left it, so that a whole paint ends the same way
    // however the terminal came to need it.
    const int row = std::clamp(vt.cursorRow(), 0, kRows - 1);
    const int col = std::clamp(vt.cursorCol(), 1, kCols);
    appendCup(out, row, col);
    brush_.row = row;
    brush_.col = col;
}

void TerminalPainter::update(const VirtualTerminal& vt, std::string& out) {
    if (!known_) {
        paint(vt, out);
        return;
    }
    const std::size_t start = out.size();
    if (vt.cursorHidden() && !hidden_) {
        out += "\x1b[?25l";
        hidden_ = true;
    }
    Row target;
    for (int r = 0; r < kRows; ++r) {
        if (std::memcmp(vt.cellsOf(r).data(), made_[r].data(), sizeof made_[r]) == 0) continue;
        made_[r] = vt.cellsOf(r);
        targetRow(vt, r, target);
        if (target != shown_[r]) paintRow(r, target, out);
    }
    if (!vt.cursorHidden()) {
        if (hidden_) {
            out += "\x1b[?25h";
            hidden_ = false;
        }
        const int row = std::clamp(vt.cursorRow(), 0, kRows - 1);
        const int col = std::clamp(vt.cursorCol(), 1, kCols);
        moveTo(brush_, shown_[row], row, col, shown_[row], out);
    }
    if (out.size() - start > kWeighRepaint) {
        // Much has changed: a clear and the whole screen may cost less.
        TerminalPainter whole = *this;
        std::string painted;
        whole.paint(vt, painted);
        if (painted.size() < out.size() - start) {
            out.resize(start);
            out += painted;
            *this = std::move(whole);
        }
    }
}

// Paints the cells of one row that differ from the target, left to right. Where a run of
// cells is to be blank, erasing it (to the end of the row, or so many characters) is weighed
// against writing the blanks.
void TerminalPainter::paintRow(int row, const Row& target, std::string& out) {
    Row& shown = shown_[row];
    int tail = kCols + 1;  // from this column on, the target row is plain blanks
    while (tail > 1 && target[tail - 2] == blank_) --tail;
    for (int col = 1; col <= kCols; ++col) {
        if (shown[col - 1] == target[col - 1]) continue;
        if (target[col - 1] == blank_) {
            // The blanks from here: to the end of the row, or up to the next cell that is not.
            int end = col;
            while (end <= kCols && target[end - 1] == blank_) ++end;
            int changed = 0;
            for (int c = col; c < end; ++c) changed += shown[c - 1] != target[c - 1];
            if (end > kCols || changed >= kEraseAtLeast) {
                // The next cell to change after the blanks, where both ways must bring the cursor.
                int next = end;
                while (next <= kCols && shown[next - 1] == target[next - 1]) ++next;
                Brush writing = brush_;
                Row written = shown;
                std::string byWriting;
                for (int c = col; c < end; ++c) {
                    if (written[c - 1] == target[c - 1]) continue;
                    moveTo(writing, written, row, c, target, byWriting);
                    put(writing, written, c, target[c - 1], byWriting);
                }
                Brush erasing = brush_;
                Row erased = shown;
                std::string byErasing;
                moveTo(erasing, erased, row, col, target, byErasing);
                setPen(erasing, kPlain, byErasing);
                if (end > kCols) {
                    byErasing += "\x1b[K";
                } else {
                    byErasing += "\x1b[";
                    if (end - col != 1) appendNumber(byErasing, end - col);
                    byErasing += 'X';
                }
                for (int c = col; c < end; ++c) erased[c - 1] = blank_;
                if (next <= kCols) {
                    moveTo(writing, written, row, next, target, byWriting);
                    moveTo(erasing, erased, row, next, target, byErasing);
                }
                const bool erase = byErasing.size() < byWriting.size();
                out += erase ? byErasing : byWriting;
                brush_ = erase ? erasing : writing;
                shown = erase ? erased : written;
                col = end - 1;
                continue;
            }
        }
        if (brush_.row != row || brush_.col != col) moveTo(brush_, shown, row, col, target, out);
        put(brush_, shown, col, target[col - 1], out);
    }
}

// What writing the target's cells from column `from` up to `to` costs, from the brush.
int TerminalPainter::bridgeCost(const Brush& brush, int from, int to, const Row& target) const {
    int cost = 0;
    Pen pen = brush.pen;
    for (int c = from; c < to; ++c) {
        const Pen want = penFor(target[c - 1]);
        cost += planPen(pen, want).cost +
                static_cast<int>(glyphText(target[c - 1].code, style_.utf8).size());
        pen = want;
    }
    return cost;
}

// Takes the cursor to a cell of the target row by the cheapest way: CUP; a relative move;
// CR (or CR LF for the next row) and a relative move; along a row forward by CUF or by
// writing the cells on the way, back by CUB or by backspaces.
void TerminalPainter::moveTo(Brush& brush, Row& shown, int row, int col, const Row& target,
                             std::string& out) const {
    if (row == brush.row && col == brush.col) return;
    const auto across = [&](int from, bool mayBridge) {
        if (col > from) {
            const int step = stepCost(col - from);
            if (mayBridge && col - from <= kLongestMove) {
                const int write = bridgeCost(brush, from, col, target);
                if (write <= step) return std::pair{write, true};
            }
            return std::pair{step, false};
        }
        if (col < from) return std::pair{std::min(stepCost(from - col), from - col), false};
        return std::pair{0, false};
    };
    const int dr = row - brush.row;
    const int down = dr == 0 ? 0 : stepCost(dr > 0 ? dr : -dr);

    Way best = Way::Cup;
    int bestCost = cupCost(row, col);
    bool bridge = false;
    auto consider = [&](Way way, std::pair<int, bool> horizontal, int vertical) {
        if (vertical + horizontal.first < bestCost) {
            best = way;
            bestCost = vertical + horizontal.first;
            bridge = horizontal.second;
        }
    };
    if (brush.col >= 1 && brush.col <= kCols)
        consider(Way::Relative, across(brush.col, true), down);
    if (brush.col != 0) {
        const auto fromStart = across(1, true);
        consider(Way::Return, fromStart, 1 + down);
        if (dr == 1 && brush.row < kRows - 1) consider(Way::ReturnLineFeed, fromStart, 2);
    }

    int from = brush.col;
    switch (best) {
        case Way::Cup:
            appendCup(out, row, col);
            brush.row = row;
            brush.col = col;
            return;
        case Way::ReturnLineFeed:
            out += "\r\n";
            from = 1;
            break;
        case Way::Return:
            out += '\r';
            from = 1;
            [[fallthrough]];
        case Way::Relative:
            if (dr != 0) appendStep(out, dr > 0 ? dr : -dr, dr > 0 ? 'B' : 'A');
            break;
    }
    brush.row = row;
    brush.col = from;
    if (col > from) {
        if (bridge) {
            for (int c = from; c < col; ++c) put(brush, shown, c, target[c - 1], out);
        } else {
            appendStep(out, col - from, 'C');
        }
    } else if (col < from) {
        if (from - col < stepCost(from - col))
            out.append(static_cast<std::size_t>(from - col), '\b');
        else
            appendStep(out, from - col, 'D');
    }
    brush.col = col;
}

void TerminalPainter::setPen(Brush& brush, const Pen& pen, std::string& out) {
    appendPen(out, brush.pen, pen);
    brush.pen = pen;
}

void TerminalPainter::put(Brush& brush, Row& shown, int col, const Look& look,
                          std::string& out) const {
    if (const Pen pen = penFor(look); !(pen == brush.pen)) setPen(brush, pen, out);
    const std::string_view glyph = glyphText(look.code, style_.utf8);
    if (glyph.size() == 1)
        out += glyph.front();
    else
        out += glyph;
    shown[col - 1] = look;
    brush.col = col + 1;  // after the last column the wrap is pending: no relative move then
}

std::string screenDifference(const VirtualTerminal& before, const VirtualTerminal& after,
                             const GlyphStyle& style) {
    TerminalPainter painter(style);
    painter.assume(before);
    std::string out;
    painter.update(after, out);
    return out;
}

std::string paintScreen(const VirtualTerminal& vt, const GlyphStyle& style) {
    TerminalPainter painter(style);
    std::string out;
    painter.paint(vt, out);
    return out;
}

}  // namespace crib
