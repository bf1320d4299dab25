// The shuffle step of the game, which puts the pack mixed from the host's seed in the record.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "support/rules_cards.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

using test::card;

// The shuffle step on the scripted host: the clock of the host gives the seed.
struct ShuffleGame {
    explicit ShuffleGame(std::string time) : host("", std::move(time)), game(host) {}
    test::ScriptedHost host;
    Game game;
};

TEST(ShuffleStep, ShowsShufflingWithThePauseAlreadySet) {
    ShuffleGame s("10:20:30");
    s.game.screen().start();
    s.game.say("", Pause::Short);
    s.host.clearLog();
    s.game.shuffle();
    EXPECT_EQ(s.host.screen().text(21, 3, 10), "SHUFFLING ");
    EXPECT_EQ(s.host.waits(), std::vector<long>{1250});
    // The shuffle names no pause of its own: the next message keeps the short one too.
    s.game.say("DEALING ");
    EXPECT_EQ(s.host.waits(), (std::vector<long>{1250, 1250}));
}

TEST(ShuffleStep, PutsThePackOfTheHostsSeedInTheRecord) {
    ShuffleGame s("08:15:17");
    // Leftovers of an earlier hand must not survive the shuffle.
    s.game.record.pack.fill(card("KS"));
    s.game.shuffle();
    EXPECT_TRUE(s.game.record.shuffled);
    EXPECT_EQ(test::textOf(s.game.record.pack[0]), "6D");
    EXPECT_EQ(test::textOf(s.game.record.pack[12]), "AD");
    EXPECT_EQ(recordProblem(s.game.record), "");
}

// Every shuffle asks the host for its seed and starts the source afresh from it.
TEST(ShuffleStep, EachShuffleStartsAfreshFromTheHostsSeed) {
    ShuffleGame a("01:02:33"), other("01:02:34");
    a.game.shuffle();
    other.game.shuffle();
    EXPECT_NE(a.game.record.pack, other.game.record.pack);
    const Pack first = a.game.record.pack;
    a.game.shuffle();
    EXPECT_EQ(a.game.record.pack, first);
}

}  // namespace
}  // namespace crib
