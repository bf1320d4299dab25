// The message line, its pauses and the play count.

#include "game/message.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/game.hpp"
#include "screen/board.hpp"
#include "screen/terminal.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

// Builds the cursor sequence, whose two position bytes start at 32. Rows count from 0 and columns
// from 1, hence the different offsets: at(21, 3) ends in bytes 53 and 34.
std::string at(int row, int col) {
    return std::string("\x1bY") + static_cast<char>(row + 32) + static_cast<char>(col + 31);
}

// A game at start: the board set up and the message frame on the screen.
class Message : public ::testing::Test {
  protected:
    void SetUp() override {
        drawMessageFrame(g);
        setUpBoard(g);
        // Drops what the setup wrote, so the tests see only their own output. The emulated screen
        // keeps its contents, which the checks on the frame columns need.
        host.clearLog();
    }
    // What showMessage writes after the score line: the message line.
    std::string messageBytes() const {
        const std::string& out = host.output();
        // Returns everything from the first move to the message line up to the end, so a play
        // count written afterwards would be included. An empty string means no message was
        // written.
        const auto pos = out.find(at(21, 3));
        return pos == std::string::npos ? std::string() : out.substr(pos);
    }
    void show(const std::string& text) {
        g.messageText = text;
        showMessage(g);
    }

    // The host comes first because the game is constructed from it.
    test::ScriptedHost host;
    Game g{host};
};

// The longest text that fits: it covers columns 3 to 71, leaving no blanks to add. One character
// more would reach the frame at column 72.
TEST_F(Message, SixtyNineCharactersFillTheLineWithNoBlankAfter) {
    std::string text;
    for (int i = 0; i < 69; ++i) text += static_cast<char>('A' + i % 26);
    show(text);
    EXPECT_EQ(messageBytes(), at(21, 3) + text + "\r\n");
    const auto& vt = host.screen();
    EXPECT_EQ(vt.text(21, 3, 69), text);
    EXPECT_EQ(vt.at(21, 1).ch, 140);
    EXPECT_EQ(vt.at(21, 2).ch, ' ');
    EXPECT_EQ(vt.at(21, 72).ch, 140);
}

// The fill is 69 less the length of the text, so an empty text wipes the whole line.
TEST_F(Message, TheEmptyTextWritesSixtyNineBlanks) {
    show(std::string(69, 'X'));
    host.clearLog();
    show("");
    EXPECT_EQ(messageBytes(), at(21, 3) + std::string(69, ' ') + "\r\n");
    EXPECT_EQ(host.screen().text(21, 2, 70), std::string(70, ' '));
    EXPECT_EQ(host.screen().at(21, 72).ch, 140);
}

TEST_F(Message, AShorterTextWipesTheRestOfALongerOne) {
    show("THIS IS YOUR HAND - I AM SORTING MINE OUT !");
    show("CORRECT");
    const auto& vt = host.screen();
    EXPECT_EQ(vt.text(21, 3, 69), "CORRECT" + std::string(62, ' '));
    EXPECT_EQ(vt.at(21, 72).ch, 140);
    EXPECT_FALSE(vt.wroteOutsideLayout());
}

// The fill counts the characters of the string, not the columns they take. The two sequences add 4
// characters that move nothing, so the 13 visible ones and 52 blanks cover only 65 of the 69
// columns.
TEST_F(Message, ATextWithReverseSequencesIsFilledFourShort) {
    show(std::string(69, 'X'));
    host.clearLog();
    const std::string text = std::string(reverseOn) + "INVALID ENTRY" + std::string(reverseOff);
    show(text);
    // 17 characters written, so 52 blanks: the fill ends at column 67.
    EXPECT_EQ(messageBytes(), at(21, 3) + text + std::string(52, ' ') + "\r\n");
    const auto& vt = host.screen();
    EXPECT_EQ(vt.text(21, 3, 13), "INVALID ENTRY");
    for (int col = 3; col <= 15; ++col) EXPECT_TRUE(vt.at(21, col).reverse) << col;
    for (int col = 16; col <= 67; ++col) {
        EXPECT_EQ(vt.at(21, col).ch, ' ') << col;
        EXPECT_FALSE(vt.at(21, col).reverse) << col;
    }
    EXPECT_EQ(vt.text(21, 68, 4), "XXXX");  // left over from the message before
    EXPECT_EQ(vt.at(21, 72).ch, 140);
}

