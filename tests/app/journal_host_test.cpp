// The drop of keys typed ahead on its way to the terminal: the saved game passes it on once
// its replay is over and never during it, since the journal holds only the keys the game took.
#include "app/journal_host.hpp"

#include <gtest/gtest.h>

#include "support/scripted_host.hpp"

namespace crib {
namespace {

TEST(TypedAhead, ASavedGameDropsNothingWhileItReplays) {
    test::ScriptedHost terminal("x5");
    terminal.typedAhead = true;
    const std::vector<Recorded> replay = {{Recorded::Kind::Key, '1'}, {Recorded::Kind::Key, '2'}};
    JournalHost host(terminal, nullptr, {replay, {}});
    EXPECT_EQ(host.readKey(), '1');
    host.dropTypedAhead();  // the journal's keys are the game's own: nothing to drop
    EXPECT_EQ(host.readKey(), '2');
    EXPECT_EQ(terminal.drops(), 0);
    // The replay is over: the keys typed at the terminal meanwhile are typed ahead.
    host.dropTypedAhead();
    EXPECT_EQ(terminal.drops(), 1);
    EXPECT_EQ(terminal.keysDropped(), 2);
    EXPECT_THROW(host.readKey(), InputEnded);
}

}  // namespace
}  // namespace crib
