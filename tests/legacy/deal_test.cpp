// The deal and the computer's keep, the sort of the user's hand, and the start of the hand
// cycle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/deal.hpp"
#include "cards/shuffle.hpp"
#include "game/game.hpp"
#include "scoring/hand_scorer.hpp"
#include "support/screen_log.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using test::ScriptedHost;
using Cards = std::vector<std::string>;

template <std::size_t M>
Cards slots(const std::array<CardToken, M>& store, int from, int to) {
    Cards c;
    for (int i = from; i <= to; ++i) c.emplace_back(store[i].text());
    return c;
}

struct Table {
    Table() : g(host) {
        setUpBoard(g);
        buildCardPictures(g.pictures);
    }
    // A pack whose top 13 cards deal the given hands and turn-up; the other 39 follow.
    void stack(const Cards& mine, const Cards& yours, const std::string& turnUp) {
        Cards top;
        for (int j = 0; j < 6; ++j) {
            top.push_back(mine[j]);
            top.push_back(yours[j]);
        }
        top.push_back(turnUp);
        int i = 1;
        for (const auto& c : top) g.pack[i++] = CardToken(c);
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank) {
                const CardToken t = makeToken(rank, suit);
                bool used = false;
                for (const auto& c : top) used = used || CardToken(c) == t;
                if (!used) g.pack[i++] = t;
            }
        ASSERT_EQ(i, 53) << "the 13 cards are not all different";
    }
    // True once the real hand scorer is in: three fives and the jack of the suit of the
    // turned-up five make 29.
    bool scorerCounts() {
        const auto work = g.workCards;
        const std::string text = g.messageText;
        const Cards five = {" 5A", " 5B", " 5C", " 11D", " 5D"};
        for (int i = 1; i <= 5; ++i) g.workCards[i] = CardToken(five[i - 1]);
        g.messageText = "AUTO";
        scoreHand(g);
        g.workCards = work;
        g.messageText = text;
        return g.handScore == 29;
    }

    ScriptedHost host;
    Game g;
};

const Cards kYours = {" 1D", " 8A", " 13C", " 6B", " 7A", " 9B"};

TEST(Deal, GivesTheOddPositionsToTheComputerAndTheEvenToTheUser) {
    for (int owner : {0, 1, 2}) {
        Table t;
        t.host.setTime("21:09:44");
        shuffle(t.g);
        const auto pack = t.g.pack;
        t.g.boxOwner = owner;
        deal(t.g);
        for (int j = 1; j <= 6; ++j) EXPECT_TRUE(t.g.yourHand[j] == pack[2 * j]) << owner << " " << j;
        EXPECT_TRUE(t.g.turnUp == pack[13]) << owner;
        // The computer's six split into its four kept cards and its two discards, each group
        // in the order dealt.
        Cards dealt = slots(pack, 1, 11);
        Cards odd;
        for (std::size_t i = 0; i < dealt.size(); i += 2) odd.push_back(dealt[i]);
        Cards kept = slots(t.g.myHand, 1, 4);
        Cards sent = slots(t.g.box, 3, 4);
        std::size_t k = 0, s = 0;
        for (const auto& c : odd) {
            if (k < kept.size() && kept[k] == c) {
                ++k;
            } else if (s < sent.size() && sent[s] == c) {
                ++s;
            }
        }
        EXPECT_EQ(k, 4u) << owner;
        EXPECT_EQ(s, 2u) << owner;
        EXPECT_EQ(t.g.boxOwner, owner);
    }
}

TEST(Deal, ShowsTheUserHandAndNothingOfTheComputers) {
    Table t;
    t.stack({" 9C", " 7B", " 3C", " 10A", " 13D", " 4C"}, kYours, " 12B");
    t.g.pauseLength = 500;
    t.g.drawSix = 0;
    deal(t.g);
    const std::string& out = t.host.output();
    // "DEALING " ends in a blank, which the blank fill makes part of the line.
    EXPECT_EQ(test::messagesShown(out),
              (Cards{"DEALING", "DRAWING TO SCREEN", "THIS IS YOUR HAND - I AM SORTING MINE OUT !"}));
    // Each message paused by the setting already stored; the fifteen scorings added none.
    EXPECT_EQ(t.host.waits(), (std::vector<long>{1250, 1250, 1250}));
    EXPECT_EQ(t.g.pauseLength, 500);

    // The six pictures of the user's hand as dealt, at columns 1, 13, ..., 61.
    std::vector<std::pair<CardToken, int>> row;
    for (int i = 0; i < 6; ++i) row.emplace_back(CardToken(kYours[i]), 12 * i + 1);
    EXPECT_TRUE(test::sameCards(t.host.screen(), test::picturesAt(t.g, row), 1, 80));
    // Nothing else reached the card rows: six pictures of nine lines.
    long lines = 0;
    for (int r = 9; r <= 17; ++r)
        for (int c = 1; c <= 80; ++c) lines += static_cast<long>(test::writesAt(out, r, c).size());
    EXPECT_EQ(lines, 54);
    // The last thing written is the message before the keep.
    const std::string tail = test::addressOf(21, 3) + "THIS IS YOUR HAND - I AM SORTING MINE OUT !" +
                             std::string(69 - 43, ' ') + "\r\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

    EXPECT_EQ(t.g.messageText, "AUTO");
    EXPECT_EQ(t.g.drawSix, 0);
}

