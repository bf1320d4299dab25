// The screen's byte stream: cursor addressing, the message frame and the order of the start.

#include "screen/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/model_bytes.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

// The cursor sequence for a row and column, written out by hand.
using test::at;

// The message frame: rows 20 to 22, columns 1 to 72, around the message line.
std::string frameBytes() {
    const std::string line(70, '\x8b');
    return at(20, 1) + "\x8a" + line + "\x88\r\n" +                  //
           at(21, 1) + "\x8c" + std::string(70, ' ') + "\x8c\r\n" +  //
           at(22, 1) + "\x89" + line + "\x87\r\n";
}

TEST(MoveCursor, SendsRowPlus32AndColumnPlus31WithNoLineEnd) {
    struct Case {
        int row, col;
        std::string bytes;
    };
    const Case cases[] = {
        {0, 1, std::string("\x1bY  ")},   {21, 3, std::string("\x1bY5\"")},
        {0, 75, std::string("\x1bY j")},  {22, 78, std::string("\x1bY6m")},
        {9, 61, std::string("\x1bY)\\")},
    };
    for (const auto& c : cases) {
        test::ScriptedHost host;
        Screen screen(host);
        screen.moveTo(c.row, c.col);
        EXPECT_EQ(host.output(), c.bytes) << "row " << c.row << " col " << c.col;
        EXPECT_EQ(host.screen().cursorRow(), c.row);
        EXPECT_EQ(host.screen().cursorCol(), c.col);
    }
}

TEST(PrintAt, PlacesTheCursorWritesTheTextAndEndsTheLine) {
    test::ScriptedHost host;
    Screen screen(host);
    screen.printAt(8, 49, "TURN UP");
    EXPECT_EQ(host.output(), at(8, 49) + "TURN UP\r\n");
    EXPECT_EQ(host.screen().text(8, 49, 7), "TURN UP");
    EXPECT_EQ(host.screen().cursorRow(), 9);
    EXPECT_EQ(host.screen().cursorCol(), 1);
}

TEST(ClearRows, WritesARunOfBlanksOnEveryRowOfTheRegion) {
    test::ScriptedHost host;
    Screen screen(host);
    for (int row = 9; row <= 17; ++row) screen.printAt(row, 1, std::string(78, '#'));
    host.clearLog();
    screen.clearRows(9, 17, 1, 71);
    std::string expected;
    for (int row = 9; row <= 17; ++row) expected += at(row, 1) + std::string(71, ' ') + "\r\n";
    EXPECT_EQ(host.output(), expected);
    EXPECT_EQ(host.screen().text(17, 1, 71), std::string(71, ' '));
    EXPECT_EQ(host.screen().text(9, 72, 7), "#######");
}

// The start of the screen: set-up, clear, the headings and the board, then the frame.
class Start : public ::testing::Test {
  protected:
    void SetUp() override { screen.start(); }
    test::ScriptedHost host;
    Screen screen{host};
};

TEST_F(Start, SendsSetUpThenClearThenHeadingsThenFrame) {
    const std::string& out = host.output();
    const std::string head =
        "\x1bx5\r\n\x1b"
        "E\r\n" +
        at(1, 1) + "\xda";
    ASSERT_GE(out.size(), head.size() + frameBytes().size());
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_EQ(out.substr(out.size() - frameBytes().size()), frameBytes());
    EXPECT_EQ(host.screen().setups(), 1);
    EXPECT_EQ(host.screen().clears(), 1);

    // The set-up sequence shows nothing; its line end takes the cursor to row 1.
    VirtualTerminal setUpOnly;
    setUpOnly.feed(out.substr(0, 5));
    EXPECT_EQ(setUpOnly.rowText(0), std::string(80, ' '));
    EXPECT_EQ(setUpOnly.cursorRow(), 1);
}

TEST_F(Start, TheMessageFrameIsSeventyTwoColumnsAroundTheMessageLine) {
    const auto& vt = host.screen();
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

}  // namespace
}  // namespace crib
