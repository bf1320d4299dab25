/*
 * Feeds short control strings to a fresh screen model and checks the cells, cursor and layout flag
 * they leave.
 */
#include "host/virtual_terminal.hpp"

#include <gtest/gtest.h>

namespace crib {
namespace {

TEST(VirtualTerminal, AddressesRowsFromZeroAndColumnsFromOne) {
    VirtualTerminal vt;
    // The row byte 0x35 is 53 - 32 = 21, the column byte 0x22 is 34 - 31 = 3.
    vt.feed(
        "\x1bY\x35\x22"
        "AB\r\n");  // row 21, column 3
    EXPECT_EQ(vt.text(21, 3, 2), "AB");
    EXPECT_EQ(vt.cursorRow(), 22);
    EXPECT_EQ(vt.cursorCol(), 1);
}

TEST(VirtualTerminal, TracksRenditionsAndSequencesSplitAcrossWrites) {
    VirtualTerminal vt;
    // The trailing escape must be held until the next feed brings its p, or X would not show in
    // reverse.
    vt.feed("\x1bY  \x1b");
    vt.feed("pX\x1b(Y\x1bq\x1b)Z");
    EXPECT_TRUE(vt.at(0, 1).reverse);
    EXPECT_FALSE(vt.at(0, 1).emphasis);
    EXPECT_TRUE(vt.at(0, 2).reverse && vt.at(0, 2).emphasis);
    EXPECT_FALSE(vt.at(0, 3).reverse || vt.at(0, 3).emphasis);
    EXPECT_FALSE(vt.wroteOutsideLayout());
}

TEST(VirtualTerminal, FlagsWritesOutsideTheLayout) {
    VirtualTerminal vt;
    // The column byte 0x6f is 111 - 31 = 80; one character written there is enough to set the
    // flag.
    vt.feed("\x1bY \x6fX");  // row 0, column 80
    EXPECT_TRUE(vt.wroteOutsideLayout());
}

}  // namespace
}  // namespace crib
