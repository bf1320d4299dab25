#include "host/terminal_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/virtual_terminal.hpp"
#include "support/ansi_terminal.hpp"
#include "support/game_flushes.hpp"

namespace crib {
namespace {

using test::AnsiCell;
using test::AnsiTerminal;
using test::differenceFrom;

constexpr GlyphStyle kStyles[] = {{true, true}, {true, false}, {false, true}, {false, false}};

std::string name(const GlyphStyle& s) {
    return std::string(s.utf8 ? "UTF-8" : "ASCII") + (s.colour ? ", colour" : ", no colour");
}

// The game's cursor addressing: row from 0, column from 1.
std::string at(int row, int col) {
    return std::string("\x1bY") + static_cast<char>(row + 32) + static_cast<char>(col + 31);
}

std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

VirtualTerminal screenOf(std::string_view stream) {
    VirtualTerminal vt;
    vt.feed(stream);
    return vt;
}

// A terminal showing vt as TerminalPainter::assume takes it: the whole screen painted, the
// cursor where the game's is and the game's renditions on.
AnsiTerminal assumedShowing(const VirtualTerminal& vt, const GlyphStyle& style) {
    AnsiTerminal term;
    term.feed(paintScreen(vt, style));
    term.feed(std::string("\x1b[0m") + (vt.reverse() ? "\x1b[7m" : "") +
              (vt.emphasis() ? "\x1b[1m" : ""));
    return term;
}

// Two terminals show the same: cells, renditions, colours, the cursor where it shows.
bool sameShown(const AnsiTerminal& a, const AnsiTerminal& b) {
    return a.cells() == b.cells() && a.cursorHidden() == b.cursorHidden() &&
           (a.cursorHidden() || (a.row() == b.row() && a.col() == b.col()));
}

// Every graphic code of the screen model shows a glyph of its own in the UTF-8 table, one that
// no other code and no printable character shows, and a glyph in the ASCII table; the codes
// the model does not name show as "?".
TEST(Glyphs, ShowEachGraphicCodeOfTheScreenModel) {
    std::set<std::string_view> utf8Seen;
    for (int code = 32; code < 127; ++code)
        utf8Seen.insert(glyphText(static_cast<unsigned char>(code), true));
    for (char c : glyph::kAll) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_NE(glyphText(code, true), "?") << int{code};
        EXPECT_NE(glyphText(code, false), "?") << int{code};
        EXPECT_TRUE(utf8Seen.insert(glyphText(code, true)).second)
            << "code " << int{code} << " looks like another";
    }
    for (int code = 128; code < 256; ++code) {
        const auto c = static_cast<char>(code);
        if (std::find(std::begin(glyph::kAll), std::end(glyph::kAll), c) != std::end(glyph::kAll))
            continue;
        EXPECT_EQ(glyphText(static_cast<unsigned char>(code), true), "?") << code;
        EXPECT_EQ(glyphText(static_cast<unsigned char>(code), false), "?") << code;
    }
    EXPECT_EQ(glyphText(0, true), " ");
    EXPECT_EQ(glyphText('A', false), "A");
}

// The suits as a player reads them, in both tables.
TEST(Glyphs, ShowTheSuitsAsTheirSymbolsAndLetters) {
    const char* const utf8[] = {"\u2665", "\u2663", "\u2666", "\u2660"};
    const char* const ascii[] = {"h", "c", "d", "s"};
    for (int s = 1; s <= 4; ++s) {
        const auto code = static_cast<unsigned char>(glyph::suit(s));
        EXPECT_EQ(glyphText(code, true), utf8[s - 1]) << s;
        EXPECT_EQ(glyphText(code, false), ascii[s - 1]) << s;
    }
}

TEST(Glyphs, AsciiTableIsPlainAsciiOneCharacterEach) {
    for (int code = 0; code < 256; ++code) {
        const std::string_view g = glyphText(static_cast<unsigned char>(code), false);
        ASSERT_EQ(g.size(), 1u) << code;
        EXPECT_TRUE(g[0] >= 32 && g[0] < 127) << code;
    }
}

// Every glyph must take exactly one column, or the layout's columns would slide.
TEST(Glyphs, EveryUtf8GlyphIsOneCharacterOneColumnWide) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "en_US.UTF-8"))
        GTEST_SKIP() << "no UTF-8 locale on this machine";
    for (int code = 0; code < 256; ++code) {
        const std::string_view g = glyphText(static_cast<unsigned char>(code), true);
        std::mbstate_t state{};
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, g.data(), g.size(), &state);
        EXPECT_EQ(n, g.size()) << "code " << code << " is not one character";
        EXPECT_EQ(::wcwidth(wc), 1) << "code " << code;
    }
    std::setlocale(LC_CTYPE, before.c_str());
}

