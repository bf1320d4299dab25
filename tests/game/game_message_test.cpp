// The message line, its pauses and the play count: what the game's say() shows, and how long
// each message stands.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "screen/screen.hpp"
#include "support/model_bytes.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

using test::at;

// The waits of messages, without the board's peg steps and tones.
std::vector<long> messageWaits(const test::ScriptedHost& host) {
    // The filter goes by length alone, so it works only while no message pause is as long as a peg
    // step or a tone.
    std::vector<long> waits;
    for (long w : host.waits())
        if (w != kPegStepWait && w != kToneWait) waits.push_back(w);
    return waits;
}

// A game with its screen drawn.
class Message : public ::testing::Test {
  protected:
    // Drawing the screen first gives every test the frame and the score line to write into. The
    // log is cleared afterwards, so that offsets and event counts start at what the test itself
    // causes; what stands on the screen stays.
    void SetUp() override {
        game.screen().start();
        host.clearLog();
    }
    // What say writes after the score line: the message line and what follows.
    std::string messageBytes() const {
        // The cut starts at the first address of row 21, column 3, and runs to the end of the
        // output. An exact comparison therefore also proves that nothing was written after the
        // message line. With no message at all the result is empty.
        const std::string& out = host.output();
        const auto pos = out.find(at(21, 3));
        return pos == std::string::npos ? std::string() : out.substr(pos);
    }

    // The host is declared before the game because members are built in this order and the game is
    // built on the host.
    test::ScriptedHost host;
    Game game{host};
};

TEST_F(Message, SixtyNineCharactersFillTheLineWithNoBlankAfter) {
    std::string text;
    // Changing letters, from A round to Q at the sixty-ninth, make a text that is shifted or cut
    // by one column show up, as a row of one letter would not.
    for (int i = 0; i < 69; ++i) text += static_cast<char>('A' + i % 26);
    game.say(text);
    EXPECT_EQ(messageBytes(), at(21, 3) + text + "\r\n");
    const auto& vt = host.screen();
    EXPECT_EQ(vt.text(21, 3, 69), text);
    // The text takes columns 3 to 71. Column 2 stays blank, and the frame at columns 1 and 72 must
    // survive a full line.
    EXPECT_EQ(vt.at(21, 1).ch, 140);
    EXPECT_EQ(vt.at(21, 2).ch, ' ');
    EXPECT_EQ(vt.at(21, 72).ch, 140);
}

TEST_F(Message, TheEmptyTextWritesSixtyNineBlanks) {
    game.say(std::string(69, 'X'));
    host.clearLog();
    game.say("");
    EXPECT_EQ(messageBytes(), at(21, 3) + std::string(69, ' ') + "\r\n");
    // Read from column 2, so that the blank between the frame and the text is checked with the 69
    // of the message.
    EXPECT_EQ(host.screen().text(21, 2, 70), std::string(70, ' '));
    EXPECT_EQ(host.screen().at(21, 72).ch, 140);
}

TEST_F(Message, AShorterTextWipesTheRestOfALongerOne) {
    game.say("THIS IS YOUR HAND - I AM SORTING MINE OUT !");
    game.say("CORRECT");
    const auto& vt = host.screen();
    EXPECT_EQ(vt.text(21, 3, 69), "CORRECT" + std::string(62, ' '));
    EXPECT_EQ(vt.at(21, 72).ch, 140);
    EXPECT_FALSE(vt.wroteOutsideLayout());
}

TEST_F(Message, ATextWithReverseSequencesIsFilledFourShort) {
    // The line is filled with X first, so that the columns the next message does not reach can be
    // told from blanks.
    game.say(std::string(69, 'X'));
    host.clearLog();
    // The fill is counted in bytes written, not in columns shown: 13 letters and 4 bytes of
    // sequences leave 69 - 17 = 52 blanks. On the screen that is 13 + 52 = 65 columns, from 3 to
    // 67, and the last four keep what they had.
    const std::string text = test::reversed("INVALID ENTRY");
    game.say(text);
    // 17 characters written, so 52 blanks: the fill ends at column 67.
    EXPECT_EQ(messageBytes(), at(21, 3) + text + std::string(52, ' ') + "\r\n");
    const auto& vt = host.screen();
    EXPECT_EQ(vt.text(21, 3, 13), "INVALID ENTRY");
    for (int col = 3; col <= 15; ++col) EXPECT_TRUE(vt.at(21, col).reverse) << col;
    // The blanks come after the reverse is switched off, so only the words themselves stand in
    // reverse.
    for (int col = 16; col <= 67; ++col) {
        EXPECT_EQ(vt.at(21, col).ch, ' ') << col;
        EXPECT_FALSE(vt.at(21, col).reverse) << col;
    }
    EXPECT_EQ(vt.text(21, 68, 4), "XXXX");  // left over from the message before
    EXPECT_EQ(vt.at(21, 72).ch, 140);
}

