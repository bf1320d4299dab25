// The play loop of a hand: who leads, the point after both players go, the new sequence,
// the end of the play with the point for the last card, and a game that ends in the play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.hpp"
#include "screen/board.hpp"
#include "screen/terminal.hpp"
#include "support/play_log.hpp"

namespace crib {
namespace {

using test::answerPrompts;
using test::Answers;
using test::card;
using test::messageTexts;
using test::shownMessages;
using test::TestGame;

int sumOf(const std::vector<int>& ranks) {
    int s = 0;
    for (int r : ranks) s += rankValue(r);
    return s;
}

// A play in progress: the current sequence, whose turn it is, and each player's unplayed
// cards (the computer's in suit 2, the user's in suit 3, the sequence's in suit 1).
void setUpTable(Game& g, const std::vector<int>& sequence, int turn, const std::vector<int>& mine,
                const std::vector<int>& yours) {
    g.boxOwner = 1;
    g.playTurn = turn;
    g.sequenceLength = static_cast<int>(sequence.size());
    for (std::size_t i = 0; i < sequence.size(); ++i)
        g.playSequence.cards[i + 1] = card(sequence[i], 1);
    g.playCount = sumOf(sequence);
    g.lastPlayer = turn == 1 ? 2 : 1;
    g.cardsLeft = {0, static_cast<int>(mine.size()), static_cast<int>(yours.size())};
    for (std::size_t i = 0; i < mine.size(); ++i) g.myPlayCards[i + 1] = card(mine[i], 2);
    for (std::size_t i = 0; i < yours.size(); ++i) g.workCards[i + 1] = card(yours[i], 3);
    g.myPlayColumn = 58;
    g.yourPlayColumn = 29;
}

void markRows(Game& g, int first, int last) {
    for (int row = first; row <= last; ++row) printAt(g, row, 1, std::string(78, 'X'));
}

int count(const std::vector<std::string>& texts, const std::string& text) {
    int n = 0;
    for (const auto& t : texts) n += t == text;
    return n;
}

TEST(SetUpPlay, ThePlayerWithoutTheBoxLeads) {
    for (int owner : {1, 2}) {
        TestGame t;
        Game& g = t.g;
        g.boxOwner = owner;
        g.playCount = 17;
        g.sequenceLength = 3;
        g.myGo = g.yourGo = 1;
        for (int i = 1; i <= 4; ++i) {
            g.yourHand[i] = card(i, 1);
            g.myHand[i] = card(i + 4, 2);
        }
        setUpPlay(g);
        EXPECT_EQ(g.playTurn, owner == 1 ? 2 : 1) << owner;
        EXPECT_EQ(g.playCount, 0);
        EXPECT_EQ(g.sequenceLength, 0);
        EXPECT_EQ(g.myGo + g.yourGo, 0);
        EXPECT_EQ(g.myPlayColumn, 50);
        EXPECT_EQ(g.yourPlayColumn, 25);
        EXPECT_EQ(g.cardsLeft[1], 4);
        EXPECT_EQ(g.cardsLeft[2], 4);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(g.workCards[i], g.yourHand[i]);
            EXPECT_EQ(g.myPlayCards[i], g.myHand[i]);
        }
    }
}

TEST(ResetSequence, OneForThePlayerWhoPlayedLastUnlessTheCountIs31) {
    struct Case {
        int playTurn;  // the player who did not play last
        int count;
        int mine;
        int yours;
    };
    for (const Case c :
         {Case{2, 27, 1, 0}, Case{1, 27, 0, 1}, Case{2, 31, 0, 0}, Case{1, 31, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.playTurn) + " at " + std::to_string(c.count));
        TestGame t;
        Game& g = t.g;
        g.playTurn = c.playTurn;
        g.playCount = c.count;
        g.myGo = g.yourGo = 1;
        g.sequenceLength = 4;
        g.myPlayColumn = 62;
        g.yourPlayColumn = 33;
        markRows(g, 8, 19);
        t.host.clearLog();
        resetSequence(g);
        const auto shown = shownMessages(t.host);
        if (c.count == 31) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "ONE FOR OUT");
            EXPECT_EQ(shown[0].pause, 2250);
            EXPECT_EQ(g.messageText, "ONE FOR OUT");
        }
        EXPECT_EQ(g.myScore, c.mine);
        EXPECT_EQ(g.yourScore, c.yours);
        // The point is not on the board until the next refresh.
        EXPECT_EQ(g.board.shownMyScore + g.board.shownYourScore, 0);
        EXPECT_EQ(g.playTurn, c.playTurn);
        EXPECT_EQ(g.playCount, 0);
        EXPECT_EQ(g.sequenceLength, 0);
        EXPECT_EQ(g.myGo + g.yourGo, 0);
        EXPECT_EQ(g.myPlayColumn, 50);
        EXPECT_EQ(g.yourPlayColumn, 25);
        const auto& screen = t.host.screen();
        for (int row = 9; row <= 19; ++row) {
            EXPECT_EQ(screen.text(row, 1, 24), std::string(24, 'X')) << row;
            EXPECT_EQ(screen.text(row, 25, 52), std::string(52, ' ')) << row;
            EXPECT_EQ(screen.at(row, 77).ch, 'X') << row;
        }
        EXPECT_EQ(screen.at(8, 25).ch, 'X');
    }
}

