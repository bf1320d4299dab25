// The hand cycle of a game: the messages from the shuffle to the first discard, sorting the
// user's hand into order once, the owner of the box and the figure of the cards in the
// computer's hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/screen_reading.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using test::ScriptedHost;
using test::SteppedGame;
using Names = std::vector<std::string>;

// Runs a game with a scripted user until stop says so at a key request, or to its end. A
// game that asks for far more keys than a whole game takes is stuck.
void playUntil(SteppedGame& t, const std::function<bool(const ScriptedHost&)>& stop) {
    test::ScriptedUser user(11);
    int second = 0;
    t.keepScreens = false;
    t.thenAsk = [&](ScriptedHost& h) {
        if (h.keysRead() > 20000) {
            ADD_FAILURE() << "stuck at: " << h.screen().text(21, 3, 69);
            return -1;
        }
        if (stop(h)) return -1;
        h.setTime("12:00:" + std::to_string(10 + second++ % 50));
        return user.nextKey(h);
    };
    try {
        t.game.run();
    } catch (const GameOver&) {
    } catch (const InputEnded&) {
    }
    t.thenAsk = nullptr;
}

bool showing(const ScriptedHost& h, const char* text) {
    return h.screen().text(21, 3, 69).find(text) != std::string::npos;
}

TEST(HandCycle, SortingIntoOrderOnceInAWholeGameAfterTheFirstDeal) {
    SteppedGame t;
    t.host.setTime("12:00:05");
    playUntil(t, [](const ScriptedHost&) { return false; });
    const auto& score = t.game.record.score;
    ASSERT_TRUE(score[Player::Computer] > 120 || score[Player::User] > 120) << "no end";
    const auto shown = t.messages();
    ASSERT_GE(shown.size(), 7u);
    EXPECT_EQ(Names(shown.begin(), shown.begin() + 6),
              (Names{"SHUFFLING", "DEALING", "DRAWING TO SCREEN",
                     "THIS IS YOUR HAND - I AM SORTING MINE OUT !", "SORTING INTO ORDER",
                     "DRAWING TO SCREEN"}));
    EXPECT_TRUE(shown[6].starts_with("ENTER FIRST  CARD")) << shown[6];
    EXPECT_EQ(test::countOf(shown, "SORTING INTO ORDER"), 1);
    EXPECT_GE(test::countOf(shown, "SHUFFLING"), 3);
}

TEST(HandCycle, FirstShuffleAndDealShowTheBoxAsMine) {
    SteppedGame t;
    Player boxOwnerAtFirstKey = Player::User;
    playUntil(t, [&](const ScriptedHost&) {
        boxOwnerAtFirstKey = t.game.record.boxOwner;
        return true;
    });
    const std::string& out = t.host.output();
    const auto sorting = out.find(test::addressOf(21, 3) + "SORTING INTO ORDER");
    ASSERT_NE(sorting, std::string::npos);
    const auto box = test::writesAt(out.substr(0, sorting), 0, 35);
    EXPECT_GE(box.size(), 3u);  // the refreshes of the shuffle's and the deal's messages
    for (const auto& b : box) EXPECT_EQ(b, "MINE ");
    EXPECT_EQ(boxOwnerAtFirstKey, Player::Computer);
    // No pause is set yet, so none of the first messages paused.
    EXPECT_TRUE(t.host.waits().empty());
    EXPECT_EQ(t.screen().text(0, 35, 5), "MINE ");
}

TEST(HandCycle, CardsInMyHandShowsSixFromTheSortUntilThePlay) {
    SteppedGame t;
    std::vector<std::string> atDiscards;
    playUntil(t, [&](const ScriptedHost& h) {
        if (showing(h, "WHICH TO PLAY")) return true;
        atDiscards.push_back(h.screen().text(0, 60, 4));
        return false;
    });
    ASSERT_TRUE(showing(t.host, "WHICH TO PLAY"));
    EXPECT_EQ(t.screen().text(0, 60, 4), "   4");
    ASSERT_FALSE(atDiscards.empty());
    for (const auto& figure : atDiscards) EXPECT_EQ(figure, "   6");

    // In the stream: 0 through the first deal and its "SORTING INTO ORDER", then 6 from the
    // draw of the sorted hand, then 4 once the play is set up.
    const std::string& out = t.host.output();
    const auto sorting = out.find(test::addressOf(21, 3) + "SORTING INTO ORDER");
    ASSERT_NE(sorting, std::string::npos);
    for (const auto& f : test::writesAt(out.substr(0, sorting), 0, 60))
        EXPECT_EQ(f.substr(0, 4), "   0");
    const auto after = test::writesAt(out.substr(sorting), 0, 60);
    ASSERT_GE(after.size(), 2u);
    for (std::size_t i = 0; i + 1 < after.size(); ++i)
        EXPECT_EQ(after[i].substr(0, 4), "   6") << i;
    EXPECT_EQ(after.back().substr(0, 4), "   4");
}
}  // namespace
}  // namespace crib
