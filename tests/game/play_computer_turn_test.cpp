// The computer's turn in the play: the card it plays by its fixed priorities, the go, and
// where the card it plays is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/play_cases.hpp"
#include "support/screen_reading.hpp"

namespace crib {
namespace {

using test::card;
using test::ChoiceCase;
using test::kChoices;
using test::SteppedGame;

TEST(MyTurn, PlaysTheChosenCardOrDeclaresTheGo) {
    // Each case gives the cards already played, the cards the computer holds and the position of
    // the one it should play, counted from 1. A 0 means that it can play none and must say go.
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(c.name);
        SteppedGame t;
        test::CardMaker make;
        const auto sequence = make(c.sequence);
        const auto held = make(c.held);
        test::playUnderWay(t, Player::Computer, held, {}, sequence);
        const auto& r = t.game.record;
        // The count is copied before the turn, while r is a reference and shows the record as the
        // turn leaves it.
        const int count = r.count;
        t.game.computerTurn();
        const auto shown = t.shown();
        EXPECT_EQ(r.turn, Player::User);
        // A go costs nothing but the turn: the cards and the count stay as they were, and one
        // message with a short pause is shown.
        if (c.expected == 0) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], (test::Shown{"UNABLE TO GO !!", 1250}));
            EXPECT_TRUE(r.saidGo[Player::Computer]);
            EXPECT_EQ(r.unplayed[Player::Computer].size(), static_cast<int>(held.size()));
            EXPECT_EQ(r.count, count);
            continue;
        }
        // The card is looked up in the test's own list, which keeps its order when the turn
        // rearranges the cards in the record.
        const Card chosen = held[static_cast<std::size_t>(c.expected - 1)];
        for (const auto& s : shown) {
            EXPECT_NE(s.text, "UNABLE TO GO !!");
            EXPECT_NE(s.text, "NO CARDS LEFT !!");
        }
        const auto& left = r.unplayed[Player::Computer];
        EXPECT_EQ(left.size(), static_cast<int>(held.size()) - 1);
        // The size alone would not tell which card has gone.
        EXPECT_EQ(std::count(left.begin(), left.end(), chosen), 0);
        // This holds for a thirty-one too: the turn empties the sequence but leaves the count at
        // 31.
        EXPECT_EQ(r.count, count + cardValue(chosen));
        EXPECT_EQ(r.lastPlayer, Player::Computer);
        // A go only from a thirty-one, which also ends the sequence.
        EXPECT_EQ(r.saidGo[Player::Computer], r.count == 31);
        if (r.count == 31) {
            EXPECT_TRUE(r.sequence.empty());
        } else {
            ASSERT_EQ(r.sequence.size(), static_cast<int>(sequence.size()) + 1);
            EXPECT_EQ(r.sequence.back(), chosen);
        }
    }
}

TEST(MyTurn, ThirtyOneWithTheOnlyCard) {
    SteppedGame t;
    // 8 + 7 + 10 makes 25, and the 6 brings it to 31. The cards laid beforehand score nothing, so
    // the two points and the single message come from this turn alone.
    test::playUnderWay(t, Player::Computer, {card("6C")}, {card("KD")},
                       {card("8H"), card("7H"), card("10H")});
    t.game.computerTurn();
    const auto& r = t.game.record;
    EXPECT_EQ(r.score[Player::Computer], 2);
    EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::ThirtyOne)], 2);
    EXPECT_EQ(r.count, 31);
    EXPECT_EQ(t.messages(), std::vector<std::string>{"THIRTY-ONE FOR TWO"});
}

TEST(MyTurn, NoCardsLeftIsAGoAtEveryTurn) {
    SteppedGame t;
    test::playUnderWay(t, Player::Computer, {}, {card("KD")}, {card("10H"), card("2H")});
    const auto& r = t.game.record;
    // The second round starts with the go already said, and the message must come again all the
    // same.
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        t.host.clearLog();
        // A turn passes the play to the user, so it is handed back here before each round.
        t.game.record.turn = Player::Computer;
        t.game.computerTurn();
        EXPECT_EQ(t.shown(), (std::vector<test::Shown>{{"NO CARDS LEFT !!", 1250}}));
        EXPECT_TRUE(r.saidGo[Player::Computer]);
        EXPECT_EQ(r.turn, Player::User);
        EXPECT_EQ(r.unplayed[Player::Computer].size(), 0);
        EXPECT_EQ(r.count, 12);
    }
}

TEST(MyTurn, PlayingTheFirstOfThreeLeavesTheOthersSwapped) {
    // 3, 8, 2 after a 3: the pair is at position 1, and the 2 takes its place.
    SteppedGame t;
    test::playUnderWay(t, Player::Computer, {card("3C"), card("8C"), card("2C")}, {card("KD")},
                       {card("10H"), card("3H")});
    t.game.computerTurn();
    const auto& left = t.game.record.unplayed[Player::Computer];
    ASSERT_EQ(left.size(), 2);
    // The last card moves into the gap. Closing up the row instead would leave the 8 before the 2.
    EXPECT_EQ(left[0], card("2C"));
    EXPECT_EQ(left[1], card("8C"));
    EXPECT_EQ(t.game.record.score[Player::Computer], 2);
    EXPECT_EQ(t.messages(), std::vector<std::string>{"PAIR FOR TWO"});
}

TEST(MyTurn, CardsStandFromColumn54FourColumnsApart) {
    // A new sequence: the computer leads its last card, the 9, then at its next turn the 2.
    SteppedGame t;
    test::playUnderWay(t, Player::Computer, {card("2C"), card("9C")}, {card("KD")});
    t.game.computerTurn();
    const auto& screen = t.screen();
    // The corners give the card's place: its top is at row 9, its foot at row 17, and its name
    // stands one row down and one column in from the top left.
    EXPECT_EQ(screen.at(9, 54).ch, 0xda);
    EXPECT_EQ(screen.text(10, 55, 2), "9C");
    EXPECT_EQ(screen.at(17, 54).ch, 0xc0);
    EXPECT_EQ(screen.at(9, 53).ch, ' ');

    t.game.record.turn = Player::Computer;
    t.game.computerTurn();
    // The second card starts at 54 + 4 = 58 and covers the first from there on. Its top right
    // corner at column 68 makes a card eleven columns wide.
    EXPECT_EQ(screen.at(9, 58).ch, 0xda);
    EXPECT_EQ(screen.text(10, 59, 2), "2C");
    // The first card shows a four-column strip, its corner still readable.
    EXPECT_EQ(screen.text(10, 55, 2), "9C");
    EXPECT_EQ(screen.at(9, 68).ch, 0xbf);
}

}  // namespace
}  // namespace crib