TEST(Play, BothGoAt27AfterTheComputersCard) {
    // The computer played last to make 27. The user, holding a queen and a king, goes; so
    // does the computer with its queen. One for the computer, a new sequence, the user leads.
    TestGame t(" ");
    Game& g = t.g;
    setUpTable(g, {10, 10, 7}, 2, {12}, {12, 13});
    markRows(g, 9, 19);
    EXPECT_THROW(play(g), InputEnded);  // at the user's lead of the new sequence
    const auto texts = messageTexts(t.host);
    const std::vector<std::string> expected = {"WHICH TO PLAY        (A to B)  < >",
                                               "UNABLE TO GO !!", "ONE FOR OUT",
                                               "WHICH TO PLAY        (A to B)  < >"};
    EXPECT_EQ(texts, expected);
    const auto shown = shownMessages(t.host);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].pause, 1250);
    EXPECT_EQ(shown[2].pause, 2250);
    // The prompt moves the computer's peg first and still pauses by the setting stored
    // last, the 900 of "ONE FOR OUT": the board's steps do not count in pauseLength.
    EXPECT_EQ(shown[3].pause, 2250);
    EXPECT_EQ(g.pauseLength, 900);
    EXPECT_EQ(g.myScore, 1);
    EXPECT_EQ(g.yourScore, 0);
    EXPECT_EQ(g.playCount, 0);
    EXPECT_EQ(g.playTurn, 2);
    EXPECT_EQ(g.myGo + g.yourGo, 0);
    const auto& screen = t.host.screen();
    EXPECT_EQ(screen.text(0, 75, 4), "  0 ");
    for (int row = 9; row <= 17; ++row) EXPECT_EQ(screen.text(row, 25, 52), std::string(52, ' '));
    // The point shows at the next refresh: the user's prompt.
    EXPECT_EQ(g.board.shownMyScore, 1);
    EXPECT_EQ(screen.text(0, 10, 4), "   1");
}

TEST(Play, ThirtyOneWhileBothHoldCardsStartsANewSequenceLedByTheOther) {
    // The user makes 31 with a 6; the computer, with 3 and 4 left, leads the new sequence.
    TestGame t("A\r");
    Game& g = t.g;
    setUpTable(g, {10, 10, 5}, 2, {3, 4}, {6, 12});
    EXPECT_THROW(play(g), InputEnded);  // at the user's answer to the computer's lead
    const auto texts = messageTexts(t.host);
    EXPECT_EQ(count(texts, "THIRTY-ONE FOR TWO"), 1);
    EXPECT_EQ(count(texts, "ONE FOR OUT"), 0);
    EXPECT_EQ(g.yourScore, 2);
    EXPECT_EQ(g.myScore, 0);
    // The computer led its last card, the 4, at the first column of a sequence.
    EXPECT_EQ(g.cardsLeft[1], 1);
    EXPECT_EQ(g.playSequence.cards[1], card(4, 2));
    EXPECT_EQ(g.sequenceLength, 1);
    EXPECT_EQ(g.playCount, 4);
    EXPECT_EQ(g.myPlayColumn, 54);
    EXPECT_EQ(t.host.screen().text(10, 55, 2), "4C");
    EXPECT_EQ(g.playTurn, 2);
}

struct LastCardCase {
    const char* name;
    int player;                 // who plays the last card of the play
    std::vector<int> sequence;  // before it
    int rank;
    int gain;  // the player's points from it, with the last-card point
    bool oneForOut;
};