// A message that names no pause stands as long as the last one that named one; before any
// message has named one it does not pause at all.
TEST(MessagePause, ThePauseNamedLastStands) {
    constexpr Pause As = Pause::AsBefore, S = Pause::Short, L = Pause::Long;
    struct Case {
        std::vector<Pause> pauses;
        std::vector<long> waits;
    };
    // The waits listed are those of the whole case. In {L, S, As} the long pause gives 2250, the
    // short one replaces it with 1250, and the third message, naming none, takes over the 1250.
    const Case cases[] = {
        {{As, As}, {}},
        {{L}, {2250}},
        {{S}, {1250}},
        {{As, L, As, As}, {2250, 2250, 2250}},
        {{S, As}, {1250, 1250}},
        {{L, S, As}, {2250, 1250, 1250}},
        {{S, L, As}, {1250, 2250, 2250}},
    };
    for (const auto& c : cases) {
        // A new game for each case, since the pause named last is kept from one message to the
        // next and would leak into the following case.
        test::ScriptedHost host;
        Game game(host);
        game.screen().start();
        for (Pause p : c.pauses) game.say("CORRECT", p);
        // The waits are compared unfiltered: the scores stay at their start, so no peg moves and
        // only the messages can wait.
        EXPECT_EQ(host.waits(), c.waits) << c.pauses.size() << " messages";
    }
}

TEST(MessagePause, TheFirstMessagesOfTheGamePassWithoutAPause) {
    test::ScriptedHost host;
    Game game(host);
    // Starting up shows several messages and ends on this one. None of them may name a pause, or a
    // wait would appear among the events.
    game.startUp();
    EXPECT_EQ(host.screen().text(21, 3, 18), "SORTING INTO ORDER");
    for (const auto& e : host.events()) EXPECT_NE(e.kind, test::Event::Wait);
}

TEST_F(Message, TheBoardsWaitsLeaveThePauseAlone) {
    // This sets the pause that the later messages take over; its own wait is then cleared from the
    // log.
    game.say("", Pause::Long);
    host.clearLog();
    // Writing the score into the record moves no peg yet. The next message finds the board behind
    // the record and moves the pegs first, with waits of their own, which must not be taken for
    // the pause named last.
    game.record.score[Player::Computer] = 9;
    game.say("CORRECT");
    EXPECT_EQ(messageWaits(host), std::vector<long>{2250});
    EXPECT_EQ(host.waits().back(), 2250);  // after the pegs' own waits
    host.clearLog();
    game.record.score[Player::User] = 17;
    game.say("YOU SCORE  17");
    EXPECT_EQ(messageWaits(host), std::vector<long>{2250});
    EXPECT_EQ(host.waits().back(), 2250);
}

TEST_F(Message, TheScoreLineIsRefreshedBeforeTheMessage) {
    const std::array<Card, 4> four = {makeCard(2, Suit::Hearts), makeCard(3, Suit::Clubs),
                                      makeCard(4, Suit::Diamonds), makeCard(5, Suit::Spades)};
    // Both rows hold the same four cards, so the figure is 4 whichever of them it is counted from.
    game.record.hand[Player::Computer] = CardRow<6>(four);
    game.record.unplayed[Player::Computer] = CardRow<4>(four);
    game.say("DEALING ");
    const std::string& out = host.output();
    const auto scores = out.find(at(0, 10));
    const auto cards = out.find(at(0, 60) + "   4 ");
    const auto message = out.find(at(21, 3) + "DEALING ");
    ASSERT_NE(scores, std::string::npos);
    ASSERT_NE(cards, std::string::npos);
    ASSERT_NE(message, std::string::npos);
    // Offset 0 means that the refresh is the very first thing the message causes.
    EXPECT_EQ(scores, 0u);
    EXPECT_LT(cards, message);
    EXPECT_EQ(host.screen().text(0, 60, 5), "   4 ");
}

TEST_F(Message, NoPlayCountBeforeTheFirstPlay) {
    // A count in the record is not enough to show it: the field appears only once the play has
    // been set up.
    game.record.count = 15;
    game.say("SORTING INTO ORDER");
    EXPECT_EQ(host.output().find(at(0, 75)), std::string::npos);
    EXPECT_EQ(host.screen().text(0, 75, 4), "    ");
    EXPECT_FALSE(host.screen().at(0, 75).reverse);
}

