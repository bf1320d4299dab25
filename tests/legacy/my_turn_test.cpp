// The computer's turn in the play: the card it chooses by its fixed priorities, the go,
// and where the card it plays is drawn.

#include "play/my_turn.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/game.hpp"
#include "support/play_log.hpp"

namespace crib {
namespace {

using test::card;
using test::shownMessages;
using test::TestGame;

struct ChoiceCase {
    const char* name;
    std::vector<int> held;      // the computer's unplayed cards, in their order
    std::vector<int> sequence;  // the current sequence; the count is its sum
    int expected;               // the position chosen, 0 for the go
};

// Four held cards mean the computer's first card, whatever has been played: with 2, 7, 8, 9 after
// a 7 it neither pairs nor makes fifteen. Later a pair comes before fifteen and thirty-one, and
// the last card is the usual choice unless it does not fit or is a 5 making 21. With 9, 3, 5 at 16
// the 5 would make 21, so the 3 goes.
const ChoiceCase kChoices[] = {
    {"first card: the first that is not a 5", {5, 5, 9, 10}, {}, 3},
    {"first card: three 5s then the fourth", {5, 5, 5, 10}, {}, 4},
    {"first card: four 5s", {5, 5, 5, 5}, {}, 4},
    {"first card: the very first", {10, 5, 5, 5}, {}, 1},
    {"first card ignores the pair and the fifteen", {2, 7, 8, 9}, {7}, 1},
    {"a pair rather than a fifteen", {10, 5, 2}, {5}, 2},
    {"fifteen", {2, 6, 10}, {5}, 3},
    {"the last card making fifteen", {10, 13, 2}, {5}, 2},
    {"a pair rather than thirty-one", {6, 5}, {10, 10, 5}, 2},
    {"the pair would pass 31: the last card", {8, 3, 2}, {10, 7, 8}, 3},
    {"only a 6 at 25 makes thirty-one", {6}, {8, 7, 10}, 1},
    {"no 5 to make 21", {9, 5}, {9, 7}, 1},
    {"the last card that is not a 5 making 21", {9, 3, 5}, {9, 7}, 2},
    {"only 5s making 21: the first", {5, 5}, {9, 7}, 1},
    {"the last card does not fit: the first that fits", {12, 3, 11}, {6, 10, 9}, 2},
    {"nothing fits", {12, 13}, {10, 10, 7}, 0},
    {"a new sequence: the last card", {3, 8, 2}, {}, 3},
    {"a new sequence: even a 5", {9, 5}, {}, 2},
};

int sumOf(const std::vector<int>& ranks) {
    int s = 0;
    // Adds card values, not ranks, so that a queen counts 10 as it does in the play.
    for (int r : ranks) s += rankValue(r);
    return s;
}

// Puts the game in the middle of a play with the computer to move. The count, the sequence and its
// length must agree, which is why all three come from the same list. The name and the expected
// choice are not read, so callers may leave the name empty.
void setUp(Game& g, const ChoiceCase& c) {
    g.playTurn = 1;
    // Indexed by player, 1 for the computer and 2 for the user; entry 0 is a filler. The user's
    // two cards are only a number here.
    g.cardsLeft = {0, static_cast<int>(c.held.size()), 2};
    for (std::size_t i = 0; i < c.held.size(); ++i) g.myPlayCards[i + 1] = card(c.held[i], 2);
    g.sequenceLength = static_cast<int>(c.sequence.size());
    for (std::size_t i = 0; i < c.sequence.size(); ++i)
        g.playSequence.cards[i + 1] = card(c.sequence[i], 1);
    g.playCount = sumOf(c.sequence);
    // The column of the last card drawn, 50 when there is none. The next card goes four columns
    // further on.
    g.myPlayColumn = 50 + 4 * static_cast<int>(c.sequence.size());
}

TEST(ChooseMyCard, FollowsItsPriorities) {
    for (const ChoiceCase& c : kChoices) {
        // Rank 0 stands for no card before; it equals no real rank, so an empty sequence cannot
        // offer a pair.
        const int last = c.sequence.empty() ? 0 : c.sequence.back();
        EXPECT_EQ(chooseMyCard(c.held, sumOf(c.sequence), last), c.expected) << c.name;
    }
}

TEST(MyTurn, PlaysTheChosenCardOrDeclaresTheGo) {
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(c.name);
        TestGame t;
        Game& g = t.g;
        setUp(g, c);
        // Taken before the call, because myTurn changes both and the checks need the old values.
        const int left = g.cardsLeft[1];
        const int count = g.playCount;
        myTurn(g);
        const auto shown = shownMessages(t.host);
        if (c.expected == 0) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "UNABLE TO GO !!");
            // A pause length of 500 gives a wait of 1250.
            EXPECT_EQ(shown[0].pause, 1250);
            EXPECT_EQ(g.myGo, 1);
            EXPECT_EQ(g.playTurn, 2);
            EXPECT_EQ(g.cardsLeft[1], left);
            EXPECT_EQ(g.playCount, count);
            continue;
        }
        const CardToken chosen = card(c.held[c.expected - 1], 2);
        for (const auto& s : shown) {
            EXPECT_NE(s.text, "UNABLE TO GO !!");
            EXPECT_NE(s.text, "NO CARDS LEFT !!");
        }
        // The played card changes places with the last unplayed one. That keeps slots 1 to
        // cardsLeft[1] as the unplayed cards, which the next choice depends on.
        EXPECT_EQ(g.myPlayCards[left], chosen) << "the played card stands last";
        EXPECT_EQ(g.cardsLeft[1], left - 1);
        EXPECT_EQ(g.playCount, count + cardValue(chosen));
        // This holds after a thirty-one too: the sequence is then emptied through its length,
        // while the cards stay in their slots.
        EXPECT_EQ(g.playSequence.cards[c.sequence.size() + 1], chosen);
        EXPECT_EQ(g.lastPlayer, 1);
        EXPECT_EQ(g.playTurn, 2);
        EXPECT_EQ(g.myGo, g.playCount == 31 ? 1 : 0) << "a go only from a thirty-one";
    }
}