TEST(Deal, KeepsTheFirstFourWhenNoKeepScores) {
    // No four of these with the queen turned up make a fifteen, a pair, a run or knobs.
    Table t;
    t.stack({" 9C", " 7B", " 3C", " 10A", " 13D", " 4C"}, kYours, " 12B");
    deal(t.g);
    EXPECT_EQ(slots(t.g.myHand, 1, 4), (Cards{" 9C", " 7B", " 3C", " 10A"}));
    EXPECT_EQ(slots(t.g.box, 3, 4), (Cards{" 13D", " 4C"}));
    EXPECT_EQ(t.g.keep.keepPatterns[1], "1234");
}

// Keeps that need the real hand scorer: the computer's six as dealt, the turn-up, and the
// keep it must make.
struct KeepCase {
    const char* what;
    Cards mine;
    const char* turnUp;
    Cards kept, sent;
};

const KeepCase kKeepCases[] = {
    // Three fives and the jack of the turned-up five's suit: 29, the only keep that high.
    // The second, fourth, fifth and sixth cards stay in that order; the first and third go.
    {"2456", {" 13A", " 5A", " 12B", " 5B", " 5C", " 11D"}, " 5D",
     {" 5A", " 5B", " 5C", " 11D"}, {" 13A", " 12B"}},
    // 1246, 2346 and 2456 all score 7 (a run of three and two fifteens with the nine):
    // the first of them in the table wins.
    {"tie", {" 10D", " 2A", " 12B", " 4C", " 12A", " 3C"}, " 9C",
     {" 10D", " 2A", " 4C", " 3C"}, {" 12B", " 12A"}},
    // Queen, five, ten and either jack make 9; only the jack of the turn-up's suit adds
    // knobs, so 1256 beats the earlier 1235.
    {"knobs", {" 12B", " 5D", " 11D", " 4A", " 10B", " 11B"}, " 8B",
     {" 12B", " 5D", " 10B", " 11B"}, {" 11D", " 4A"}},
};

TEST(Deal, KeepsTheBestFourFirstInTheTableAmongEquals) {
    for (const auto& c : kKeepCases) {
        Table t;
        if (!t.scorerCounts()) GTEST_SKIP() << "needs the hand scorer";
        t.stack(c.mine, kYours, c.turnUp);
        deal(t.g);
        EXPECT_EQ(slots(t.g.myHand, 1, 4), c.kept) << c.what;
        EXPECT_EQ(slots(t.g.box, 3, 4), c.sent) << c.what;
        EXPECT_TRUE(t.g.turnUp == CardToken(c.turnUp)) << c.what;
        EXPECT_EQ(t.g.messageText, "AUTO") << c.what;
    }
}

TEST(HandCycle, SortByRankIsStableAndComparesRanksOnly) {
    struct Case {
        int n;
        Cards hand, sorted;
    };
    const Case cases[] = {
        {6, {" 10A", " 2B", " 10C", " 1D", " 13A", " 2C"}, {" 1D", " 2B", " 2C", " 10A", " 10C", " 13A"}},
        {6, {" 13D", " 12C", " 11B", " 10A", " 9D", " 1C"}, {" 1C", " 9D", " 10A", " 11B", " 12C", " 13D"}},
        {6, {" 5D", " 5A", " 5C", " 5B", " 3D", " 3A"}, {" 3D", " 3A", " 5D", " 5A", " 5C", " 5B"}},
        // Four cards: slots 5 and 6 are left alone.
        {4, {" 9A", " 3B", " 9B", " 3C", " 1A", " 2A"}, {" 3B", " 3C", " 9A", " 9B", " 1A", " 2A"}},
    };
    for (const auto& c : cases) {
        ScriptedHost host;
        Game g(host);
        for (int i = 1; i <= 6; ++i) g.yourHand[i] = CardToken(c.hand[i - 1]);
        sortByRank(g, c.n);
        EXPECT_EQ(slots(g.yourHand, 1, 6), c.sorted) << c.hand[0];
    }
}

