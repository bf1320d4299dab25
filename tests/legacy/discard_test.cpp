// The user's two discards to the box, the fan of the kept four, the cut and the turn-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.hpp"
#include "play/discard_and_cut.hpp"
#include "screen/terminal.hpp"
#include "support/screen_log.hpp"

namespace crib {
namespace {

using test::KeyTape;
using test::ScriptedHost;
using Cards = std::vector<std::string>;

// The code that '\r' gives in the string tapes. Tapes written as int lists use it so that they can
// also hold kOtherKey and numbers such as 200.
constexpr int kReturn = 13;
constexpr int kSpace = 32;

// The user's six in rank order, as the hand cycle draws them before the discards.
const Cards kSix = {" 1A", " 3B", " 5C", " 8D", " 10A", " 13B"};

// Builds a prompt as messagesShown returns it, with the codes that switch reverse on and off still
// in the text. On the screen the same box reads "< >", so checks through messageAt use that plain
// form instead.
std::string withBox(const std::string& prompt) {
    std::string text = prompt;
    text += reverseOn;
    text += ' ';
    text += reverseOff;
    text += '>';
    return text;
}
// The two blanks after FIRST make this prompt as long as the second one, 39 characters up to the
// "<". Written from column 3, both put "<" at column 41 and the input cell at 42, which is why
// inputBoxAt42 serves for both.
const std::string kFirstPrompt = withBox("ENTER FIRST  CARD TO DISCARD (A to F) <");
std::string secondPrompt(const char* range) {
    return withBox(std::string("ENTER SECOND CARD TO DISCARD ") + range + " <");
}
const char* const kSend = "RETURN - WILL SEND YOUR CHOICES TO THE BOX - OTHERS CANCEL";

// Sets the game up as it stands when discardAndCut begins: six sorted cards drawn, two cards
// already in the box and a turn-up chosen. Owner 1 makes the computer cut, owner 2 the user. Tests
// may still change g before calling run.
struct Table {
    explicit Table(int boxOwner = 1, const char* turnUp = " 7C") : g(host) {
        setUpBoard(g);
        buildCardPictures(g.pictures);
        // The six go into both arrays because the discards read the choices from workCards, while
        // the kept four end up in both.
        for (int i = 1; i <= 6; ++i) g.workCards[i] = g.yourHand[i] = CardToken(kSix[i - 1]);
        // Slots 3 and 4 hold the computer's two discards. Slots 1 and 2 stay empty, so a card
        // found there came from the user's choices.
        g.box[3] = CardToken(" 2C");
        g.box[4] = CardToken(" 4D");
        g.turnUp = CardToken(turnUp);
        g.boxOwner = boxOwner;
        // Set only for this first drawing and cleared straight after. A drawSix of 1 after a run
        // therefore shows that the choices were cancelled and the six drawn again.
        g.drawSix = 1;
        drawCardRow(g);
        g.drawSix = 0;
        // Drops the output of the setup, so messages() and the pause checks see only what the run
        // wrote. The six cards stay on the screen.
        host.clearLog();
    }
    // Runs the discards and the cut on the keys; false when they ran out first.
    bool run(KeyTape& tape) {
        // The tape keeps one screen for each key request, including the request that finds it
        // empty. screens[0] is thus the first prompt, and screens[n] shows what the first n keys
        // led to.
        tape.attach(host);
        try {
            discardAndCut(g);
            return true;
        } catch (const InputEnded&) {
            // Running out of keys is a normal way to stop: the game stays as it was at that
            // request, and the test can inspect a half-finished discard.
            return false;
        }
    }
    std::vector<std::string> messages() const { return test::messagesShown(host.output()); }
    // The six pictures at columns 1, 13, ..., 61 as the hand cycle drew them.
    VirtualTerminal six() const {
        // Built from the card pictures and not from the live screen, so it can be compared with a
        // screen taken at any key.
        std::vector<std::pair<CardToken, int>> row;
        for (int i = 0; i < 6; ++i) row.emplace_back(CardToken(kSix[i]), 12 * i + 1);
        return test::picturesAt(g, row);
    }