// Every code the game can write, at a cell of its own: red exactly for hearts and diamonds,
// and only with colour on.
TEST(TerminalPainter, PaintsOnlyHeartsAndDiamondsRed) {
    std::string stream;
    for (int code = 32; code < 256; ++code)
        stream += at(1 + code / 64, 1 + code % 64) + bytes({code});
    const VirtualTerminal vt = screenOf(stream);
    for (const GlyphStyle& style : kStyles) {
        AnsiTerminal term;
        term.feed(paintScreen(vt, style));
        EXPECT_EQ(differenceFrom(term, vt, style), "") << name(style);
        for (int code = 32; code < 256; ++code)
            EXPECT_EQ(term.at(1 + code / 64, code % 64).red,
                      style.colour && (code == static_cast<unsigned char>(glyph::hearts) ||
                                       code == static_cast<unsigned char>(glyph::diamonds)))
                << code << ", " << name(style);
    }
}

// The screen the game had made, on a terminal that showed anything at all: whole again.
TEST(TerminalPainter, PaintingShowsTheWholeScreenOverWhateverStoodThere) {
    const auto flushes = test::gameFlushes(7);
    std::string stream;
    for (std::size_t i = 0; i < flushes.size() / 3; ++i) stream += flushes[i];
    const VirtualTerminal vt = screenOf(stream);
    for (const GlyphStyle& style : kStyles) {
        AnsiTerminal term;
        term.feed("\x1b[7;31;1m\x1b[4;4HSCRIBBLE\x1b[?25h\x1b[24;70Hmore");
        term.feed(paintScreen(vt, style));
        EXPECT_EQ(differenceFrom(term, vt, style), "") << name(style);
        // The cursor goes where the game left it, though hidden.
        EXPECT_EQ(term.row(), vt.cursorRow());
        EXPECT_EQ(term.col() + 1, vt.cursorCol());
    }
}

