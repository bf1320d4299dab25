// The note beside the message frame that says hints are on.
#include <gtest/gtest.h>

#include "game/game.hpp"
#include "host/virtual_terminal.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

// With hints on, the corner right of the message frame says so from the start, and the rest
// of the screen is as it is without them.
TEST(Hints, TheScreenTellsThatHintsAreOn) {
    auto startedWith = [](bool hints) {
        test::ScriptedHost host;
        GameSettings settings;
        settings.hints = hints;
        Game game(host, settings);
        game.startUp();
        return host.screen();
    };
    const VirtualTerminal on = startedWith(true);
    const VirtualTerminal off = startedWith(false);
    EXPECT_EQ(on.text(21, 74, 5), "HINTS");
    EXPECT_EQ(on.text(22, 74, 5), "KEY ?");
    EXPECT_EQ(off.text(21, 74, 5), "     ");
    EXPECT_EQ(off.text(22, 74, 5), "     ");
    for (int row = 0; row < 24; ++row) {
        for (int col = 1; col <= 80; ++col) {
            if (row >= 21 && row <= 22 && col >= 74 && col <= 78) continue;
            EXPECT_TRUE(on.at(row, col) == off.at(row, col)) << row << "," << col;
        }
    }
}

}  // namespace
}  // namespace crib
