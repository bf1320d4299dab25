// The screen's wire format: cursor addressing, the number text, the message frame and the
// order of the start-up.

#include "screen/terminal.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/game.hpp"
#include "screen/board.hpp"
#include "screen/number_text.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

// The cursor sequence for a row and column, written out by hand.
std::string at(int row, int col) {
    // Rows count from 0 and columns from 1, so the offsets 32 and 31 both give a blank as the
    // lowest byte. Row 21, column 3 becomes 53 and 34, the characters 5 and the double quote.
    // Starting from a std::string makes each + append one character.
    return std::string("\x1bY") + static_cast<char>(row + 32) + static_cast<char>(col + 31);
}

TEST(ControlStrings, AreTheBytesOfTheScreenModel) {
    // The escape is written in octal because a hex escape takes in every hex digit that follows:
    // the E after \x1b would be read as part of the number, while an octal escape stops after
    // three digits.
    EXPECT_EQ(clearScreen, "\033E");
    EXPECT_EQ(cursorLead, "\033Y");
    EXPECT_EQ(reverseOn, "\033p");
    EXPECT_EQ(reverseOff, "\033q");
    EXPECT_EQ(emphasisOn, "\033(");
    EXPECT_EQ(emphasisOff, "\033)");
    EXPECT_EQ(terminalSetup, "\033x5");
}

TEST(MoveCursor, SendsRowPlus32AndColumnPlus31WithNoLineEnd) {
    struct Case {
        int row, col;
        std::string bytes;
    };
    // The bytes are spelled out instead of built with at(), so a wrong offset in the helper could
    // not hide the same mistake in moveCursor. For row 9, column 61 they are 9 + 32 = 41, a
    // closing bracket, and 61 + 31 = 92, a backslash.
    const Case cases[] = {
        {0, 1, std::string("\x1bY  ")},   {21, 3, std::string("\x1bY5\"")},
        {0, 75, std::string("\x1bY j")},  {22, 78, std::string("\x1bY6m")},
        {9, 61, std::string("\x1bY)\\")},
    };
    for (const auto& c : cases) {
        test::ScriptedHost host;
        Game g(host);
        g.cursorRow = c.row;
        g.cursorCol = c.col;
        moveCursor(g);
        EXPECT_EQ(host.output(), c.bytes) << "row " << c.row << " col " << c.col;
        EXPECT_EQ(host.screen().cursorRow(), c.row);
        EXPECT_EQ(host.screen().cursorCol(), c.col);
    }
}

TEST(MoveCursor, KeepsTheFieldThatTheCallerLeavesAlone) {
    test::ScriptedHost host;
    Game g(host);
    printAt(g, 21, 3, "X");
    // printAt left 21 and 3 in the cursor fields. moveCursor sends both fields, so changing one
    // moves along a single axis.
    g.cursorRow = 5;  // the column stays at 3
    moveCursor(g);
    EXPECT_EQ(host.output(), at(21, 3) + "X\r\n" + at(5, 3));
}

TEST(PrintAt, PlacesTheCursorWritesTheTextAndEndsTheLine) {
    test::ScriptedHost host;
    Game g(host);
    printAt(g, 8, 49, "TURN UP");
    EXPECT_EQ(host.output(), at(8, 49) + "TURN UP\r\n");
    EXPECT_EQ(g.cursorRow, 8);
    EXPECT_EQ(g.cursorCol, 49);
    EXPECT_EQ(host.screen().text(8, 49, 7), "TURN UP");
    // The line end takes the screen's cursor to the start of row 9, while the game's fields still
    // hold 8 and 49: they record the last address sent, not where the cursor stands.
    EXPECT_EQ(host.screen().cursorRow(), 9);
    EXPECT_EQ(host.screen().cursorCol(), 1);
}