TEST_F(Message, FromThePlayOnEveryMessageRedrawsThePlayCount) {
    struct Case {
        int count;
        const char* field;
    };
    // The number is set right in three columns with a blank after it. A count of 0 is drawn too,
    // not left blank.
    const Case cases[] = {{0, "  0 "}, {7, "  7 "}, {15, " 15 "}, {31, " 31 "}};
    for (Player boxOwner : {Player::Computer, Player::User}) {
        game.record.boxOwner = boxOwner;
        game.setUpPlay();
        for (const auto& c : cases) {
            host.clearLog();
            game.record.count = c.count;
            game.say("PAIR FOR TWO");
            const std::string& out = host.output();
            const std::string expected =
                at(0, 75) + test::reversed(test::emphasised(c.field)) + "\r\n";
            // Without this check a shorter output would make the unsigned subtraction below wrap
            // round, and substr would throw.
            ASSERT_GE(out.size(), expected.size());
            // The play count is the last thing written.
            EXPECT_EQ(out.substr(out.size() - expected.size()), expected) << c.count;
            const auto& vt = host.screen();
            EXPECT_EQ(vt.text(0, 75, 4), c.field);
            for (int col = 75; col <= 78; ++col) {
                EXPECT_TRUE(vt.at(0, col).reverse) << col;
                EXPECT_TRUE(vt.at(0, col).emphasis) << col;
            }
            // Both renditions must be off again after the field, or whatever is written next would
            // take them on.
            EXPECT_FALSE(vt.reverse());
            EXPECT_FALSE(vt.emphasis());
            EXPECT_FALSE(vt.wroteOutsideLayout());
        }
    }
}

TEST_F(Message, ThePlayCountOnItsOwnWritesOnlyTheField) {
    // The screen draws the field whenever it is asked, even before the play is set up; holding it
    // back until then is left to say.
    game.screen().playCount(31);
    EXPECT_EQ(host.output(), at(0, 75) + test::reversed(test::emphasised(" 31 ")) + "\r\n");
    EXPECT_EQ(host.events().size(), 1u);
}

// refresh -> pegs -> message -> pause -> play count, in that order.
TEST_F(Message, PegsMoveThenTheMessageShowsThenThePauseThenThePlayCount) {
    // The play is set up before the log is cleared, so that its own output is not searched. The
    // score of 2 then gives the pegs a move to make within the message.
    game.setUpPlay();
    game.record.score[Player::Computer] = 2;
    game.record.count = 15;
    host.clearLog();
    game.say("FIFTEEN FOR TWO ", Pause::Long);

    const std::string message = at(21, 3) + "FIFTEEN FOR TWO ";
    const std::string count = at(0, 75);
    // These are positions in the list of events, with -1 for not seen. For tones and step waits
    // the last one is kept, since all of them must come before the message.
    int messageAt = -1, pauseAt = -1, countAt = -1, lastTone = -1, lastStepWait = -1;
    const auto& events = host.events();
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const auto& e = events[i];
        if (e.kind == test::Event::Tone) lastTone = i;
        if (e.kind == test::Event::Wait && e.value == kPegStepWait) lastStepWait = i;
        if (e.kind == test::Event::Wait && e.value == 2250) {
            EXPECT_EQ(pauseAt, -1) << "a second message pause";
            pauseAt = i;
        }
        if (e.kind == test::Event::Write && e.bytes.find(message) != std::string::npos) {
            messageAt = i;
            // Nothing but the message line follows it in this write.
            const auto pos = e.bytes.find(message);
            // The text has 16 characters with its trailing blank, which leaves 69 - 16 = 53 to
            // fill.
            EXPECT_EQ(e.bytes.substr(pos), message + std::string(53, ' ') + "\r\n");
        }
        if (e.kind == test::Event::Write && e.bytes.find(count) != std::string::npos) countAt = i;
    }
    ASSERT_GE(lastTone, 0);
    EXPECT_LT(lastTone, messageAt);
    EXPECT_LT(lastStepWait, messageAt);
    // Exact neighbours, not just a later place: nothing may come between the message and its
    // pause, or between the pause and the play count.
    EXPECT_EQ(pauseAt, messageAt + 1);
    EXPECT_EQ(countAt, pauseAt + 1);
    EXPECT_EQ(countAt, static_cast<int>(events.size()) - 1);
}

TEST_F(Message, AGameEndedByTheRefreshShowsNoMessage) {
    game.setUpPlay();
    // The score is past the end of the game, so the refresh that opens the message throws GameOver
    // before the text, the pause or the play count is reached.
    game.record.score[Player::Computer] = 130;
    host.clearLog();
    EXPECT_THROW(game.say("I SCORE  9", Pause::Long), GameOver);
    EXPECT_EQ(host.output().find(at(21, 3)), std::string::npos);
    EXPECT_EQ(host.output().find(at(0, 75)), std::string::npos);
    // Only the long pause is ruled out, as the pegs may still have waited on their way.
    for (const auto& e : host.events())
        EXPECT_FALSE(e.kind == test::Event::Wait && e.value == 2250);
    EXPECT_EQ(host.screen().text(15, 2, 10), "GAME OVER ");
}

}  // namespace
}  // namespace crib