// Runs a game with a scripted user until stop says so at a key request, or to its end. A
// game that asks for far more keys than a whole game takes is stuck.
void playUntil(ScriptedHost& host, Game& g, const std::function<bool(const ScriptedHost&)>& stop) {
    test::ScriptedUser user(11);
    int second = 0;
    host.onKey = [&](ScriptedHost& h) {
        if (h.keysRead() > 20000) {
            ADD_FAILURE() << "stuck at: " << h.screen().text(21, 3, 69);
            return -1;
        }
        if (stop(h)) return -1;
        h.setTime("12:00:" + std::to_string(10 + second++ % 50));
        return user.nextKey(h);
    };
    try {
        runGame(g);
    } catch (const GameOver&) {
    } catch (const InputEnded&) {
    }
}

bool showing(const ScriptedHost& h, const char* text) {
    return h.screen().text(21, 3, 69).find(text) != std::string::npos;
}

TEST(HandCycle, SortingIntoOrderOnceInAWholeGameAfterTheFirstDeal) {
    ScriptedHost host("", "12:00:05");
    Game g(host);
    playUntil(host, g, [](const ScriptedHost&) { return false; });
    ASSERT_TRUE(g.myScore > 120 || g.yourScore > 120) << "the game did not end";
    const auto shown = test::messagesShown(host.output());
    ASSERT_GE(shown.size(), 7u);
    EXPECT_EQ(Cards(shown.begin(), shown.begin() + 6),
              (Cards{"SHUFFLING", "DEALING", "DRAWING TO SCREEN",
                     "THIS IS YOUR HAND - I AM SORTING MINE OUT !", "SORTING INTO ORDER",
                     "DRAWING TO SCREEN"}));
    EXPECT_EQ(shown[6].rfind("ENTER FIRST  CARD", 0), 0u) << shown[6];
    EXPECT_EQ(test::countOf(shown, "SORTING INTO ORDER"), 1);
    EXPECT_GE(test::countOf(shown, "SHUFFLING"), 3);
}

TEST(HandCycle, FirstShuffleAndDealShowTheBoxAsMine) {
    ScriptedHost host;
    Game g(host);
    int boxOwnerAtFirstKey = -1;
    playUntil(host, g, [&](const ScriptedHost&) {
        boxOwnerAtFirstKey = g.boxOwner;
        return true;
    });
    const std::string& out = host.output();
    const auto sorting = out.find(test::addressOf(21, 3) + "SORTING INTO ORDER");
    ASSERT_NE(sorting, std::string::npos);
    const auto box = test::writesAt(out.substr(0, sorting), 0, 35);
    EXPECT_GE(box.size(), 3u);  // the refreshes of the shuffle's and the deal's messages
    for (const auto& b : box) EXPECT_EQ(b, "MINE ");
    EXPECT_EQ(boxOwnerAtFirstKey, 1);
    // No setting is stored yet, so none of the first messages paused.
    EXPECT_TRUE(host.waits().empty());
    EXPECT_EQ(host.screen().text(0, 35, 5), "MINE ");
}

TEST(HandCycle, CardsInMyHandShowsSixFromTheSortUntilThePlay) {
    ScriptedHost host;
    Game g(host);
    std::vector<std::string> atDiscards;
    playUntil(host, g, [&](const ScriptedHost& h) {
        if (showing(h, "WHICH TO PLAY")) return true;
        atDiscards.push_back(h.screen().text(0, 60, 4));
        return false;
    });
    ASSERT_TRUE(showing(host, "WHICH TO PLAY"));
    EXPECT_EQ(host.screen().text(0, 60, 4), "   4");
    ASSERT_FALSE(atDiscards.empty());
    for (const auto& figure : atDiscards) EXPECT_EQ(figure, "   6");

    // In the stream: 0 through the first deal and its "SORTING INTO ORDER", then 6 from the
    // draw of the sorted hand, then 4 once the play is set up.
    const std::string& out = host.output();
    const auto sorting = out.find(test::addressOf(21, 3) + "SORTING INTO ORDER");
    ASSERT_NE(sorting, std::string::npos);
    for (const auto& f : test::writesAt(out.substr(0, sorting), 0, 60)) EXPECT_EQ(f.substr(0, 4), "   0");
    const auto after = test::writesAt(out.substr(sorting), 0, 60);
    ASSERT_GE(after.size(), 2u);
    for (std::size_t i = 0; i + 1 < after.size(); ++i) EXPECT_EQ(after[i].substr(0, 4), "   6") << i;
    EXPECT_EQ(after.back().substr(0, 4), "   4");
}

}  // namespace
}  // namespace crib
