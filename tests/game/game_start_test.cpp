// The start of a game: the screen drawn whole before anything else.
#include <gtest/gtest.h>

#include <string>

#include "game/game.hpp"
#include "screen/screen.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

// The game up to its first key: the screen drawn first, then the shuffle and the deal.
TEST(StartUp, DrawsTheScreenFirstAndTheFixedLayoutOnce) {
    test::ScriptedHost alone;
    Screen(alone).start();

    test::ScriptedHost host;
    Game game(host);
    EXPECT_THROW(game.run(), InputEnded);
    const std::string& out = host.output();
    ASSERT_GE(out.size(), alone.output().size());
    EXPECT_EQ(out.substr(0, alone.output().size()), alone.output());

    const auto& vt = host.screen();
    EXPECT_EQ(vt.setups(), 1);
    EXPECT_EQ(vt.clears(), 1);
    EXPECT_FALSE(vt.wroteOutsideLayout());

    // Heading words in reverse on row 0.
    EXPECT_EQ(vt.text(0, 1, 8), "MY SCORE");
    EXPECT_EQ(vt.text(0, 15, 10), "YOUR SCORE");
    EXPECT_EQ(vt.text(0, 31, 3), "BOX");
    EXPECT_EQ(vt.text(0, 43, 16), "CARDS IN MY HAND");
    for (int col : {1, 8, 15, 31, 43, 58, 74}) EXPECT_TRUE(vt.at(0, col).reverse) << col;

    // The board box and the message frame.
    EXPECT_EQ(vt.at(1, 1).ch, 218);
    EXPECT_EQ(vt.at(1, 75).ch, 191);
    EXPECT_EQ(vt.at(7, 1).ch, 192);
    EXPECT_EQ(vt.at(7, 75).ch, 217);
    EXPECT_EQ(vt.at(20, 1).ch, 138);
    EXPECT_EQ(vt.at(20, 72).ch, 136);
    EXPECT_EQ(vt.at(21, 1).ch, 140);
    EXPECT_EQ(vt.at(21, 72).ch, 140);
    EXPECT_EQ(vt.at(22, 1).ch, 137);
    EXPECT_EQ(vt.at(22, 72).ch, 135);
}

}  // namespace
}  // namespace crib
