// The deal and the computer's keep.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/keep.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using test::card;
using test::ScriptedHost;
using test::SteppedGame;
using Names = std::vector<std::string>;

template <class Cards>
Names names(const Cards& cards) {
    Names n;
    for (Card c : cards) n.push_back(test::textOf(c));
    return n;
}

template <std::size_t N>
std::array<Card, N> cards(const Names& names) {
    std::array<Card, N> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = card(names.at(i));
    return a;
}

// A pack whose top 13 cards deal the given hands and turn-up; the other 39 follow.
Pack stacked(const Names& mine, const Names& yours, const std::string& turnUp) {
    std::vector<Card> top;
    for (std::size_t j = 0; j < 6; ++j) {
        top.push_back(card(mine.at(j)));
        top.push_back(card(yours.at(j)));
    }
    top.push_back(card(turnUp));
    Pack pack{};
    std::size_t i = 0;
    for (Card c : top) pack[i++] = c;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const Card c = card(rank, suit);
            if (std::find(top.begin(), top.end(), c) == top.end()) pack[i++] = c;
        }
    EXPECT_EQ(i, 52u) << "the 13 cards are not all different";
    return pack;
}

void stack(GameRecord& r, const Names& mine, const Names& yours, const std::string& turnUp) {
    r.pack = stacked(mine, yours, turnUp);
    r.shuffled = true;
}

const Names kYours = {"AS", "8H", "KD", "6C", "7H", "9C"};
// No four of these with the queen turned up make a fifteen, a pair, a run or knobs.
const Names kMineWorthNothing = {"9D", "7C", "3D", "10H", "KS", "4D"};

TEST(Deal, GivesTheCardsInTurnFromTheTopOfThePackTheComputerFirst) {
    for (Player owner : {Player::Computer, Player::User}) {
        SteppedGame t;
        t.host.setTime("21:09:44");
        t.game.shuffle();
        const Pack pack = t.game.record.pack;
        t.game.record.boxOwner = owner;
        t.game.deal();
        const auto& r = t.game.record;
        Names yours, mine;
        for (std::size_t j = 0; j < 6; ++j) {
            mine.push_back(test::textOf(pack[2 * j]));
            yours.push_back(test::textOf(pack[2 * j + 1]));
        }
        EXPECT_EQ(names(r.hand[Player::User]), yours);
        EXPECT_EQ(r.turnUp, pack[12]);
        // The computer's six split into its four kept cards and its two discards, each group
        // in the order dealt.
        const Names kept = names(r.hand[Player::Computer]);
        const Names sent = names(r.box);
        ASSERT_EQ(kept.size(), 4u);
        ASSERT_EQ(sent.size(), 2u);
        std::size_t k = 0, s = 0;
        for (const auto& c : mine) {
            if (k < kept.size() && kept[k] == c) {
                ++k;
            } else if (s < sent.size() && sent[s] == c) {
                ++s;
            }
        }
        EXPECT_EQ(k, 4u);
        EXPECT_EQ(s, 2u);
        EXPECT_EQ(r.boxOwner, owner);
        EXPECT_EQ(recordProblem(r), "");
    }
}

TEST(Deal, ShowsTheUserHandAndNothingOfTheComputers) {
    SteppedGame t;
    stack(t.game.record, kMineWorthNothing, kYours, "QC");
    t.setPause(Pause::Short);
    t.game.deal();
    const std::string& out = t.host.output();
    // "DEALING " ends in a blank, which the blank fill makes part of the line.
    EXPECT_EQ(t.messages(), (Names{"DEALING", "DRAWING TO SCREEN",
                                   "THIS IS YOUR HAND - I AM SORTING MINE OUT !"}));
    // Each message paused by the pause already set; the keep added none.
    EXPECT_EQ(t.host.waits(), (std::vector<long>{1250, 1250, 1250}));

    // The six pictures of the user's hand as dealt, at columns 1, 13, ..., 61.
    std::vector<std::pair<Card, int>> dealt;
    for (int i = 0; i < 6; ++i) dealt.emplace_back(card(kYours[i]), 12 * i + 1);
    EXPECT_TRUE(test::sameCards(t.screen(), test::picturesAt(dealt), 1, 80));
    // Nothing else reached the card rows: six pictures of nine lines.
    long lines = 0;
    for (int r = 9; r <= 17; ++r)
        for (int c = 1; c <= 80; ++c) lines += static_cast<long>(test::writesAt(out, r, c).size());
    EXPECT_EQ(lines, 54);
    // The last thing written is the message before the keep.
    const std::string tail = test::addressOf(21, 3) +
                             "THIS IS YOUR HAND - I AM SORTING MINE OUT !" +
                             std::string(69 - 43, ' ') + "\r\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

    // The next message that names no pause still pauses as the one before the deal.
    t.game.say("NEXT");
    EXPECT_EQ(t.host.waits().back(), 1250);
}

// The computer's six as dealt, the turn-up, and the keep it must make.
struct KeepCase {
    const char* what;
    Names six;
    const char* turnUp;
    Names kept, sent;
};

const KeepCase kKeepCases[] = {
    // Nothing scores: the first four of the table.
    {"nothing scores", kMineWorthNothing, "QC", {"9D", "7C", "3D", "10H"}, {"KS", "4D"}},
    // Three fives and the jack of the turned-up five's suit: 29, the only keep that high.
    // The second, fourth, fifth and sixth cards stay in that order; the first and third go.
    {"29", {"KH", "5H", "QC", "5C", "5D", "JS"}, "5S", {"5H", "5C", "5D", "JS"}, {"KH", "QC"}},
    // 1246, 2346 and 2456 all score 7 (a run of three and two fifteens with the nine): the
    // first of them in the table wins.
    {"tie", {"10S", "2H", "QC", "4D", "QH", "3D"}, "9D", {"10S", "2H", "4D", "3D"}, {"QC", "QH"}},
    // Queen, five, ten and either jack make 9; only the jack of the turn-up's suit adds
    // knobs, so 1256 beats the earlier 1235.
    {"knobs", {"QC", "5S", "JS", "4H", "10C", "JC"}, "8C", {"QC", "5S", "10C", "JC"}, {"JS", "4H"}},
};

TEST(ChooseKeep, TheBestFourFirstInTheTableAmongEquals) {
    for (const auto& c : kKeepCases) {
        SCOPED_TRACE(c.what);
        const Keep keep = chooseKeep(cards<6>(c.six), card(c.turnUp));
        EXPECT_EQ(names(keep.kept), c.kept);
        EXPECT_EQ(names(keep.discarded), c.sent);
    }
}

TEST(Deal, TheComputerKeepsItsFourAndSendsTwoToTheBox) {
    const KeepCase& c = kKeepCases[1];
    SteppedGame t;
    stack(t.game.record, c.six, kYours, c.turnUp);
    t.game.deal();
    const auto& r = t.game.record;
    EXPECT_EQ(names(r.hand[Player::Computer]), c.kept);
    EXPECT_EQ(names(r.box), c.sent);
    EXPECT_EQ(r.turnUp, card(c.turnUp));
    EXPECT_EQ(names(r.hand[Player::User]), kYours);
}

}  // namespace
}  // namespace crib
