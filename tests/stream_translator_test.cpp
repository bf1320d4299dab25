/*
 * Checks the translation of the game's terminal codes into ANSI sequences, first against tables of
 * expected strings and then by comparing screens. For the screens, gameStream() records what the
 * game writes; VirtualTerminal reads that stream as it stands, while AnsiScreen reads what
 * StreamTranslator makes of it, and the two are compared cell by cell. The last two tests turn to
 * paintScreen(), which redraws from a VirtualTerminal's state and must leave an AnsiScreen with
 * the cells, cursor and renditions that the stream itself would leave.
 */
#include "host/stream_translator.hpp"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "host/virtual_terminal.hpp"
#include "screen/codes.hpp"
#include "screen/screen.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

// Takes codes as numbers because many are above 127: the cast keeps the low eight bits, so 142
// becomes the byte 0x8e whether char is signed or not.
std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

struct Case {
    const char* name;
    // A std::string rather than a char pointer, since an input may contain a NUL byte.
    std::string in;
    std::string out;
};

// ESC Y is followed by a row byte and a column byte. Rows count from 0 with an offset of 32,
// columns from 1 with an offset of 31: 0x35 is 53, row 21, sent as 22 because ANSI counts from 1;
// 0x22 is 34, column 3, sent unchanged. Some literals are split because a hex escape swallows any
// hex digit after it: "\x1bE" would be read as one escape.
const Case kControlStrings[] = {
    {"cursor to row 0, column 1", "\x1bY  ", "\x1b[1;1H"},
    {"cursor to row 21, column 3", "\x1bY\x35\x22", "\x1b[22;3H"},
    {"cursor to row 22, column 78", "\x1bY\x36\x6d", "\x1b[23;78H"},
    {"clear",
     "\x1b"
     "E",
     "\x1b[H\x1b[2J"},
    {"reverse on", "\x1bp", "\x1b[7m"},
    {"reverse off", "\x1bq", "\x1b[27m"},
    {"emphasis on", "\x1b(", "\x1b[1m"},
    {"emphasis off", "\x1b)", "\x1b[22m"},
    {"set-up hides the cursor", "\x1bx5", "\x1b[?25l"},
    {"line end", "\r\n", "\r\n"},
    {"text", "TURN UP", "TURN UP"},
    {"unknown sequence shows nothing",
     "\x1bZ"
     "A",
     "A"},
    {"other controls show nothing",
     "\x01\x07\x08\x0c"
     "B",
     "B"},
    {"NUL takes a column", std::string("\0", 1), " "},
    {"code without a role", bytes({142, 255}), "??"},
    {"suit mark", "10\x1b(H\x1b)", "10\x1b[1mH\x1b[22m"},
};

TEST(StreamTranslator, TranslatesEachControlString) {
    for (const Case& c : kControlStrings) {
        // A fresh translator for each case, so a rendition or an unfinished sequence cannot leak
        // into the next one.
        StreamTranslator t({true, true});
        EXPECT_EQ(t.translate(c.in), c.out) << c.name;
    }
}

TEST(StreamTranslator, CompletesSequencesSplitBetweenWrites) {
    for (const Case& c : kControlStrings) {
        StreamTranslator t({true, true});
        std::string out;
        // One byte per call, all appended to the same out. The translator has to hold ESC Y and
        // its row until the column arrives in the fourth call, then write one complete sequence.
        for (char b : c.in) t.translate(std::string_view(&b, 1), out);
        EXPECT_EQ(out, c.out) << c.name;
    }
}

struct GlyphCase {
    int code;
    const char* utf8;
    const char* ascii;
};