    ScriptedHost host;
    Game g;
};

// Position counts from 1. Position 2, for example, covers columns 13 to 23, and rows 9 to 19 take
// in the letter on row 18 as well as the picture.
bool cardBlanked(const VirtualTerminal& s, int position) {
    for (int row = 9; row <= 19; ++row)
        if (!test::blankCells(s, row, 12 * position - 11, 12 * position - 1)) return false;
    return true;
}

// The letters stand at columns 6, 18, ..., 66. The cell to the right of each must be in normal
// video, so that a reverse left switched on is caught.
bool lettersShown(const VirtualTerminal& s) {
    for (int k = 0; k < 6; ++k) {
        const Cell& c = s.at(18, 6 + 12 * k);
        if (c.ch != 'A' + k || !c.reverse) return false;
        if (s.at(18, 7 + 12 * k).reverse) return false;
    }
    return true;
}

// Exactly one cell is in reverse, the blank between the brackets. An echoed letter there makes
// this false.
bool inputBoxAt42(const VirtualTerminal& s) {
    return s.at(21, 41).ch == '<' && !s.at(21, 41).reverse && s.at(21, 42) == Cell{' ', true, false} &&
           s.at(21, 43).ch == '>' && !s.at(21, 43).reverse;
}

TEST(Discards, LettersInReverseUnderTheCardsAndTheFirstPrompt) {
    Table t;
    t.g.pauseLength = 500;
    KeyTape tape("");
    EXPECT_FALSE(t.run(tape));
    const auto& s = tape.screens.at(0);
    EXPECT_TRUE(lettersShown(s));
    EXPECT_EQ(s.text(18, 1, 75), "     A           B           C           D           E           F         ");
    EXPECT_TRUE(test::sameCards(s, t.six(), 1, 80));
    EXPECT_EQ(tape.messageAt(0), "ENTER FIRST  CARD TO DISCARD (A to F) < >");
    EXPECT_TRUE(inputBoxAt42(s));
    EXPECT_EQ(t.messages(), Cards{kFirstPrompt});
    // The wait is two and a half times the stored setting: 500 gives 1250.
    EXPECT_EQ(test::pauseAfter(t.host, "ENTER FIRST"), 1250);
}

TEST(Discards, EachLetterSmallOrCapitalIsEchoedAsTheCapital) {
    for (int k = 0; k < 6; ++k) {
        for (int key : {'A' + k, 'a' + k}) {
            Table t;
            // Two keys give three screens: the prompt, the echo at index 1 and the second prompt
            // at index 2. No third key follows, so run returns false.
            KeyTape tape(std::vector<int>{key, kReturn});
            EXPECT_FALSE(t.run(tape));
            const auto& echo = tape.screens.at(1);
            EXPECT_EQ(echo.at(21, 42), (Cell{static_cast<unsigned char>('A' + k), false, false})) << key;
            EXPECT_EQ(echo.text(21, 45, 16), "RETURN TO ACCEPT") << key;
            // The letter alone removes nothing; the card goes only once RETURN accepts it.
            EXPECT_FALSE(cardBlanked(echo, k + 1)) << key;
            // RETURN takes it: the card and its letter go, the second prompt follows.
            const auto& next = tape.screens.at(2);
            EXPECT_TRUE(cardBlanked(next, k + 1)) << key;
            for (int other = 1; other <= 6; ++other)
                if (other != k + 1) {
                    EXPECT_FALSE(cardBlanked(next, other)) << key << " " << other;
                }
            EXPECT_EQ(tape.messageAt(2).rfind("ENTER SECOND CARD TO DISCARD", 0), 0u) << key;
        }
    }
}

TEST(Discards, AWrongKeyAtTheFirstPromptShowsItAgain) {
    Table t;
    // The space bar is only a wrong key here; it cancels nothing.
    KeyTape tape(std::vector<int>{'G', kSpace, '1', kReturn, kOtherKey, 'z', 0, 200, 'B'});
    EXPECT_FALSE(t.run(tape));
    for (std::size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(tape.messageAt(i), "ENTER FIRST  CARD TO DISCARD (A to F) < >") << i;
        EXPECT_TRUE(inputBoxAt42(tape.screens[i])) << i;
    }
    // One prompt at the start and one more after each of the eight wrong keys make nine.
    EXPECT_EQ(t.messages(), Cards(9, kFirstPrompt));
    EXPECT_EQ(tape.screens.at(9).at(21, 42).ch, 'B');
}

TEST(Discards, AnyKeyButReturnAfterTheFirstLetterBringsBackTheFirstPrompt) {
    Table t;
    // The first B only cancels the A. The second B is echoed at screen 3, and RETURN accepts it
    // for screen 4.
    KeyTape tape("ABB\r");
    EXPECT_FALSE(t.run(tape));
    // "B" instead of RETURN: the first prompt again, the echo and "RETURN TO ACCEPT" gone.
    EXPECT_EQ(tape.messageAt(2), "ENTER FIRST  CARD TO DISCARD (A to F) < >");
    EXPECT_TRUE(inputBoxAt42(tape.screens[2]));
    EXPECT_TRUE(test::blankCells(tape.screens[2], 21, 45, 60));
    // It was not taken as a choice: "B" typed again is echoed, and then taken.
    EXPECT_EQ(tape.screens.at(3).at(21, 42).ch, 'B');
    EXPECT_EQ(tape.messageAt(4), "ENTER SECOND CARD TO DISCARD (A to F) < >");
    EXPECT_TRUE(cardBlanked(tape.screens[4], 2));
    // Card A, in columns 1 to 11, is still whole, so the cancelled choice left no mark.
    EXPECT_TRUE(test::sameCards(tape.screens[4], t.six(), 1, 11));
}

TEST(Discards, TheSecondPromptNamesTheRangeAndRefusesTheFirstLetter) {
    struct Case {
        char first;
        const char* range;
    };
    // The range shrinks only when the first choice is at an end, A or F. For B to E it still reads
    // "(A to F)", though the letter already taken is refused.
    const Case cases[] = {{'A', "(B to F)"}, {'B', "(A to F)"}, {'C', "(A to F)"},
                          {'D', "(A to F)"}, {'E', "(A to F)"}, {'F', "(A to E)"}};
    for (const auto& c : cases) {
        Table t;
        // A small letter that is still free: f after A, and a after the others. The echo is
        // checked as its capital, 32 lower.
        const int other = c.first == 'A' ? 'f' : 'a';
        // After the first choice come five refused keys: the same letter as a capital and as a
        // small one, G, kOtherKey and RETURN. The free letter at the end is then echoed on screen
        // 8.
        KeyTape tape(std::vector<int>{c.first, kReturn, c.first, c.first + 32, 'G', kOtherKey, kReturn, other});
        EXPECT_FALSE(t.run(tape));
        const std::string shown = std::string("ENTER SECOND CARD TO DISCARD ") + c.range + " < >";
        // The prompt, then the same prompt after each refused key, with no other message.
        for (std::size_t i = 2; i <= 7; ++i) {
            EXPECT_EQ(tape.messageAt(i), shown) << c.first << " " << i;
            EXPECT_TRUE(inputBoxAt42(tape.screens[i])) << c.first << " " << i;
        }
        const auto messages = t.messages();
        // One first prompt, the second prompt, and five repeats of it.
        ASSERT_EQ(messages.size(), 7u) << c.first;
        EXPECT_EQ(Cards(messages.begin() + 1, messages.end()), Cards(6, secondPrompt(c.range))) << c.first;
        EXPECT_EQ(tape.screens.at(8).at(21, 42).ch, other - 32) << c.first;
        EXPECT_EQ(tape.screens.at(8).text(21, 45, 16), "RETURN TO ACCEPT") << c.first;
    }
}

TEST(Discards, AnyKeyButReturnAfterTheSecondLetterBringsBackTheSecondPrompt) {
    Table t;
    // Screen 3 echoes B, x cancels it for screen 4, C is echoed on screen 5, and RETURN brings the
    // send message on screen 6.
    KeyTape tape("A\rBxC\r");
    EXPECT_FALSE(t.run(tape));
    EXPECT_EQ(tape.messageAt(4), "ENTER SECOND CARD TO DISCARD (B to F) < >");
    EXPECT_TRUE(cardBlanked(tape.screens[4], 1));  // the first choice stands
    EXPECT_FALSE(cardBlanked(tape.screens[4], 2));
    EXPECT_EQ(tape.screens.at(5).at(21, 42).ch, 'C');
    EXPECT_EQ(tape.messageAt(6), kSend);
    EXPECT_TRUE(cardBlanked(tape.screens[6], 1));
    EXPECT_TRUE(cardBlanked(tape.screens[6], 3));
}

TEST(Discards, TheSpaceBarAtTheSecondPromptStartsAgainFromTheSix) {
    Table t;
    KeyTape tape("C\r ");
    EXPECT_FALSE(t.run(tape));
    // Starting again goes through the drawing of the six, which leaves this at 1.
    EXPECT_EQ(t.g.drawSix, 1);
    const auto& again = tape.screens.at(3);
    EXPECT_TRUE(test::sameCards(again, t.six(), 1, 80));
    EXPECT_TRUE(lettersShown(again));
    EXPECT_EQ(tape.messageAt(3), "ENTER FIRST  CARD TO DISCARD (A to F) < >");
    EXPECT_EQ(t.messages(), (Cards{kFirstPrompt, secondPrompt("(A to F)"), "DRAWING TO SCREEN", kFirstPrompt}));
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(t.g.box[i].empty());
}

TEST(Discards, AnyKeyButReturnAtTheSendRestoresTheSixAndStoresNothing) {
    for (int key : {int{'x'}, kSpace, int{'A'}, kOtherKey}) {
        Table t;
        // The fifth key refuses the send. The next five choose E and B and send them, and the last
        // space bar passes the continue prompt, so run returns true.
        KeyTape tape(std::vector<int>{'A', kReturn, 'B', kReturn, key, 'E', kReturn, 'B', kReturn, kReturn, kSpace});
        EXPECT_TRUE(t.run(tape)) << key;
        EXPECT_EQ(tape.messageAt(4), kSend) << key;
        EXPECT_TRUE(cardBlanked(tape.screens[4], 1) && cardBlanked(tape.screens[4], 2)) << key;
        const auto& again = tape.screens.at(5);
        EXPECT_TRUE(test::sameCards(again, t.six(), 1, 80)) << key;
        EXPECT_TRUE(lettersShown(again)) << key;
        EXPECT_EQ(tape.messageAt(5), "ENTER FIRST  CARD TO DISCARD (A to F) < >") << key;
        const auto messages = t.messages();
        ASSERT_GE(messages.size(), 5u);
        // The first two messages are the prompts for the cancelled choice, so the slice starts at
        // the send message.
        EXPECT_EQ(Cards(messages.begin() + 2, messages.begin() + 5),
                  (Cards{kSend, "DRAWING TO SCREEN", kFirstPrompt}))
            << key;
        // Only the choice that was sent reached the box.
        EXPECT_EQ(t.g.box[1].text(), " 10A") << key;
        EXPECT_EQ(t.g.box[2].text(), " 3B") << key;
        EXPECT_EQ(t.g.drawSix, 1) << key;
    }
}

TEST(Discards, TheChoicesGoToTheBoxInTheOrderChosenAndTheKeptFourAreFanned) {
    Table t;
    // These two differ from the cards shown at E and F. Box slot 1 must still receive the 10A of
    // workCards, and slots 5 and 6 of yourHand must not be written.
    t.g.yourHand[5] = CardToken(" 9D");  // left as it was
    t.g.yourHand[6] = CardToken(" 9C");
    // E is chosen before B, so storing by position would put 3B in slot 1 instead of 10A.
    KeyTape tape("E\rB\r\r ");
    ASSERT_TRUE(t.run(tape));
    EXPECT_TRUE(tape.allUsed());
    EXPECT_EQ(t.g.box[1].text(), " 10A");
    EXPECT_EQ(t.g.box[2].text(), " 3B");
    EXPECT_EQ(t.g.box[3].text(), " 2C");
    EXPECT_EQ(t.g.box[4].text(), " 4D");
    const Cards kept = {" 1A", " 5C", " 8D", " 13B"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(t.g.workCards[i].text(), kept[i - 1]) << i;
        EXPECT_EQ(t.g.yourHand[i].text(), kept[i - 1]) << i;
    }
    EXPECT_EQ(t.g.yourHand[5].text(), " 9D");
    EXPECT_EQ(t.g.yourHand[6].text(), " 9C");
    EXPECT_EQ(t.g.drawSix, 0);

    // On return: the four fanned from column 1, and nothing else in the card rows.
    const auto& s = t.host.screen();
    // The fan steps by 4 columns where the row of six steps by 12. The last picture starts at
    // column 13 and ends at 23, hence the blank check from 24 on.
    std::vector<std::pair<CardToken, int>> fan;
    for (int i = 0; i < 4; ++i) fan.emplace_back(CardToken(kept[i]), 4 * i + 1);
    EXPECT_TRUE(test::sameCards(s, test::picturesAt(t.g, fan), 1, 23));
    for (int row = 9; row <= 17; ++row) EXPECT_TRUE(test::blankCells(s, row, 24, 75)) << row;
    EXPECT_TRUE(test::blankCells(s, 18, 1, 75));
    // The turn-up and its label were shown here until the continue key, and must be wiped before
    // the return.
    for (int row = 8; row <= 19; ++row) EXPECT_TRUE(test::blankCells(s, row, 54, 65)) << row;
}

TEST(Discards, TheComputerCutsItsOwnBoxWithoutAKey) {
    Table t(1, " 12D");
    t.g.pauseLength = 500;
    KeyTape tape("E\rB\r\r ");
    ASSERT_TRUE(t.run(tape));
    EXPECT_TRUE(tape.allUsed());
    const auto messages = t.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(Cards(messages.end() - 2, messages.end()),
              (Cards{"CUTTING FOR TURN UP", "PRESS SPACE BAR TO CONTINUE"}));
    // The computer's cut stores 900 before its message pauses, and 900 gives 2250. The continue
    // prompt then waits by the same setting.
    EXPECT_EQ(test::pauseAfter(t.host, "CUTTING FOR TURN UP"), 2250);
    EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CONTINUE"), 2250);
    EXPECT_EQ(t.g.pauseLength, 900);
    // At the continue key: the label in reverse and the turn-up picture at column 55.
    const auto& s = tape.screens.at(5);
    EXPECT_EQ(s.text(8, 55, 7), "TURN UP");
    for (int col = 55; col <= 61; ++col) EXPECT_TRUE(s.at(8, col).reverse) << col;
    EXPECT_FALSE(s.at(8, 62).reverse);
    EXPECT_TRUE(test::sameCards(s, test::picturesAt(t.g, {{CardToken(" 12D"), 55}}), 55, 65));
    EXPECT_EQ(t.g.myScore, 0);
    EXPECT_EQ(t.g.yourScore, 0);
}

TEST(Discards, TheUserCutsTheirBoxWithTheSpaceBar) {
    Table t(2, " 6A");
    t.g.pauseLength = 500;
    // Keys 0 to 4 make and send the choices. The three wrong keys and the space bar answer the cut
    // prompt on screens 5 to 8, then q, RETURN and the space bar answer the continue prompt on
    // screens 9 to 11.
    KeyTape tape(std::vector<int>{'E', kReturn, 'B', kReturn, kReturn, 'x', kOtherKey, kReturn, kSpace, 'q',
                                  kReturn, kSpace});
    ASSERT_TRUE(t.run(tape));
    EXPECT_TRUE(tape.allUsed());
    // Keys other than the space bar are read and ignored, and the prompt is not shown again.
    for (std::size_t i = 5; i <= 8; ++i) {
        EXPECT_EQ(tape.messageAt(i), "PRESS SPACE BAR TO CUT FOR TURN UP") << i;
        // The turn-up label must not appear before the user has cut.
        EXPECT_TRUE(test::blankCells(tape.screens[i], 8, 55, 61)) << i;
    }
    for (std::size_t i = 9; i <= 11; ++i) {
        EXPECT_EQ(tape.messageAt(i), "PRESS SPACE BAR TO CONTINUE") << i;
        EXPECT_EQ(tape.screens[i].text(8, 55, 7), "TURN UP") << i;
    }
    const auto messages = t.messages();
    EXPECT_EQ(test::countOf(messages, "PRESS SPACE BAR TO CUT FOR TURN UP"), 1);
    EXPECT_EQ(test::countOf(messages, "PRESS SPACE BAR TO CONTINUE"), 1);
    EXPECT_EQ(test::countOf(messages, "CUTTING FOR TURN UP"), 0);
    // Both pause by the setting stored last, which the discards did not change.
    EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CUT FOR TURN UP"), 1250);
    EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CONTINUE"), 1250);
    EXPECT_EQ(t.g.pauseLength, 500);
    EXPECT_TRUE(t.g.turnUp == CardToken(" 6A"));
    for (int row = 8; row <= 19; ++row) EXPECT_TRUE(test::blankCells(t.host.screen(), row, 54, 65)) << row;
}

TEST(Discards, AJackTurnedUpScoresTwoForThePlayerWithoutTheBox) {
    struct Case {
        int boxOwner;
        const char* turnUp;
        int mine, yours;
    };
    // Jacks of three suits score alike, so the suit plays no part. The last four rows turn up a
    // 12, a 10, a 1 and a 13, which score nothing.
    const Case cases[] = {
        {1, " 11C", 0, 2}, {2, " 11C", 2, 0}, {1, " 11A", 0, 2}, {2, " 11D", 2, 0},
        {1, " 12C", 0, 0}, {2, " 10D", 0, 0}, {1, " 1B", 0, 0},  {2, " 13A", 0, 0},
    };
    for (const auto& c : cases) {
        Table t(c.boxOwner, c.turnUp);
        t.g.pauseLength = 500;
        t.g.myScore = 5;  // one player's score at a time, as the board takes them
        refreshScoreLine(t.g);
        t.g.yourScore = 7;
        refreshScoreLine(t.g);
        // Cleared a second time, since the two score refreshes have written to the log after the
        // constructor cleared it.
        t.host.clearLog();
        // With the user's own box one more space bar is needed, to cut before the one that
        // continues.
        KeyTape tape(c.boxOwner == 2 ? "E\rB\r\r  " : "E\rB\r\r ");
        ASSERT_TRUE(t.run(tape)) << c.turnUp;
        EXPECT_EQ(t.g.myScore, 5 + c.mine) << c.boxOwner << c.turnUp;
        EXPECT_EQ(t.g.yourScore, 7 + c.yours) << c.boxOwner << c.turnUp;
        // The score line and the pegs show the points by the time of the continue prompt,
        // and no message announced them.
        const auto& s = tape.screens.back();
        // The only score used is 2, so the figures can be just 5 or 7 here, and 7 or 9 for the
        // user.
        EXPECT_EQ(s.text(0, 10, 4), c.mine ? "   7" : "   5") << c.boxOwner << c.turnUp;
        EXPECT_EQ(s.text(0, 25, 4), c.yours ? "   9" : "   7") << c.boxOwner << c.turnUp;
        EXPECT_EQ(t.g.board.frontHole[1], 5 + c.mine) << c.boxOwner << c.turnUp;
        EXPECT_EQ(t.g.board.frontHole[2], 7 + c.yours) << c.boxOwner << c.turnUp;
        // The peg steps leave the pause setting alone: the continue prompt pauses by what
        // the cut left, 900 after the computer's cut and 500 after the user's.
        EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CONTINUE"), c.boxOwner == 1 ? 2250 : 1250)
            << c.boxOwner << c.turnUp;
        const auto messages = t.messages();
        EXPECT_EQ(messages.back(), "PRESS SPACE BAR TO CONTINUE") << c.boxOwner << c.turnUp;
        // The cut message stands directly before the continue prompt, which proves that no message
        // about the points came between them.
        EXPECT_EQ(messages[messages.size() - 2],
                  c.boxOwner == 1 ? "CUTTING FOR TURN UP" : "PRESS SPACE BAR TO CUT FOR TURN UP")
            << c.boxOwner << c.turnUp;
    }
}

}  // namespace
}  // namespace crib