TEST(PauseCount, IsTwoAndAHalfTimesThePauseLengthRounded) {
    struct Case {
        int length;
        long count;
    };
    // Halves go up: 1 gives 2.5 and then 3, 61 gives 152.5 and then 153. Rounding halves to the
    // even number would give 2 and 152, so these rows tell the two apart.
    const Case cases[] = {{900, 2250}, {500, 1250}, {0, 0},     {1, 3},      {2, 5},
                          {7, 18},     {61, 153},   {201, 503}, {2001, 5003}};
    for (const auto& c : cases) EXPECT_EQ(pauseCount(c.length), c.count) << c.length;
}

TEST_F(Message, PausesOnceByTheStoredLengthAndKeepsIt) {
    struct Case {
        int length;
        long count;
    };
    const Case cases[] = {{900, 2250}, {500, 1250}, {7, 18}, {1, 3}};
    for (const auto& c : cases) {
        host.clearLog();
        g.pauseLength = c.length;
        show("CORRECT");
        // Comparing the whole list shows that there is exactly one wait for the message, with
        // nothing waited by the score refresh when no score has changed.
        EXPECT_EQ(host.waits(), std::vector<long>{c.count}) << c.length;
        EXPECT_EQ(g.pauseLength, c.length);
    }
}

// A zero length skips the wait altogether; even a wait of 0 in the log would fail the check.
TEST_F(Message, ALengthOfZeroWaitsNotAtAll) {
    g.pauseLength = 0;
    show("SHUFFLING");
    EXPECT_TRUE(host.waits().empty());
    for (const auto& e : host.events()) EXPECT_NE(e.kind, test::Event::Wait);
}

TEST_F(Message, TheScoreLineIsRefreshedBeforeTheMessage) {
    g.yourScore = 0;
    g.cardsLeft[1] = 4;
    show("DEALING ");
    const std::string& out = host.output();
    const auto scores = out.find(at(0, 10));
    const auto cards = out.find(at(0, 60) + "   4 ");
    const auto message = out.find(at(21, 3) + "DEALING ");
    ASSERT_NE(scores, std::string::npos);
    ASSERT_NE(cards, std::string::npos);
    ASSERT_NE(message, std::string::npos);
    // Position 0 means the refresh is the first thing written, ahead of any move to the message
    // line.
    EXPECT_EQ(scores, 0u);
    EXPECT_LT(cards, message);
    EXPECT_EQ(host.screen().text(0, 60, 5), "   4 ");
}

TEST_F(Message, NoPlayCountBeforeTheFirstPlay) {
    // A turn of 0 holds the play count back, even though a count of 15 is stored.
    g.playTurn = 0;
    g.playCount = 15;
    show("SORTING INTO ORDER");
    EXPECT_EQ(host.output().find(at(0, 75)), std::string::npos);
    EXPECT_EQ(host.screen().text(0, 75, 4), "    ");
    EXPECT_FALSE(host.screen().at(0, 75).reverse);
}

TEST_F(Message, ThePlayCountFieldIsFourColumnsInReverseAndEmphasis) {
    struct Case {
        int count;
        const char* field;
    };
    // The number is set right in three columns and followed by a blank, so 7 becomes "  7 " and a
    // shorter number overwrites both digits of a longer one.
    const Case cases[] = {{0, "  0 "}, {7, "  7 "}, {15, " 15 "}, {31, " 31 "}};
    for (int turn : {1, 2})
        for (const auto& c : cases) {
            host.clearLog();
            g.playTurn = turn;
            g.playCount = c.count;
            show("PAIR FOR TWO");
            const std::string& out = host.output();
            const std::string expected = at(0, 75) + "\x1bp\x1b(" + c.field + "\x1b)\x1bq\r\n";
            // Must stop the test here when the output is too short: the unsigned subtraction in
            // the next check would wrap round and give substr a position past the end.
            ASSERT_GE(out.size(), expected.size());
            // The play count is the last thing written.
            EXPECT_EQ(out.substr(out.size() - expected.size()), expected) << c.count;
            const auto& vt = host.screen();
            EXPECT_EQ(vt.text(0, 75, 4), c.field);
            for (int col = 75; col <= 78; ++col) {
                EXPECT_TRUE(vt.at(0, col).reverse) << col;
                EXPECT_TRUE(vt.at(0, col).emphasis) << col;
            }
            // Both attributes have to be off again after the field, or whatever is written next
            // would appear in reverse and emphasis.
            EXPECT_FALSE(vt.reverse());
            EXPECT_FALSE(vt.emphasis());
            EXPECT_FALSE(vt.wroteOutsideLayout());
        }
}