// Code 142 is left out: it has no glyph of its own and comes out as "?", which kControlStrings
// covers.
const GlyphCase kGlyphs[] = {
    {128, "\u00b7", "."},  {129, "\u25cf", "*"}, {130, "\u25c6", "#"},  {131, "\u2665", "h"},
    {132, "\u2663", "c"},  {133, "\u2666", "d"}, {134, "\u2660", "s"},  {135, "\u255d", "+"},
    {136, "\u2557", "+"},  {137, "\u255a", "+"}, {138, "\u2554", "+"},  {139, "\u2550", "-"},
    {140, "\u2551", "|"},  {141, "\u2588", "#"}, {143, "\u25e5", "\\"}, {144, "\u25e2", "/"},
    {145, "\u25e3", "\\"}, {146, "\u25b2", "^"}, {179, "\u2502", "|"},  {191, "\u2510", "+"},
    {192, "\u2514", "+"},  {196, "\u2500", "-"}, {217, "\u2518", "+"},  {218, "\u250c", "+"},
};

TEST(StreamTranslator, ShowsEachGraphicCodeInBothTables) {
    for (const GlyphCase& g : kGlyphs) {
        const std::string in(1, static_cast<char>(g.code));
        // Colour is off here, so 131 and 133 come out as bare glyphs without the red sequences
        // around them.
        EXPECT_EQ(StreamTranslator({true, false}).translate(in), g.utf8) << g.code;
        EXPECT_EQ(StreamTranslator({false, false}).translate(in), g.ascii) << g.code;
    }
}

TEST(StreamTranslator, PaintsOnlyHeartsAndDiamondsRed) {
    for (int code = 0; code < 256; ++code) {
        // 27 is ESC, which opens a sequence and has no glyph to compare.
        if (code == 27) continue;
        const std::string in(1, static_cast<char>(code));
        for (bool utf8 : {true, false}) {
            const std::string out = StreamTranslator({utf8, true}).translate(in);
            const std::string plain = StreamTranslator({utf8, false}).translate(in);
            if (code == 131 || code == 133) {
                EXPECT_EQ(out, "\x1b[31m" + plain + "\x1b[39m") << code;
            } else {
                EXPECT_EQ(out, plain) << code;  // no other byte changes colour
            }
        }
    }
}

TEST(StreamTranslator, AsciiTableIsPlainAsciiOneCharacterEach) {
    for (int code = 0; code < 256; ++code) {
        // Asks the glyph table directly, so codes the translator would act on as controls, such as
        // 13, are checked too.
        const std::string_view g = glyphText(static_cast<unsigned char>(code), false);
        ASSERT_EQ(g.size(), 1u) << code;
        EXPECT_TRUE(g[0] >= 32 && g[0] < 127) << code;
    }
}

// Every glyph must take exactly one column, or the layout's columns would slide.
TEST(StreamTranslator, EveryUtf8GlyphIsOneCharacterOneColumnWide) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    // mbrtowc and wcwidth both follow LC_CTYPE; outside a UTF-8 locale they would reject or
    // mismeasure these glyphs.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "en_US.UTF-8"))
        GTEST_SKIP() << "no UTF-8 locale on this machine";
    for (int code = 0; code < 256; ++code) {
        const std::string_view g = glyphText(static_cast<unsigned char>(code), true);
        std::mbstate_t state{};
        wchar_t wc = 0;
        // n is the byte length of the first character, so it equals the size only if the text is
        // exactly one character. The error results are huge values and cannot match.
        const std::size_t n = std::mbrtowc(&wc, g.data(), g.size(), &state);
        EXPECT_EQ(n, g.size()) << "code " << code << " is not one character";
        EXPECT_EQ(::wcwidth(wc), 1) << "code " << code;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, before.c_str());
}

// A little model of a modern terminal, enough to read back what the translation shows: the
// cursor, clears, the renditions and colours used, UTF-8 characters one column each.
struct AnsiCell {
    std::string glyph = " ";
    bool reverse = false;
    bool bold = false;
    bool red = false;
    // Compares the glyph and all three flags; the comparison of whole cell arrays below relies on
    // it.
    bool operator==(const AnsiCell&) const = default;
};

