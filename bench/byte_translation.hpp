/*
 * Turns a stream of VT52-style escapes into ANSI sequences by a small state machine fed one byte
 * at a time. The state outlives each call, so a sequence cut between two calls resumes in the
 * next, and one object must see one stream's bytes in order. Output is appended to the caller's
 * string.
 */
#pragma once
// The game's stream translated byte by byte for a modern terminal, as the host sent it before
// it sent only what changed: every control string and glyph as it comes. The measure of what
// the differences save; what the terminal shows is the shadow screen's, tested by its own.

#include <string>
#include <string_view>

#include "host/terminal_painter.hpp"

namespace crib::bench {

class ByteTranslation {
  public:
    explicit ByteTranslation(GlyphStyle style) : style_(style) {}

    void translate(std::string_view bytes, std::string& out) {
        for (char c : bytes) {
            const auto ch = static_cast<unsigned char>(c);
            switch (esc_) {
                case Esc::Start:
                    // Set before the letter is looked at, so an unknown letter ends the sequence
                    // and prints nothing; only Y and x go on to wait for more bytes.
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
                            break;
                    }
                    continue;
                case Esc::RowByte:
                    rowByte_ = ch;
                    esc_ = Esc::ColByte;
                    continue;
                case Esc::ColByte:
                    // Row and column come as the zero-based place plus 32, while ANSI counts from
                    // one, hence 31: bytes 37 and 42 give row 6, column 11.
                    out += "\x1b[" + std::to_string(rowByte_ - 31) + ";" + std::to_string(ch - 31) +
                           "H";
                    esc_ = Esc::None;
                    continue;
                case Esc::SetupArg:
                    // Any other argument is swallowed, so it never prints as a glyph.
                    if (ch == '5') out += "\x1b[?25l";
                    esc_ = Esc::None;
                    continue;
                case Esc::None:
                    break;
            }
            if (ch == 27) {
                esc_ = Esc::Start;
            } else if (ch == '\r' || ch == '\n') {
                // Control bytes other than these two, escape and zero are dropped; zero is drawn
                // as a glyph.
                out += c;
            } else if (ch >= 32 || ch == 0) {
                const bool red = style_.colour && glyph::isRed(ch);
                if (red) out += "\x1b[31m";
                out += glyphText(ch, style_.utf8);
                // Resets the foreground colour alone, so reverse video and bold carry on.
                if (red) out += "\x1b[39m";
            }
        }
    }
    std::string translate(std::string_view bytes) {
        std::string out;
        translate(bytes, out);
        return out;
    }

  private:
    GlyphStyle style_;
    enum class Esc { None, Start, RowByte, ColByte, SetupArg } esc_ = Esc::None;
    int rowByte_ = 0;
};

}  // namespace crib::bench