TEST(ClearRows, WritesARunOfBlanksOnEveryRowOfTheRegion) {
    test::ScriptedHost host;
    Game g(host);
    for (int row = 9; row <= 17; ++row) printAt(g, row, 1, std::string(78, '#'));
    // Clearing the log drops the bytes of the fill but leaves the marks on the screen, so the
    // output below is that of clearRows alone and the screen still shows what it spared.
    host.clearLog();
    clearRows(g, 9, 17, 1, 71);
    std::string expected;
    for (int row = 9; row <= 17; ++row) expected += at(row, 1) + std::string(71, ' ') + "\r\n";
    EXPECT_EQ(host.output(), expected);
    EXPECT_EQ(host.screen().text(17, 1, 71), std::string(71, ' '));
    // Of the 78 marks the run of 71 blanks covers the first 71, which leaves seven from column 72
    // on.
    EXPECT_EQ(host.screen().text(9, 72, 7), "#######");
}

TEST(NumberText, LeadingBlankForZeroAndAboveMinusSignBelow) {
    struct Case {
        int value;
        const char* text;
    };
    // The leading blank stands where a minus sign would, so 7 and -1 both take two characters.
    // numberItem adds one blank after either.
    const Case cases[] = {{0, " 0"},  {7, " 7"},    {31, " 31"},   {121, " 121"},
                          {-1, "-1"}, {-15, "-15"}, {-120, "-120"}};
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
        EXPECT_EQ(numberItem(c.value), std::string(c.text) + " ") << c.value;
    }
}