// Each control string of the game's stream, written over a screen with text, reverse and
// emphasis on it, shows after the update exactly what the game's screen holds, as the whole
// screen painted afresh shows it.
TEST(TerminalPainter, EachControlStringShowsWhatTheScreenHolds) {
    const std::string base = "\x1bx5" + at(0, 1) + "\x1bp MY SCORE \x1bq" + at(21, 3) +
                             "TURN UP\x1b(10\x1b)" + at(5, 10) + "CARDS";
    const struct {
        const char* name;
        std::string change;
    } kCases[] = {
        {"cursor to row 21, column 3, text", at(21, 3) + "HELLO"},
        {"cursor to row 22, column 78", at(22, 78) + "Z"},
        {"clear",
         "\x1b"
         "E" +
             at(3, 3) + "AFTER"},
        {"reverse on and off", "\x1bpREV\x1bqNORMAL"},
        {"emphasis on and off", "\x1b(BOLD\x1b)PLAIN"},
        {"a rendition left on", at(9, 1) + "\x1bp\x1b(ON"},
        {"line end", "AB\r\nCD\r\n\r\nEF"},
        {"text over text", at(5, 12) + "AR"},
        {"blanks over text", at(5, 10) + "     "},
        {"unknown sequence shows nothing",
         "\x1bZ"
         "A"},
        {"other controls show nothing",
         "\x01\x07\x08\x0c"
         "B"},
        {"NUL takes a column as a blank", at(0, 2) + std::string("\0", 1)},
        {"codes without a role", bytes({142, 255})},
        {"suits and a face", at(12, 5) + bytes({131, 132, 133, 134, 141, 143, 144, 145, 146})},
        {"the board's pegs", at(2, 5) + bytes({129, ' ', 128, ' ', 130})},
    };
    for (const GlyphStyle& style : kStyles) {
        for (const auto& c : kCases) {
            const VirtualTerminal after = screenOf(base + c.change);
            AnsiTerminal before = assumedShowing(screenOf(base), style), then;
            then.feed(paintScreen(after, style));
            before.feed(screenDifference(screenOf(base), after, style));
            EXPECT_EQ(differenceFrom(before, after, style), "") << c.name << ", " << name(style);
            EXPECT_TRUE(sameShown(before, then)) << c.name << ", " << name(style);
        }
    }
}

// What small updates cost. The cursor of the terminal starts where the game's was; the game
// writes the whole field again, as it does, and only what differs goes out.
TEST(TerminalPainter, SmallUpdatesCostOnlyTheirCells) {
    // A screen like the game's: the heading, a row of the board with pegs in it, a card, the
    // message line in its frame; the set-up has hidden the cursor.
    std::string holes;
    for (int k = 0; k < 30; ++k) holes += bytes({128, ' '}) + (k % 5 == 4 ? " " : "");
    auto message = [](const std::string& text) {
        return at(21, 3) + text + std::string(69 - text.size(), ' ');
    };
    const std::string card = at(9, 1) + bytes({218, 196, 196, 196, 191}) + at(10, 1) +
                             bytes({179}) + "10" + bytes({131, 179}) + at(11, 1) +
                             bytes({192, 196, 196, 196, 217});
    const std::string base =
        "\x1bx5\x1b"
        "E" +
        at(0, 1) + "\x1bp MY SCORE \x1bq" + at(2, 5) + holes + at(2, 7) + bytes({129}) + card +
        at(20, 2) + bytes({138}) + std::string(70, static_cast<char>(139)) + bytes({136}) +
        at(21, 2) + bytes({140}) + at(21, 73) + bytes({140}) + message("PLAYING FOR TWO") +
        at(14, 1) + "A LINE OF TEXT THAT ENDS HERE";
    const struct {
        const char* name;
        GlyphStyle style;
        std::string change;
        std::string cost;
    } kCases[] = {
        {"nothing written", {true, true}, "", ""},
        {"the same card drawn over itself", {true, true}, card, ""},
        {"the same message again", {true, true}, message("PLAYING FOR TWO"), ""},
        {"one changed cell", {true, true}, at(5, 10) + "X", "\x1b[6;10HX"},
        {"a changed word on the message line",
         {true, true},
         message("PLAYING FOR SIX"),
         "\x1b[22;15HSIX"},
        // The peg leaves its hole for the next one; the blank between is written, not skipped.
        {"a peg step",
         {true, true},
         at(2, 7) + bytes({128}) + at(2, 9) + bytes({129}),
         "\x1b[3;7H\u00b7 \u25cf"},
        {"a peg step in ASCII",
         {false, true},
         at(2, 7) + bytes({128}) + at(2, 9) + bytes({129}),
         "\x1b[3;7H. *"},
        {"a red suit", {true, true}, at(10, 4) + bytes({133}), "\x1b[11;4H\x1b[31m\u2666"},
        {"a red suit without colour", {true, false}, at(10, 4) + bytes({133}), "\x1b[11;4H\u2666"},
        {"a red suit for a black one", {true, true}, at(10, 4) + bytes({132}), "\x1b[11;4H\u2663"},
        // A red suit turned black where the ASCII table shows both as letters: only the colour.
        {"hearts to the letter h in ASCII", {false, true}, at(10, 4) + "h", "\x1b[11;4Hh"},
        {"hearts to the letter h in ASCII without colour", {false, false}, at(10, 4) + "h", ""},
        {"the heading out of reverse", {true, true}, at(0, 1) + " MY SCORE ", "\x1b[H MY SCORE "},
        {"a line cut short",
         {true, true},
         at(14, 1) + "A LINE" + std::string(30, ' '),
         "\x1b[22D\x1b[K"},
        {"blanks in the middle of a line",
         {true, true},
         at(14, 3) + std::string(20, ' '),
         "\rA \x1b[20X"},
        {"two cells apart on one row",
         {true, true},
         at(5, 10) + "X" + at(5, 14) + "Y",
         "\x1b[6;10HX   Y"},
        {"two cells far apart on one row",
         {true, true},
         at(5, 10) + "X" + at(5, 24) + "Y",
         "\x1b[6;10HX\x1b[13CY"},
        {"the next row down",
         {true, true},
         at(5, 10) + "X" + at(6, 10) + "Y",
         "\x1b[6;10HX\x1b[B\bY"},
        // The frame in the ASCII table: all four corners are '+', so a corner for another
        // corner changes nothing.
        {"a frame corner for another in ASCII", {false, true}, at(20, 2) + bytes({137}), ""},
    };
    for (const auto& c : kCases) {
        const std::string diff =
            screenDifference(screenOf(base), screenOf(base + c.change), c.style);
        EXPECT_EQ(diff, c.cost) << c.name;
        // And it shows what the game's screen holds.
        const VirtualTerminal after = screenOf(base + c.change);
        AnsiTerminal shown = assumedShowing(screenOf(base), c.style);
        shown.feed(diff);
        EXPECT_EQ(differenceFrom(shown, after, c.style), "") << c.name;
    }
}

