#include "host/stream_translator.hpp"

#include <array>

#include "host/virtual_terminal.hpp"

namespace crib {

namespace {

constexpr std::string_view kCsi = "\x1b[";

struct Glyph {
    unsigned char code;
    std::string_view utf8;
    std::string_view ascii;
};

// The graphic codes of the game's screen and what each shows. Every glyph is one column
// wide: box drawing, block elements, geometric shapes and card suits are all narrow.
constexpr Glyph kGlyphs[] = {
    {128, "\u00b7", "."},  // an empty peg hole
    {129, "\u25cf", "*"},  // the computer's peg
    {130, "\u25c6", "#"},  // the user's peg
    {131, "\u2665", "h"},  // hearts
    {132, "\u2663", "c"},  // clubs
    {133, "\u2666", "d"},  // diamonds
    {134, "\u2660", "s"},  // spades
    {135, "\u255d", "+"},  // message frame, bottom right
    {136, "\u2557", "+"},  // top right
    {137, "\u255a", "+"},  // bottom left
    {138, "\u2554", "+"},  // top left
    {139, "\u2550", "-"},  // top and bottom line
    {140, "\u2551", "|"},  // side
    // The face drawings: the stroke, then the pieces. The queen's tail is a band sloping down
    // to the right (upper and lower triangle side by side), and the same lower triangle and
    // its mirror image cut the king's crown into points at its two edges and its middle.
    {141, "\u2588", "#"},   // the solid stroke
    {143, "\u25e5", "\\"},  // the queen's tail, left piece
    {144, "\u25e2", "/"},   // the crown: right piece of each outer point
    {145, "\u25e3", "\\"},  // the crown: left piece of each outer point; the tail, right piece
    {146, "\u25b2", "^"},   // the crown: tip of the middle point
    {179, "\u2502", "|"},   // single line: vertical
    {191, "\u2510", "+"},   // top right
    {192, "\u2514", "+"},   // bottom left
    {196, "\u2500", "-"},   // horizontal
    {217, "\u2518", "+"},   // bottom right
    {218, "\u250c", "+"},   // top left
};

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
        t.utf8[g.code] = g.utf8;
        t.ascii[g.code] = g.ascii;
    }
    return t;
}

constexpr GlyphTable kTable = makeTable();

bool isRedSuit(unsigned char code) { return code == 131 || code == 133; }

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

void moveTo(std::string& out, int row, int col) {  // terminal rows and columns from 1
    out += kCsi;
    appendNumber(out, row);
    out += ';';
    appendNumber(out, col);
    out += 'H';
}

}  // namespace

std::string_view glyphText(unsigned char code, bool utf8) {
    return utf8 ? kTable.utf8[code] : kTable.ascii[code];
}

void appendGlyph(std::string& out, unsigned char code, const GlyphStyle& style) {
    const bool red = style.colour && isRedSuit(code);
    if (red) out += "\x1b[31m";
    out += glyphText(code, style.utf8);
    if (red) out += "\x1b[39m";
}

void StreamTranslator::translate(std::string_view bytes, std::string& out) {
    for (char c : bytes) {
        const auto ch = static_cast<unsigned char>(c);
        switch (esc_) {
            case Esc::Start:
                esc_ = Esc::None;
                switch (ch) {
                    case 'Y':
                        esc_ = Esc::RowByte;
                        break;
                    case 'E':
                        out += "\x1b[H\x1b[2J";
                        break;
                    case 'p':
                        out += "\x1b[7m";
                        break;
                    case 'q':
                        out += "\x1b[27m";
                        break;
                    case '(':
                        out += "\x1b[1m";
                        break;
                    case ')':
                        out += "\x1b[22m";
                        break;
                    case 'x':
                        esc_ = Esc::SetupArg;
                        break;
                    default:
                        break;  // shows nothing, as on the game's own screen
                }
                continue;
            case Esc::RowByte:
                rowByte_ = ch;
                esc_ = Esc::ColByte;
                continue;
            case Esc::ColByte:
                moveTo(out, rowByte_ - 31, ch - 31);
                esc_ = Esc::None;
                continue;
            case Esc::SetupArg:
                if (ch == '5') out += "\x1b[?25l";  // the set-up hides the cursor
                esc_ = Esc::None;
                continue;
            case Esc::None:
                break;
        }
        if (ch == 27) {
            esc_ = Esc::Start;
        } else if (ch == '\r' || ch == '\n') {
            out += c;
        } else if (ch >= 32 || ch == 0) {
            appendGlyph(out, ch, style_);
        }
        // Other control characters show nothing.
    }
}

std::string paintScreen(const VirtualTerminal& vt, const GlyphStyle& style) {
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    bool reverse = false;
    bool emphasis = false;
    auto setRendition = [&](bool rev, bool emph) {
        if (rev != reverse) out += rev ? "\x1b[7m" : "\x1b[27m";
        if (emph != emphasis) out += emph ? "\x1b[1m" : "\x1b[22m";
        reverse = rev;
        emphasis = emph;
    };
    for (int row = 0; row < VirtualTerminal::kRows; ++row) {
        // Plain blanks at either end of a row are already there after the clear.
        int first = 1;
        int last = VirtualTerminal::kCols;
        while (last >= 1 && vt.at(row, last) == Cell{}) --last;
        if (last == 0) continue;
        while (vt.at(row, first) == Cell{}) ++first;
        moveTo(out, row + 1, first);
        for (int col = first; col <= last; ++col) {
            const Cell& cell = vt.at(row, col);
            setRendition(cell.reverse, cell.emphasis);
            appendGlyph(out, cell.ch, style);
        }
    }
    setRendition(vt.reverse(), vt.emphasis());
    if (vt.setups() > 0) out += "\x1b[?25l";
    int col = vt.cursorCol();
    if (col < 1) col = 1;
    if (col > VirtualTerminal::kCols) col = VirtualTerminal::kCols;
    int row = vt.cursorRow();
    if (row < 0) row = 0;
    if (row >= VirtualTerminal::kRows) row = VirtualTerminal::kRows - 1;
    moveTo(out, row + 1, col);
    return out;
}

}  // namespace crib