TEST_F(Message, ShowPlayCountOnItsOwnWritesOnlyTheField) {
    g.playCount = 31;
    showPlayCount(g);
    EXPECT_EQ(host.output(), at(0, 75) + "\x1bp\x1b( 31 \x1b)\x1bq\r\n");
    EXPECT_EQ(host.events().size(), 1u);
}

// refresh -> pegs -> message -> pause -> play count, in that order.
TEST_F(Message, PegsMoveThenTheMessageShowsThenThePauseThenThePlayCount) {
    // Two points that the board does not show yet, so the refresh has to move a peg, with its
    // tones and waits, before the message.
    g.myScore = 2;
    g.pauseLength = 900;
    g.playTurn = 1;
    g.playCount = 15;
    show("FIFTEEN FOR TWO ");

    const std::string message = at(21, 3) + "FIFTEEN FOR TWO ";
    const std::string count = at(0, 75);
    // Positions in the event log, with -1 for not seen. Comparing them gives the order of the
    // steps.
    int messageAt = -1, pauseAt = -1, countAt = -1, lastTone = -1, lastStepWait = -1;
    const auto& events = host.events();
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const auto& e = events[i];
        if (e.kind == test::Event::Tone) lastTone = i;
        if (e.kind == test::Event::Wait && e.value == 200) lastStepWait = i;
        // 2250 is the wait for the pause length of 900, which tells the message pause from the 200
        // waits of the peg steps.
        if (e.kind == test::Event::Wait && e.value == 2250) {
            EXPECT_EQ(pauseAt, -1) << "a second message pause";
            pauseAt = i;
        }
        if (e.kind == test::Event::Write && e.bytes.find(message) != std::string::npos) {
            messageAt = i;
            // Nothing but the message line follows it in this write.
            const auto pos = e.bytes.find(message);
            EXPECT_EQ(e.bytes.substr(pos), message + std::string(53, ' ') + "\r\n");
        }
        if (e.kind == test::Event::Write && e.bytes.find(count) != std::string::npos) countAt = i;
    }
    ASSERT_GE(lastTone, 0);
    EXPECT_LT(lastTone, messageAt);
    EXPECT_LT(lastStepWait, messageAt);
    // Neighbouring positions leave no room for another event: the message is written, the pause
    // follows at once, and only then comes the play count.
    EXPECT_EQ(pauseAt, messageAt + 1);
    EXPECT_EQ(countAt, pauseAt + 1);
    EXPECT_EQ(countAt, static_cast<int>(events.size()) - 1);
    // The board's own waits did not touch the message's pause setting.
    EXPECT_EQ(g.pauseLength, 900);
}

TEST_F(Message, AGameEndedByTheRefreshShowsNoMessage) {
    g.myScore = 130;
    g.playTurn = 1;
    g.pauseLength = 900;
    g.messageText = "I SCORE  9";
    // The refresh comes first in showMessage, so when it ends the game the exception skips the
    // message, its pause and the play count.
    EXPECT_THROW(showMessage(g), GameOver);
    EXPECT_EQ(host.output().find(at(21, 3)), std::string::npos);
    EXPECT_EQ(host.output().find(at(0, 75)), std::string::npos);
    for (const auto& e : host.events())
        EXPECT_FALSE(e.kind == test::Event::Wait && e.value == 2250);
    EXPECT_EQ(host.screen().text(15, 2, 10), "GAME OVER ");
}

}  // namespace
}  // namespace crib