TEST(MyTurn, ThirtyOneWithTheOnlyCard) {
    TestGame t;
    Game& g = t.g;
    // 8, 7 and 10 make 25 and the 6 brings it to 31. It neither pairs nor runs, so the score is
    // exactly 2.
    setUp(g, {"", {6}, {8, 7, 10}, 1});
    myTurn(g);
    EXPECT_EQ(g.myScore, 2);
    EXPECT_EQ(g.playCount, 31);
    EXPECT_EQ(g.messageText, "THIRTY-ONE FOR TWO");
}

TEST(MyTurn, NoCardsLeftIsAGoAtEveryTurn) {
    TestGame t;
    Game& g = t.g;
    g.playTurn = 1;
    g.cardsLeft = {0, 0, 2};
    g.playCount = 12;
    for (int turn = 1; turn <= 2; ++turn) {
        t.host.clearLog();
        // myTurn hands the turn to the user, so it is given back before the second round, with no
        // user move in between.
        g.playTurn = 1;
        myTurn(g);
        const auto shown = shownMessages(t.host);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "NO CARDS LEFT !!");
        EXPECT_EQ(shown[0].pause, 1250);
        EXPECT_EQ(g.pauseLength, 500);
        EXPECT_EQ(g.myGo, 1);
        EXPECT_EQ(g.playTurn, 2);
        EXPECT_EQ(g.cardsLeft[1], 0);
        EXPECT_EQ(g.playCount, 12);
    }
}

TEST(MyTurn, PlayingTheFirstOfThreeLeavesTheOthersSwapped) {
    // 3, 8, 2 after a 3: the pair is at position 1, and the 2 takes its place.
    TestGame t;
    Game& g = t.g;
    // The count is 13, so the 2 would make fifteen, but the pair goes first. Both are worth 2
    // points; the cards left behind show which was played.
    setUp(g, {"", {3, 8, 2}, {10, 3}, 1});
    myTurn(g);
    EXPECT_EQ(g.cardsLeft[1], 2);
    EXPECT_EQ(g.myPlayCards[1], card(2, 2));
    EXPECT_EQ(g.myPlayCards[2], card(8, 2));
    EXPECT_EQ(g.myScore, 2);
}

TEST(MyTurn, CardsStandFromColumn54FourColumnsApart) {
    // A new sequence: the computer leads its last card, the 9, then at its next turn the 2.
    TestGame t;
    Game& g = t.g;
    setUp(g, {"", {2, 9}, {}, 2});
    myTurn(g);
    // The column moves from 50 to 54 before the card is drawn, so the stored value is where the
    // latest card stands.
    EXPECT_EQ(g.myPlayColumn, 54);
    const auto& screen = t.host.screen();
    EXPECT_EQ(screen.at(9, 54).ch, 0xda);
    EXPECT_EQ(screen.text(10, 55, 2), "9C");
    EXPECT_EQ(screen.at(17, 54).ch, 0xc0);
    EXPECT_EQ(screen.at(9, 53).ch, ' ');

    // Stands in for the user's turn; the count is 9 and the 2 is the only card left.
    g.playTurn = 1;
    myTurn(g);
    EXPECT_EQ(g.myPlayColumn, 58);
    EXPECT_EQ(screen.at(9, 58).ch, 0xda);
    EXPECT_EQ(screen.text(10, 59, 2), "2C");
    // The first card shows a four-column strip, its corner still readable.
    EXPECT_EQ(screen.text(10, 55, 2), "9C");
    // The second card reaches from column 58 to 68, eleven columns, and so covers all but columns
    // 54 to 57 of the first.
    EXPECT_EQ(screen.at(9, 68).ch, 0xbf);
}

}  // namespace
}  // namespace crib