TEST(NumberText, RightAlignedFieldsEndTheFigureInTheLastColumnThenABlank) {
    struct Case {
        int value, width;
        const char* text;
    };
    // The width leaves out the closing blank, so 7 in width 4 gives five characters. The sign
    // place counts towards the width: 999 just fills 4, and 12345 keeps its leading blank although
    // it is already too wide.
    const Case cases[] = {
        {0, 4, "   0 "},
        {7, 4, "   7 "},
        {15, 4, "  15 "},
        {121, 4, " 121 "},
        {-5, 4, "  -5 "},
        {-120, 4, "-120 "},
        {999, 4, " 999 "},
        // A number wider than its field is written whole, with no fill.
        {-1000, 4, "-1000 "},
        {12345, 4, " 12345 "},
        {7, 3, "  7 "},
        {31, 3, " 31 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rightAligned(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(MessageFrame, IsSeventyTwoColumnsAroundTheMessageLine) {
    test::ScriptedHost host;
    Game g(host);
    drawMessageFrame(g);

    // Seventy bars and a corner at each end make the 72 columns; the message row has the same 70
    // as blanks between its two sides.
    const std::string line(70, '\x8b');
    EXPECT_EQ(host.output(), at(20, 1) + "\x8a" + line + "\x88\r\n" +                      //
                                 at(21, 1) + "\x8c" + std::string(70, ' ') + "\x8c\r\n" +  //
                                 at(22, 1) + "\x89" + line + "\x87\r\n");

    const auto& vt = host.screen();
    // Cells hold the byte as a positive number, so \x8a in the output reads back as 138.
    EXPECT_EQ(vt.at(20, 1).ch, 138);
    EXPECT_EQ(vt.at(20, 72).ch, 136);
    EXPECT_EQ(vt.at(22, 1).ch, 137);
    EXPECT_EQ(vt.at(22, 72).ch, 135);
    EXPECT_EQ(vt.at(21, 1).ch, 140);
    EXPECT_EQ(vt.at(21, 72).ch, 140);
    for (int col = 2; col <= 71; ++col) {
        EXPECT_EQ(vt.at(20, col).ch, 139) << col;
        EXPECT_EQ(vt.at(22, col).ch, 139) << col;
        EXPECT_EQ(vt.at(21, col).ch, ' ') << col;
    }
    for (int row = 20; row <= 22; ++row) {
        EXPECT_EQ(vt.text(row, 73, 8), std::string(8, ' ')) << row;
        for (int col = 1; col <= 72; ++col)
            EXPECT_FALSE(vt.at(row, col).reverse || vt.at(row, col).emphasis);
    }
    // The line end after row 22 leaves the cursor on row 23, which nothing writes.
    EXPECT_EQ(vt.cursorRow(), 23);
    EXPECT_FALSE(vt.wroteOutsideLayout());
}

TEST(InitDisplay, WritesOnlyTheSetUpSequenceAndBuildsThePictures) {
    test::ScriptedHost host;
    Game g(host);
    initDisplay(g);
    EXPECT_EQ(host.output(), "\x1bx5\r\n");
    EXPECT_EQ(host.screen().setups(), 1);
    // The set-up sequence shows nothing; its line end takes the cursor to row 1.
    EXPECT_EQ(host.screen().rowText(0), std::string(80, ' '));
    EXPECT_EQ(host.screen().cursorRow(), 1);
    // cardPicture takes the line first, then suit and rank, unlike the order rank, suit of
    // makeToken.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            for (int line = 1; line <= 9; ++line)
                EXPECT_FALSE(cardPicture(g, line, suit, rank).empty());
}

// The start-up up to its first key: set-up, clear, headings and board, frame.
class StartUp : public ::testing::Test {
  protected:
    // The host has no keys, so the first request for one ends runGame with InputEnded. The game is
    // local and gone after this, but the host is a member and keeps the output and screen for the
    // tests.
    void SetUp() override {
        Game g(host);
        EXPECT_THROW(runGame(g), InputEnded);
    }
    test::ScriptedHost host;
};

TEST_F(StartUp, SendsSetUpThenClearThenHeadingsThenFrame) {
    // The headings and the frame as they draw on their own.
    test::ScriptedHost alone;
    Game other(alone);
    drawHeadings(other);
    const std::string headings = alone.output();
    // Emptying the log between the two drawings keeps the headings out of the text taken for the
    // frame.
    alone.clearLog();
    drawMessageFrame(other);
    const std::string frame = alone.output();

    const std::string expected = "\033x5\r\n\033E\r\n" + headings + frame;
    // Only the beginning is compared, since the start-up may write more before it asks for a key.
    ASSERT_GE(host.output().size(), expected.size());
    EXPECT_EQ(host.output().substr(0, expected.size()), expected);
}

TEST_F(StartUp, SetsUpAndClearsOnceAndDrawsTheFixedLayout) {
    const auto& vt = host.screen();
    EXPECT_EQ(vt.setups(), 1);
    EXPECT_EQ(vt.clears(), 1);
    EXPECT_FALSE(vt.wroteOutsideLayout());

    // Heading words in reverse on row 0.
    EXPECT_EQ(vt.text(0, 1, 8), "MY SCORE");
    EXPECT_EQ(vt.text(0, 15, 10), "YOUR SCORE");
    EXPECT_EQ(vt.text(0, 31, 3), "BOX");
    EXPECT_EQ(vt.text(0, 43, 16), "CARDS IN MY HAND");
    // Columns 1 and 8 are the two ends of MY SCORE, and 43 and 58 those of CARDS IN MY HAND.
    for (int col : {1, 8, 15, 31, 43, 58, 74}) EXPECT_TRUE(vt.at(0, col).reverse) << col;

    // The board box and the message frame.
    EXPECT_EQ(vt.at(1, 1).ch, 218);
    EXPECT_EQ(vt.at(1, 75).ch, 191);
    EXPECT_EQ(vt.at(7, 1).ch, 192);
    EXPECT_EQ(vt.at(7, 75).ch, 217);
    // The same codes as in the MessageFrame test, read here once the game waits for its first key,
    // so later writing over these cells would show.
    EXPECT_EQ(vt.at(20, 1).ch, 138);
    EXPECT_EQ(vt.at(20, 72).ch, 136);
    EXPECT_EQ(vt.at(21, 1).ch, 140);
    EXPECT_EQ(vt.at(21, 72).ch, 140);
    EXPECT_EQ(vt.at(22, 1).ch, 137);
    EXPECT_EQ(vt.at(22, 72).ch, 135);
}

}  // namespace
}  // namespace crib