class AnsiScreen {
  public:
    // Each sequence must be complete within one call, as nothing unfinished is kept between calls.
    // The function returns void because gtest's ASSERT macros leave it with a plain return.
    void feed(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            const auto ch = static_cast<unsigned char>(s[i]);
            if (ch == 27) {
                ASSERT_LT(i + 1, s.size());
                ASSERT_EQ(s[i + 1], '[') << "only CSI sequences are sent";
                // Parameters run up to the first byte from 0x40 to 0x7e, which names the command.
                // In ESC [ 2 J, j stops at the J, params is "2" and reading resumes just after the
                // J.
                std::size_t j = i + 2;
                while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7e)) ++j;
                ASSERT_LT(j, s.size());
                csi(std::string(s.substr(i + 2, j - i - 2)), s[j]);
                i = j + 1;
            } else if (ch == '\r') {
                col = 0;
                ++i;
            } else if (ch == '\n') {
                // On the bottom row the cursor stays put; scrolling is not modelled.
                if (row < kRows - 1) ++row;
                ++i;
            } else {
                // The first byte gives the length in UTF-8: U+00B7 starts with 0xc2 and takes two
                // bytes, U+2665 starts with 0xe2 and takes three.
                std::size_t len = ch < 0x80 ? 1 : ch < 0xe0 ? 2 : ch < 0xf0 ? 3 : 4;
                put(std::string(s.substr(i, len)));
                i += len;
            }
        }
    }

    static constexpr int kRows = 24;
    static constexpr int kCols = 80;
    // Every cell a blank (a brace initializer here crashes clang 14).
    std::array<std::array<AnsiCell, kCols>, kRows> cells;
    // Row and column both count from 0, unlike the ANSI parameters.
    int row = 0;
    int col = 0;
    bool cursorHidden = false;
    bool reverse = false, bold = false, red = false;

  private:
    void put(std::string glyph) {
        // A glyph beyond the right edge is dropped but still moves the cursor on; lines do not
        // wrap.
        if (row < kRows && col < kCols) cells[row][col] = {glyph, reverse, bold, red};
        ++col;
    }
    void csi(const std::string& params, char final) {
        std::vector<int> n;
        std::string cur;
        // The added ";" closes the last parameter. Empty params therefore give a single 0, which
        // for 'm' means reset.
        for (char c : params + ";") {
            if (c == ';') {
                // "?25" is read as -25: the private modes are told apart by their sign.
                if (cur.empty())
                    n.push_back(0);
                else if (cur[0] == '?')
                    n.push_back(-std::atoi(cur.c_str() + 1));
                else
                    n.push_back(std::atoi(cur.c_str()));
                cur.clear();
            } else {
                cur += c;
            }
        }
        switch (final) {
            case 'H':
                // "22;3" becomes row 21, column 2; without parameters the cursor goes home.
                row = params.empty() ? 0 : n[0] - 1;
                col = params.empty() ? 0 : n[1] - 1;
                break;
            case 'J':
                // Clearing leaves the cursor where it is, which is why the translated clear sends
                // ESC [ H as well.
                ASSERT_EQ(n[0], 2);
                for (auto& r : cells) r.fill(AnsiCell{});
                break;
            case 'l':
            case 'h':
                if (n[0] == -25) cursorHidden = final == 'l';
                break;
            case 'm':
                for (int v : n) {
                    if (v == 0)
                        reverse = bold = red = false;
                    else if (v == 1)
                        bold = true;
                    else if (v == 22)
                        bold = false;
                    else if (v == 7)
                        reverse = true;
                    else if (v == 27)
                        reverse = false;
                    else if (v == 31)
                        red = true;
                    else if (v == 39)
                        red = false;
                    else
                        ADD_FAILURE() << "rendition " << v;
                }
                break;
            default:
                ADD_FAILURE() << "sequence ending in " << final;
        }
    }
};

