#pragma once
// Turns the game's own screen stream (its control strings and graphic codes) into what a
// modern terminal understands: ANSI control sequences and UTF-8 glyphs, or plain ASCII where
// the terminal's character set is not UTF-8. Pure: bytes in, bytes out, no I/O.

#include <string>
#include <string_view>

namespace crib {

class VirtualTerminal;

struct GlyphStyle {
    bool utf8 = true;    // UTF-8 glyphs; otherwise the ASCII table
    bool colour = true;  // hearts and diamonds in red
};

// What one cell of the game's screen shows: the glyph of a printable character or graphic
// code, one column wide. Codes without a role show as "?".
std::string_view glyphText(unsigned char code, bool utf8);

// Appends the glyph of one cell, wrapped in red for hearts and diamonds when colour is on.
void appendGlyph(std::string& out, unsigned char code, const GlyphStyle& style);

class StreamTranslator {
  public:
    explicit StreamTranslator(GlyphStyle style = {}) : style_(style) {}

    // Appends the terminal's form of bytes to out. A control string split between two calls
    // is completed by the second.
    void translate(std::string_view bytes, std::string& out);
    std::string translate(std::string_view bytes) {
        std::string out;
        translate(bytes, out);
        return out;
    }

    const GlyphStyle& style() const { return style_; }

  private:
    GlyphStyle style_;
    enum class Esc { None, Start, RowByte, ColByte, SetupArg } esc_ = Esc::None;
    int rowByte_ = 0;
};

// The whole screen as the virtual terminal holds it, for one write: cleared, every row drawn
// with its renditions and glyphs, the renditions and the cursor (position and visibility) put
// back as the game left them.
std::string paintScreen(const VirtualTerminal& vt, const GlyphStyle& style);

}  // namespace crib