// Whole games, both tables, colour on and off: after every flush the terminal fed only the
// painter's output shows exactly the shadow screen, as the whole screen painted afresh shows
// it, for fewer bytes than painting it whole at each flush. Now and then the terminal's state is
// lost (another program scribbles on it) and the next update paints the whole screen.
TEST(TerminalPainter, WholeGamesShowTheShadowScreenAfterEveryFlush) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        const auto flushes = test::gameFlushes(seed);
        ASSERT_GT(flushes.size(), 100u);
        for (const GlyphStyle& style : kStyles) {
            std::mt19937 rng(seed);
            TerminalPainter painter(style);
            VirtualTerminal vt;
            AnsiTerminal term;
            std::size_t sent = 0, painted = 0, lost = 0;
            for (std::size_t i = 0; i < flushes.size(); ++i) {
                vt.feed(flushes[i]);
                const std::string whole = paintScreen(vt, style);
                painted += whole.size();
                AnsiTerminal fresh;
                fresh.feed(whole);
                if (rng() % 400 == 0) {
                    painter.forget();
                    term.feed("\x1b[7;31m\x1b[5;5HSCRIBBLE\x1b[?25h");
                    ++lost;
                }
                std::string out;
                painter.update(vt, out);
                sent += out.size();
                term.feed(out);
                const std::string diff = differenceFrom(term, vt, style);
                ASSERT_EQ(diff, "") << "seed " << seed << ", " << name(style) << ", flush " << i;
                ASSERT_TRUE(sameShown(term, fresh))
                    << "seed " << seed << ", " << name(style) << ", flush " << i;
            }
            EXPECT_GT(lost, 0u);
            EXPECT_LT(sent, painted) << "seed " << seed << ", " << name(style);
        }
    }
}

}  // namespace
}  // namespace crib
