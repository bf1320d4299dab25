// The pace of a game: every wait scaled in the host's wait, nothing else changed, and the
// drop of keys typed ahead passed on to the terminal.
#include "host/paced_host.hpp"

#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

struct PacedGame {
    long waited = 0;
    std::vector<long> waits;
    std::string output;
    std::vector<int> tones;
    long keys = 0;
};

PacedGame playAt(Pace pace) {
    test::ScriptedHost host;
    PacedHost paced(host, pace);
    test::ScriptedUser user(5);
    long tick = 0;
    host.onKey = [&](test::ScriptedHost& h) {
        h.setTime("12:00:" + std::to_string(10 + ++tick % 50));
        return user.nextKey(h);
    };
    Game game(paced);
    try {
        game.run();
    } catch (const GameOver&) {
    }
    return {host.totalWait(), host.waits(), host.output(), host.tones(), host.keysRead()};
}

TEST(Pace, ScalesEveryWaitAndNothingElse) {
    const PacedGame normal = playAt(Pace::Normal);
    const PacedGame fast = playAt(Pace::Fast);
    const PacedGame slow = playAt(Pace::Slow);
    ASSERT_GT(normal.waited, 0);
    // The same game: the same screen, the same tones, the same keys, the same number of waits.
    for (const PacedGame* other : {&fast, &slow}) {
        EXPECT_EQ(other->output, normal.output);
        EXPECT_EQ(other->tones, normal.tones);
        EXPECT_EQ(other->keys, normal.keys);
        ASSERT_EQ(other->waits.size(), normal.waits.size());
    }
    EXPECT_LE(fast.waited * 10, normal.waited * 4);  // at most 40 %
    EXPECT_EQ(slow.waited * 2, normal.waited * 3);   // 150 %, every wait's count being even
    for (std::size_t i = 0; i < normal.waits.size(); ++i) EXPECT_GT(fast.waits[i], 0) << i;
}

TEST(Pace, PassesTheDropOfKeysTypedAheadOn) {
    test::ScriptedHost terminal("12\r7");
    terminal.typedAhead = true;
    PacedHost paced(terminal, Pace::Fast);
    EXPECT_EQ(paced.readKey(), '1');
    paced.dropTypedAhead();
    EXPECT_EQ(terminal.drops(), 1);
    EXPECT_EQ(terminal.keysDropped(), 3);
    EXPECT_THROW(paced.readKey(), InputEnded);
}

}  // namespace
}  // namespace crib