// The start-up screen, then cards of every suit and the face cards over it, with the
// renditions of the score line: a stream like the game's.
std::string gameStream() {
    test::ScriptedHost host;
    Screen screen(host);
    screen.start();
    const int ranks[] = {11, 12, 13, 1, 10, 5};
    // Suits run 1, 2, 3, 4, 1, 2 and the columns are 1, 13, 25, 37, 49 and 61.
    for (int i = 0; i < 6; ++i)
        screen.drawCard(makeCard(ranks[i], Suit{static_cast<std::int8_t>(1 + i % 4)}), 12 * i + 1);
    screen.printAt(0, 1,
                   std::string(emphasisOn) + std::string(reverseOn) + " 12 " +
                       std::string(reverseOff) + std::string(emphasisOff));
    screen.label(8, 49, "TURN UP");
    return host.output();
}

TEST(StreamTranslator, TranslatedStreamShowsTheGameScreen) {
    const std::string stream = gameStream();
    VirtualTerminal vt;
    vt.feed(stream);
    for (bool utf8 : {true, false}) {
        const GlyphStyle style{utf8, true};
        AnsiScreen shown;
        shown.feed(StreamTranslator(style).translate(stream));
        for (int r = 0; r < 24; ++r) {
            for (int c = 1; c <= 80; ++c) {
                const Cell& want = vt.at(r, c);
                // VirtualTerminal counts columns from 1, cells from 0; rows start at 0 in both.
                const AnsiCell& got = shown.cells[r][c - 1];
                ASSERT_EQ(got.glyph, glyphText(want.ch, utf8)) << r << "," << c;
                ASSERT_EQ(got.reverse, want.reverse) << r << "," << c;
                ASSERT_EQ(got.bold, want.emphasis) << r << "," << c;
                // The game's stream carries no colour, so the expected red follows from the
                // character code alone.
                ASSERT_EQ(got.red, want.ch == 131 || want.ch == 133) << r << "," << c;
            }
        }
        EXPECT_EQ(shown.row, vt.cursorRow());
        EXPECT_EQ(shown.col + 1, vt.cursorCol());
        EXPECT_TRUE(shown.cursorHidden);
    }
}

TEST(StreamTranslator, PaintingTheScreenShowsWhatTheStreamShowed) {
    const std::string stream = gameStream();
    VirtualTerminal vt;
    vt.feed(stream);
    for (bool utf8 : {true, false}) {
        const GlyphStyle style{utf8, true};
        AnsiScreen streamed, painted;
        streamed.feed(StreamTranslator(style).translate(stream));
        painted.feed("\x1b[4;4Hx\x1b[6;1H");  // whatever stood there, wherever the cursor was
        // Starting from a dirty screen shows that painting clears old cells and places the cursor
        // itself.
        painted.feed(paintScreen(vt, style));
        EXPECT_TRUE(painted.cells == streamed.cells);
        EXPECT_EQ(painted.row, streamed.row);
        EXPECT_EQ(painted.col, streamed.col);
        EXPECT_EQ(painted.cursorHidden, streamed.cursorHidden);
        EXPECT_EQ(painted.reverse, streamed.reverse);
        EXPECT_EQ(painted.bold, streamed.bold);
    }
}

TEST(StreamTranslator, PaintingKeepsARenditionTheGameLeftOn) {
    VirtualTerminal vt;
    // A is written plain at row 0, column 1, then reverse and emphasis go on before B. Neither is
    // turned off, so painting must end with both still on for whatever the game writes next.
    vt.feed("\x1bY  A\x1bp\x1b(B");
    AnsiScreen painted;
    painted.feed(paintScreen(vt, {}));
    EXPECT_TRUE(painted.reverse);
    EXPECT_TRUE(painted.bold);
    EXPECT_FALSE(painted.cursorHidden);  // no set-up was written
    // Two glyphs from column 0 leave the cursor at 2.
    EXPECT_EQ(painted.col, 2);
}

}  // namespace
}  // namespace crib