TEST(Play, TheLastCardEndsThePlay) {
    const LastCardCase cases[] = {
        {"the user's last card, the computer's go pending", 2, {10, 10}, 2, 1, true},
        {"the computer's last card, the user's go pending", 1, {10, 10}, 2, 1, true},
        {"the user's last card pairs", 2, {10, 4}, 4, 3, true},
        {"the user's last card makes 31", 2, {10, 10, 5}, 6, 2, false},
        {"the computer's last card makes 31", 1, {10, 10, 5}, 6, 2, false},
    };
    for (const LastCardCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t("A\r");
        Game& g = t.g;
        if (c.player == 2) {
            setUpTable(g, c.sequence, 2, {}, {c.rank});
            g.myGo = 1;
        } else {
            setUpTable(g, c.sequence, 1, {c.rank}, {});
            g.yourGo = 1;
        }
        markRows(g, 8, 19);
        play(g);
        const int gained = c.player == 1 ? g.myScore : g.yourScore;
        EXPECT_EQ(gained, c.gain);
        EXPECT_EQ(c.player == 1 ? g.yourScore : g.myScore, 0);
        const auto shown = shownMessages(t.host);
        int oneForOut = 0;
        for (const auto& s : shown) {
            EXPECT_NE(s.text, "NO CARDS LEFT !!");
            EXPECT_NE(s.text, "UNABLE TO GO !!");
            if (s.text == "ONE FOR OUT") {
                ++oneForOut;
                EXPECT_EQ(s.pause, 2250);
            }
        }
        EXPECT_EQ(oneForOut, c.oneForOut ? 1 : 0);
        if (c.oneForOut) {
            EXPECT_EQ(g.messageText, "ONE FOR OUT ");
        } else {
            EXPECT_EQ(g.messageText, "THIRTY-ONE FOR TWO");
        }
        // The score line shows every point, and the table is cleared.
        EXPECT_EQ(g.board.shownMyScore, g.myScore);
        EXPECT_EQ(g.board.shownYourScore, g.yourScore);
        EXPECT_EQ(g.drawSix, 0);
        const auto& screen = t.host.screen();
        for (int row = 8; row <= 19; ++row) {
            EXPECT_EQ(screen.text(row, 1, 75), std::string(75, ' ')) << row;
            EXPECT_EQ(screen.text(row, 76, 3), "XXX") << row;
        }
    }
}

// Every figure under "CARDS IN MY HAND" the score line shows, in order, repeats left out.
std::vector<int> cardsInMyHandShown(const std::string& out) {
    const std::string place = {'\x1b', 'Y', static_cast<char>(0 + 32), static_cast<char>(60 + 31)};
    std::vector<int> figures;
    for (std::size_t p = out.find(place); p != std::string::npos; p = out.find(place, p + 1)) {
        const int figure = std::stoi(out.substr(p + place.size(), 4));
        if (figures.empty() || figures.back() != figure) figures.push_back(figure);
    }
    return figures;
}

TEST(PlayHand, CardsInMyHandCountDownThroughThePlay) {
    for (int owner : {1, 2}) {
        SCOPED_TRACE(owner);
        TestGame t;
        Game& g = t.g;
        answerPrompts(t, {});
        g.boxOwner = owner;
        const int six[] = {1, 2, 3, 4, 9, 13};
        for (int i = 1; i <= 6; ++i) g.yourHand[i] = card(six[i - 1], 3);
        const int mine[] = {6, 8, 10, 12};
        for (int i = 1; i <= 4; ++i) g.myHand[i] = card(mine[i - 1], 2);
        g.box[3] = card(7, 1);
        g.box[4] = card(11, 1);
        g.turnUp = card(5, 4);
        playHand(g);
        EXPECT_EQ(cardsInMyHandShown(t.host.output()), (std::vector<int>{6, 4, 3, 2, 1, 0}));
    }
}

TEST(Play, AGameThatEndsOnAPeggedCardGoesNoFurther) {
    // The user needs 2 and makes fifteen: the refresh after the points ends the game before
    // the card is taken from the hand or the turn passes.
    TestGame t("A\r");
    Game& g = t.g;
    setUpTable(g, {10}, 2, {3, 4}, {5, 2});
    g.yourScore = 119;
    refreshScoreLine(g);
    t.host.clearLog();
    try {
        play(g);
        ADD_FAILURE() << "the game went on";
    } catch (const GameOver& over) {
        EXPECT_EQ(over.winner, 2);
    }
    EXPECT_EQ(messageTexts(t.host).back(), "FIFTEEN FOR TWO");
    EXPECT_EQ(g.yourScore, 121);
    EXPECT_EQ(g.cardsLeft[2], 2);
    EXPECT_EQ(g.playTurn, 2);
    EXPECT_EQ(g.playCount, 10);
    EXPECT_EQ(t.host.screen().text(15, 2, 10), "GAME OVER ");
}

TEST(Play, AGameThatEndsOnTheOneForOutEndsAtTheNextRefresh) {
    // The computer needs 1 and gets it for the go: the point is added without a refresh,
    // and the next message, the user's prompt, ends the game before it is shown.
    TestGame t(" ");
    Game& g = t.g;
    setUpTable(g, {10, 10, 7}, 2, {12}, {12, 13});
    g.myScore = 120;
    refreshScoreLine(g);
    t.host.clearLog();
    EXPECT_THROW(play(g), GameOver);
    const auto texts = messageTexts(t.host);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "ONE FOR OUT");
    EXPECT_EQ(g.myScore, 121);
    EXPECT_EQ(g.playCount, 0);
    EXPECT_EQ(t.host.screen().text(15, 2, 10), "GAME OVER ");
}

}  // namespace
}  // namespace crib
