// Row 0 with the score figures, the board box with its holes, and the pegs: their steps,
// tones and waits, the laps and the end of the game.

#include "screen/board.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "screen/terminal.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

// Builds the cursor move, ESC Y and then one byte each for row and column. Rows count from 0 and
// columns from 1, hence the different offsets: at(4, 4) sends 36 for the row and 35 for the
// column, and column 1 sends 32, as row 0 does.
std::string at(int row, int col) {
    return std::string("\x1bY") + static_cast<char>(row + 32) + static_cast<char>(col + 31);
}

// The columns of the 30 holes of a row, left to right.
constexpr int kCols[30] = {6,  8,  10, 12, 14, 17, 19, 21, 23, 25, 28, 30, 32, 34, 36,
                           39, 41, 43, 45, 47, 50, 52, 54, 56, 58, 61, 63, 65, 67, 69};

// Where hole 1 to 60 of a player stands, worked out from the board's layout.
struct Place {
    int row, col;
};
// Player 1 goes out on row 2 and back on row 3, any other number out on row 6 and back on row 5.
// On the way back the index runs down: hole 31 takes kCols[29], column 69, and hole 60 takes
// kCols[0], column 6. The hole must lie in 1 to 60, since 0 would index before the array.
Place place(int player, int hole) {
    const bool outer = hole <= 30;
    const int row = player == 1 ? (outer ? 2 : 3) : (outer ? 6 : 5);
    return {row, outer ? kCols[hole - 1] : kCols[60 - hole]};
}

// The event log written out one event a line, writes merged as the host merges them.
std::vector<std::string> render(const std::vector<test::Event>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        switch (e.kind) {
            case test::Event::Write: {
                std::string s = "write ";
                // Taken as unsigned, so the peg and hole bytes from 128 up compare as large values
                // and the shift below gives an index from 0 to 15.
                for (unsigned char c : e.bytes) {
                    if (c >= 32 && c < 127) {
                        s += static_cast<char>(c);
                    } else {
                        // A byte that does not print becomes two hex digits in angle brackets: ESC
                        // reads <1b> and an empty hole reads <80>, so a failed comparison can be
                        // read.
                        static const char hex[] = "0123456789abcdef";
                        s += "<";
                        s += hex[c >> 4];
                        s += hex[c & 15];
                        s += ">";
                    }
                }
                out.push_back(s);
                break;
            }
            case test::Event::Wait:
                out.push_back("wait " + std::to_string(e.value));
                break;
            case test::Event::Tone:
                out.push_back("tone " + std::to_string(e.port) + ":" + std::to_string(e.value));
                break;
            case test::Event::Key:
                out.push_back("key " + std::to_string(e.value));
                break;
        }
    }
    return out;
}

// Builds the event log a move should make.
class Expected {
  public:
    // Bytes join the last event when that is a write too, and a wait or a tone between two writes
    // keeps them apart. The last write of one step therefore shares an event with the first write
    // of the next.
    Expected& write(const std::string& bytes) {
        if (!events_.empty() && events_.back().kind == test::Event::Write) {
            events_.back().bytes += bytes;
        } else {
            events_.push_back({test::Event::Write, bytes});
        }
        return *this;
    }
    Expected& wait(long n) {
        events_.push_back({test::Event::Wait, {}, n});
        return *this;
    }
    // One run of tones: 148 to 159 for player 1, which is 12 tones, or 175 to 191 for the other,
    // which is 17. A wait of 60 follows each tone, the last one included.
    Expected& sound(int player) {
        const int first = player == 1 ? 148 : 175, last = player == 1 ? 159 : 191;
        for (int v = first; v <= last; ++v) {
            // The members go in the order kind, bytes, value, port, while render prints the port
            // first: "tone 80:148".
            events_.push_back({test::Event::Tone, {}, v, 80});
            wait(60);
        }
        return *this;
    }
    // Every write to a hole is the cursor move, the given bytes and a line end, so even a single
    // peg drawn leaves the cursor away from the hole.
    Expected& put(int player, int hole, const std::string& what) {
        const Place p = place(player, hole);
        return write(at(p.row, p.col) + what + "\r\n");
    }
    // The peg shows on the hole while its tones sound and for 200 more, then the hole is drawn
    // empty again. After the last step no peg stands there, so a move has to finish with front().
    Expected& step(int player, int hole) {
        put(player, hole, std::string(1, static_cast<char>(128 + player)));
        sound(player);
        wait(200);
        return put(player, hole, "\x80");
    }
    // The front peg is the same character as the back peg, 128 plus the player, but written
    // between ESC ( and ESC ), which turn emphasis on and off. Emphasis is all that tells the two
    // pegs of one player apart on the screen.
    Expected& front(int player, int hole) {
        return put(player, hole,
                   "\x1b(" + std::string(1, static_cast<char>(128 + player)) + "\x1b)");
    }
    // Chained after front(), never before it, in these tests: both land in one write event, so
    // swapping them would change the expected text.
    Expected& back(int player, int hole) {
        return put(player, hole, std::string(1, static_cast<char>(128 + player)));
    }
    std::vector<std::string> lines() const { return render(events_); }

  private:
    std::vector<test::Event> events_;
};

// The score line as refreshScoreLine writes it.
std::string scoreLine(int mine, int yours, const char* box, int cards) {
    // Five columns: the number right-aligned in four, then a space. 7 gives "   7 " and 121 gives
    // " 121 "; a negative number has its sign in place of the leading space.
    auto field = [](int v) {
        std::string t = (v >= 0 ? " " : "") + std::to_string(v);
        // The size is unsigned, so without the test a text longer than four would make the
        // subtraction wrap to a huge fill count.
        return std::string(t.size() < 4 ? 4 - t.size() : 0, ' ') + t + " ";
    };
    return at(0, 10) + "\x1b(\x1bp" + field(mine) + at(0, 25) + field(yours) + "\r\n" + at(0, 35) +
           box + "\r\n" + at(0, 60) + field(cards) + "\x1bq\x1b)\r\n";
}

// A game at start with the headings and the board drawn.
class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        drawHeadings(g);
        setUpBoard(g);
        // Drawing the headings and the board leaves its own events, which must not count in the
        // first test of a log or of the output.
        host.clearLog();
    }
    // Sets the scores and refreshes; returns the log of that refresh.
    std::vector<std::string> refresh(int mine, int yours) {
        // Both arguments are whole scores, not gains. Clearing first leaves the events of this
        // refresh alone in the log, and they can still be read from the host when a GameOver
        // exception keeps this method from returning.
        host.clearLog();
        g.myScore = mine;
        g.yourScore = yours;
        refreshScoreLine(g);
        return render(host.events());
    }
    // The log the refresh should make before the pegs move.
    Expected refreshed() const {
        Expected e;
        // Reads the scores as they stand in the game now, so call it after refresh() has set them.
        // "MINE " has a trailing space to cover all five columns of "YOURS".
        e.write(
            scoreLine(g.myScore, g.yourScore, g.boxOwner == 2 ? "YOURS" : "MINE ", g.cardsLeft[1]));
        return e;
    }
    const Cell& cell(int player, int hole) const {
        const Place p = place(player, hole);
        return host.screen().at(p.row, p.col);
    }
    // Every cell of the board's four hole rows and row 4 holds a hole, except those named.
    void expectOnlyPegsAt(const std::set<std::pair<int, int>>& pegs) const {
        const auto& vt = host.screen();
        for (int row : {2, 3, 5, 6})
            for (int col = 2; col <= 74; ++col) {
                // A named cell is passed over, not tested for a peg, so a test that cares which
                // peg stands there has to read the cell itself.
                if (pegs.count({row, col})) continue;
                const bool hole =
                    std::find(std::begin(kCols), std::end(kCols), col) != std::end(kCols);
                EXPECT_EQ(vt.at(row, col).ch, hole ? 128 : ' ') << "row " << row << " col " << col;
                EXPECT_FALSE(vt.at(row, col).emphasis) << "row " << row << " col " << col;
            }
        for (int col = 2; col <= 74; ++col) {
            if (pegs.count({4, col})) continue;
            // Row 4 has just two holes, at columns 4 and 71, neither of them in kCols.
            EXPECT_EQ(vt.at(4, col).ch, col == 4 || col == 71 ? 128 : ' ') << "row 4 col " << col;
        }
        for (int row = 2; row <= 6; ++row) {
            EXPECT_EQ(vt.at(row, 1).ch, 179) << row;
            EXPECT_EQ(vt.at(row, 75).ch, 179) << row;
        }
    }

    // Members are built in the order they are declared, so the host has to stand before the game
    // that is built on it.
    test::ScriptedHost host;
    Game g{host};
};

// The words leave room for the figures drawn later: MY SCORE ends at column 8 and its field covers
// 10 to 14, YOUR SCORE covers 15 to 24 and its field 25 to 29. Moving a word would put a field on
// top of it.
TEST_F(BoardTest, HeadingIsInReverseFromColumn1To74) {
    const auto& vt = host.screen();
    EXPECT_EQ(headingText.size(), 74u);
    EXPECT_EQ(vt.text(0, 1, 74), std::string(headingText));
    EXPECT_EQ(vt.text(0, 1, 8), "MY SCORE");
    EXPECT_EQ(vt.text(0, 15, 10), "YOUR SCORE");
    EXPECT_EQ(vt.text(0, 31, 3), "BOX");
    EXPECT_EQ(vt.text(0, 43, 16), "CARDS IN MY HAND");
    for (int col = 1; col <= 74; ++col) {
        EXPECT_TRUE(vt.at(0, col).reverse) << col;
        EXPECT_FALSE(vt.at(0, col).emphasis) << col;
    }
    EXPECT_FALSE(vt.at(0, 75).reverse);
}

TEST_F(BoardTest, BoxAndHolesStandAtTheirColumns) {
    const auto& vt = host.screen();
    EXPECT_EQ(vt.at(1, 1).ch, 218);
    EXPECT_EQ(vt.at(1, 75).ch, 191);
    EXPECT_EQ(vt.at(7, 1).ch, 192);
    EXPECT_EQ(vt.at(7, 75).ch, 217);
    for (int col = 2; col <= 74; ++col) {
        EXPECT_EQ(vt.at(1, col).ch, 196) << col;
        EXPECT_EQ(vt.at(7, col).ch, 196) << col;
    }
    for (int row = 0; row <= 7; ++row) EXPECT_EQ(vt.text(row, 76, 5), "     ") << row;
    expectOnlyPegsAt({});
    EXPECT_FALSE(vt.wroteOutsideLayout());
    EXPECT_FALSE(vt.reverse());
}

// Compares the board's own hole positions with place(), which works them out separately. The
// expected logs and the peg checks in the other tests rest on place(), so a failure here explains
// failures there.
TEST_F(BoardTest, EveryHolePlaceFallsOnADrawnHole) {
    for (int player : {1, 2})
        for (int hole = 1; hole <= 60; ++hole) {
            const Place p = place(player, hole);
            EXPECT_EQ(holeRow(player, hole), p.row) << player << " " << hole;
            EXPECT_EQ(holeCol(g.board, hole), p.col) << player << " " << hole;
            EXPECT_EQ(cell(player, hole).ch, 128) << player << " " << hole;
        }
    // Out along the outer row, back along the inner row.
    EXPECT_EQ(holeCol(g.board, 30), 69);
    // At the turn the column stays at 69 and only the row changes, from the outer to the inner
    // one.
    EXPECT_EQ(holeCol(g.board, 31), 69);
    EXPECT_EQ(holeCol(g.board, 60), 6);
    EXPECT_EQ(holeRow(1, 30), 2);
    EXPECT_EQ(holeRow(1, 31), 3);
    EXPECT_EQ(holeRow(2, 30), 6);
    EXPECT_EQ(holeRow(2, 31), 5);
}

TEST_F(BoardTest, ScoreFieldsAreRightAlignedInReverseAndEmphasis) {
    struct Case {
        int owner;
        const char* label;
    };
    for (const Case c : {Case{0, "MINE "}, Case{1, "MINE "}, Case{2, "YOURS"}}) {
        g.boxOwner = c.owner;
        g.cardsLeft[1] = 4;
        // Scores as shown already, so nothing moves.
        g.board.shownMyScore = 7;
        // With 121 set as already shown there is no gain to peg, so the refresh writes the figure
        // and does not end the game.
        g.board.shownYourScore = 121;
        const auto log = refresh(7, 121);
        EXPECT_EQ(log, refreshed().lines());
        EXPECT_EQ(host.output(), scoreLine(7, 121, c.label, 4));
        const auto& vt = host.screen();
        EXPECT_EQ(vt.text(0, 10, 5), "   7 ");
        EXPECT_EQ(vt.text(0, 25, 5), " 121 ");
        EXPECT_EQ(vt.text(0, 35, 5), c.label);
        EXPECT_EQ(vt.text(0, 60, 5), "   4 ");
        for (int first : {10, 25, 35, 60})
            for (int col = first; col < first + 5; ++col) {
                EXPECT_TRUE(vt.at(0, col).reverse) << col;
                EXPECT_TRUE(vt.at(0, col).emphasis) << col;
            }
        // The heading words between the fields keep their reverse and get no emphasis.
        for (int col : {1, 9, 15, 24, 30, 31, 40, 43, 59, 65, 74}) {
            EXPECT_TRUE(vt.at(0, col).reverse) << col;
            EXPECT_FALSE(vt.at(0, col).emphasis) << col;
        }
        EXPECT_EQ(vt.text(0, 15, 10), "YOUR SCORE");
        EXPECT_EQ(vt.text(0, 43, 16), "CARDS IN MY HAND");
        EXPECT_FALSE(vt.reverse());
        EXPECT_FALSE(vt.emphasis());
    }
}

TEST_F(BoardTest, ARefreshWithNoScoreChangedMovesNothing) {
    // A value other than the starting one, so that a refresh which changed the pause would be
    // noticed.
    g.pauseLength = 500;
    const auto log = refresh(0, 0);
    EXPECT_EQ(log, refreshed().lines());
    EXPECT_TRUE(host.tones().empty());
    EXPECT_TRUE(host.waits().empty());
    EXPECT_EQ(g.pauseLength, 500);
    expectOnlyPegsAt({});
}

// Follows the leapfrog through three moves: the front peg goes to 5, 12 and 14, and each time the
// old front hole becomes the back hole, 0, 5 and 12. A back hole of 0 means there is no back peg
// yet, so nothing is lifted before the second move.
TEST_F(BoardTest, ComputersFirstFivePointsThenSevenMore) {
    // 0 -> 5: steps at holes 1 to 5 of row 2, the front peg at column 14, no back peg.
    auto log = refresh(5, 0);
    Expected first = refreshed();
    for (int hole = 1; hole <= 5; ++hole) first.step(1, hole);
    first.front(1, 5);
    EXPECT_EQ(log, first.lines());
    EXPECT_EQ(host.screen().at(2, 14).ch, 129);
    EXPECT_TRUE(host.screen().at(2, 14).emphasis);
    expectOnlyPegsAt({{2, 14}});
    EXPECT_EQ(g.board.frontHole[1], 5);
    EXPECT_EQ(g.board.backHole[1], 0);

    // 5 -> 12: no back peg to lift, steps 6 to 12, front at column 30, back at column 14.
    log = refresh(12, 0);
    Expected second = refreshed();
    for (int hole = 6; hole <= 12; ++hole) second.step(1, hole);
    second.front(1, 12).back(1, 5);
    EXPECT_EQ(log, second.lines());
    const auto& vt = host.screen();
    EXPECT_EQ(vt.at(2, 30).ch, 129);
    EXPECT_TRUE(vt.at(2, 30).emphasis);
    EXPECT_EQ(vt.at(2, 14).ch, 129);
    EXPECT_FALSE(vt.at(2, 14).emphasis);
    expectOnlyPegsAt({{2, 14}, {2, 30}});

    // 12 -> 14: the back peg leaves hole 5 first, then the front peg leapfrogs.
    log = refresh(14, 0);
    Expected third = refreshed();
    third.put(1, 5, "\x80");
    for (int hole = 13; hole <= 14; ++hole) third.step(1, hole);
    third.front(1, 14).back(1, 12);
    EXPECT_EQ(log, third.lines());
    expectOnlyPegsAt({{2, 30}, {2, 34}});
    EXPECT_EQ(g.board.shownMyScore, 14);
}

TEST_F(BoardTest, UsersPegsRunOutOnRow6AndBackOnRow5) {
    auto log = refresh(0, 3);
    Expected first = refreshed();
    for (int hole = 1; hole <= 3; ++hole) first.step(2, hole);
    first.front(2, 3);
    EXPECT_EQ(log, first.lines());
    expectOnlyPegsAt({{6, 10}});

    log = refresh(0, 33);
    Expected second = refreshed();
    // The gain of 30 passes the turn with no special step: hole 30 on row 6 is followed by hole 31
    // on row 5 in the same column.
    for (int hole = 4; hole <= 33; ++hole) second.step(2, hole);
    second.front(2, 33).back(2, 3);
    EXPECT_EQ(log, second.lines());
    const auto& vt = host.screen();
    EXPECT_EQ(vt.at(5, 65).ch, 130);  // hole 33: third hole back along the inner row
    EXPECT_TRUE(vt.at(5, 65).emphasis);
    EXPECT_EQ(vt.at(6, 10).ch, 130);
    EXPECT_FALSE(vt.at(6, 10).emphasis);
    expectOnlyPegsAt({{5, 65}, {6, 10}});
}

TEST_F(BoardTest, EachStepSoundsItsTonesOnPort80AndWaits) {
    struct Case {
        int player, gain, first, last;
    };
    for (const Case c : {Case{1, 3, 148, 159}, Case{2, 4, 175, 191}}) {
        // Both cases run on one game. The second passes the computer's score unchanged, so only
        // the user's pegs move, and the log was cleared in between.
        c.player == 1 ? refresh(c.gain, g.yourScore) : refresh(g.myScore, c.gain);
        const int perStep = c.last - c.first + 1;
        std::vector<int> tones;
        for (int s = 0; s < c.gain; ++s)
            for (int v = c.first; v <= c.last; ++v) tones.push_back(v);
        EXPECT_EQ(host.tones(), tones) << "player " << c.player;
        for (const auto& e : host.events()) {
            if (e.kind == test::Event::Tone) {
                EXPECT_EQ(e.port, 80);
            }
        }
        long total = 0;
        int stepWaits = 0;
        for (long w : host.waits()) {
            total += w;
            // Adds one for each wait of 200, which comes once a step, so the sum must equal the
            // points gained.
            stepWaits += w == 200;
            EXPECT_TRUE(w == 60 || w == 200) << w;
        }
        EXPECT_EQ(stepWaits, c.gain);
        // For the computer 3 * (12 * 60 + 200) = 2760, for the user 4 * (17 * 60 + 200) = 4880.
        EXPECT_EQ(total, c.gain * (perStep * 60L + 200));
    }
}

// Calls the sound on a game whose board was never drawn: the whole log must be tones and waits,
// without a single write.
TEST(PegSound, SendsEachValueThenWaitsSixty) {
    struct Case {
        int player, first, last;
    };
    for (const Case c : {Case{1, 148, 159}, Case{2, 175, 191}}) {
        test::ScriptedHost host;
        Game g(host);
        pegSound(g, c.player);
        std::vector<std::string> expected;
        for (int v = c.first; v <= c.last; ++v) {
            expected.push_back("tone 80:" + std::to_string(v));
            expected.push_back("wait 60");
        }
        EXPECT_EQ(render(host.events()), expected) << c.player;
        EXPECT_EQ(host.tones().size(), c.player == 1 ? 12u : 17u);
        EXPECT_EQ(g.pauseLength, 0);
    }
}

TEST_F(BoardTest, TheBoardsWaitsLeaveThePauseSettingAlone) {
    g.pauseLength = 900;
    refresh(9, 0);
    EXPECT_EQ(g.pauseLength, 900);
    refresh(9, 17);
    EXPECT_EQ(g.pauseLength, 900);
}

TEST_F(BoardTest, ALapEndsOnHole60AndTheNextGainStartsAtHole1) {
    refresh(58, 0);
    auto log = refresh(60, 0);
    Expected toSixty = refreshed();
    for (int hole = 59; hole <= 60; ++hole) toSixty.step(1, hole);
    toSixty.front(1, 60).back(1, 58);
    EXPECT_EQ(log, toSixty.lines());
    EXPECT_EQ(host.screen().at(3, 6).ch, 129);  // hole 60: column 6 of the inner row
    EXPECT_TRUE(host.screen().at(3, 6).emphasis);
    // Landing exactly on hole 60 does not finish the lap. It counts as done only when a later
    // point takes the peg on to hole 1.
    EXPECT_EQ(g.board.lapDone[1], 0);

    log = refresh(63, 0);
    Expected newLap = refreshed();
    // The back peg is lifted from hole 58 first. The old front peg on hole 60 then becomes the
    // back peg and is redrawn without emphasis, while the score of 63 stands at hole 63 - 60 = 3.
    newLap.put(1, 58, "\x80");
    for (int hole = 1; hole <= 3; ++hole) newLap.step(1, hole);
    newLap.front(1, 3).back(1, 60);
    EXPECT_EQ(log, newLap.lines());
    expectOnlyPegsAt({{2, 10}, {3, 6}});
    EXPECT_TRUE(host.screen().at(2, 10).emphasis);
    EXPECT_FALSE(host.screen().at(3, 6).emphasis);
    EXPECT_EQ(g.board.lapDone[1], 1);
    EXPECT_EQ(g.board.frontHole[1], 3);
    EXPECT_EQ(g.board.backHole[1], 60);
}

TEST_F(BoardTest, AGainAcrossHole60StepsToTheEndAndOnIntoTheNewLap) {
    refresh(0, 57);
    const auto log = refresh(0, 62);
    Expected across = refreshed();
    for (int hole = 58; hole <= 60; ++hole) across.step(2, hole);
    for (int hole = 1; hole <= 2; ++hole) across.step(2, hole);
    across.front(2, 2).back(2, 57);
    EXPECT_EQ(log, across.lines());
    // The back peg stays on the old lap's inner row; the front goes on along the outer row.
    expectOnlyPegsAt({{6, 8}, {5, 12}});
    EXPECT_EQ(g.board.lapDone[2], 1);
}

// Score 120 is hole 60 of the second lap, the last place short of the end. The scores 60, 100 and
// 120 stand at holes 60, 40 and 60, so the back peg is left on hole 40, and the place for GAME
// OVER stays blank.
TEST_F(BoardTest, OneHundredAndTwentyDoesNotEndTheGame) {
    refresh(60, 0);
    refresh(100, 0);
    EXPECT_NO_THROW(refresh(120, 0));
    EXPECT_EQ(g.board.frontHole[1], 60);
    EXPECT_EQ(g.board.lapDone[1], 1);
    EXPECT_EQ(host.screen().text(15, 2, 10), std::string(10, ' '));
    expectOnlyPegsAt({{3, 6}, {3, holeCol(g.board, 40)}});
}

// The game ends at the refresh that shows 121 or more, after the first lap.
TEST_F(BoardTest, PassingHole60OnTheSecondLapEndsTheGame) {
    struct Case {
        int from, to;  // scores within the second lap
    };
    for (const Case c : {Case{120, 121}, Case{110, 121}, Case{115, 123}, Case{119, 135}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        test::ScriptedHost h;
        Game game(h);
        drawHeadings(game);
        setUpBoard(game);
        // Two refreshes set the pegs: after 45 and then c.from, the back peg stands on hole 45 and
        // the front peg on c.from - 60. Each case needs a game of its own, because the last
        // refresh ends it.
        game.myScore = 45;
        refreshScoreLine(game);
        game.myScore = c.from;
        refreshScoreLine(game);
        const int old = c.from - 60, back = 45;
        h.clearLog();
        game.myScore = c.to;
        try {
            refreshScoreLine(game);
            // Reached only if the refresh returns normally, since GameOver leaves the try block
            // before this line.
            ADD_FAILURE() << "no game over";
        } catch (const GameOver& over) {
            EXPECT_EQ(over.winner, 1);
        }
        Expected e;
        e.write(scoreLine(c.to, 0, "MINE ", 0));
        e.put(1, back, "\x80");
        // From 120 the old hole is 60 and no step runs. From 110 the steps are holes 51 to 60, and
        // a score past 121 adds none.
        for (int hole = old + 1; hole <= 60; ++hole) e.step(1, hole);
        // Written even after a step has already emptied hole 60, because with no steps, as from
        // 120 to 121, the front peg still stands there.
        e.put(1, 60, "\x80");
        // The game hole has no number from 1 to 60, so place() cannot give it and the position is
        // written out. The peg gets emphasis, as a front peg does.
        e.write(at(4, 4) + "\x1b(\x81\x1b)\r\n");
        // The tones sound once more for the game hole, but the wait of 200 that ends a normal step
        // does not follow.
        e.sound(1);
        e.write(at(15, 2) + "GAME OVER \r\n");
        EXPECT_EQ(render(h.events()), e.lines());

        const auto& vt = h.screen();
        EXPECT_EQ(vt.at(4, 4).ch, 129);
        EXPECT_TRUE(vt.at(4, 4).emphasis);
        EXPECT_EQ(vt.text(15, 2, 10), "GAME OVER ");
        EXPECT_EQ(vt.at(3, 6).ch, 128);  // hole 60 emptied
        EXPECT_EQ(vt.text(0, 10, 5), " " + std::to_string(c.to) + " ");
        // The front peg of the previous move stays, unless it stood on hole 60.
        const Place p = place(1, old);
        EXPECT_EQ(vt.at(p.row, p.col).ch, old == 60 ? 128 : 129);
        EXPECT_FALSE(vt.reverse() || vt.emphasis());
        EXPECT_FALSE(vt.wroteOutsideLayout());
    }
}

TEST_F(BoardTest, TheUserWinsIntoTheGameHoleWithTheUsersPeg) {
    // These refreshes leave the back peg on hole 60 and the front peg on 118 - 60 = 58, so the
    // winning gain has two steps left before the game hole.
    refresh(0, 60);
    refresh(0, 118);
    EXPECT_THROW(refresh(0, 124), GameOver);
    EXPECT_EQ(host.screen().at(4, 4).ch, 130);
    EXPECT_TRUE(host.screen().at(4, 4).emphasis);
    EXPECT_EQ(host.tones().size(), 2u * 17 + 17);  // holes 59 and 60, then the game hole
    // The front peg of the last move stays on hole 58; the back peg left hole 60.
    expectOnlyPegsAt({{4, 4}, {5, 10}});
}

// A single gain past 120 ends the game at once: the peg runs to hole 60 and into the game
// hole, and no hole past 60 is ever used.
TEST_F(BoardTest, ASingleHugeGainEndsTheGameWithoutLeavingTheBoard) {
    for (const int to : {121, 130, 200}) {
        SCOPED_TRACE(to);
        test::ScriptedHost h;
        Game game(h);
        drawHeadings(game);
        setUpBoard(game);
        h.clearLog();
        game.myScore = to;
        EXPECT_THROW(refreshScoreLine(game), GameOver);
        Expected e;
        e.write(scoreLine(to, 0, "MINE ", 0));
        // One round of 60 steps, whatever the score: from the start 121 takes fewer steps than
        // 120, which goes round twice. No back peg is lifted first, as no peg has been set yet.
        for (int hole = 1; hole <= 60; ++hole) e.step(1, hole);
        e.put(1, 60, "\x80");
        e.write(at(4, 4) + "\x1b(\x81\x1b)\r\n");
        e.sound(1);
        e.write(at(15, 2) + "GAME OVER \r\n");
        EXPECT_EQ(render(h.events()), e.lines());
        EXPECT_FALSE(h.screen().wroteOutsideLayout());
        for (int row = 2; row <= 6; ++row) EXPECT_EQ(h.screen().at(row, 1).ch, 179);
    }
}

TEST_F(BoardTest, AGainOfExactly120FromTheStartGoesRoundTwiceToHole60) {
    const auto log = refresh(0, 120);
    Expected e = refreshed();
    for (int hole = 1; hole <= 60; ++hole) e.step(2, hole);
    for (int hole = 1; hole <= 60; ++hole) e.step(2, hole);
    // No back peg follows, since the move began at hole 0, although the front peg has been round
    // the board.
    e.front(2, 60);
    EXPECT_EQ(log, e.lines());
    // The second lap has reached hole 60 but not gone past it, so one lap is done and the next
    // point ends the game.
    EXPECT_EQ(g.board.lapDone[2], 1);
    EXPECT_EQ(g.board.frontHole[2], 60);
    EXPECT_THROW(refresh(0, 121), GameOver);
}

TEST_F(BoardTest, WhenBothScoresChangedOnlyTheComputersPegsMove) {
    const auto log = refresh(5, 7);
    Expected e = refreshed();
    for (int hole = 1; hole <= 5; ++hole) e.step(1, hole);
    e.front(1, 5);
    EXPECT_EQ(log, e.lines());
    EXPECT_EQ(host.screen().text(0, 10, 5), "   5 ");
    EXPECT_EQ(host.screen().text(0, 25, 5), "   7 ");
    EXPECT_EQ(g.board.shownMyScore, 5);
    EXPECT_EQ(g.board.shownYourScore, 7);
    expectOnlyPegsAt({{2, 14}});

    // Nothing left to move, and the user's next two points peg from hole 0.
    const auto again = refresh(5, 7);
    EXPECT_EQ(again, refreshed().lines());
    // The gain is counted from the score last shown, 9 - 7 = 2, and the peg starts from hole 0, so
    // it stands on hole 2 and not on hole 9.
    refresh(5, 9);
    expectOnlyPegsAt({{2, 14}, {6, 8}});
    EXPECT_EQ(g.board.frontHole[2], 2);
}

TEST_F(BoardTest, SetUpBoardStartsWithNoPegs) {
    // With both scores changed only the computer's peg moves, to hole 30. The next refresh takes
    // the user's peg 40 - 12 = 28 holes, so both players have a front hole for setUpBoard to
    // clear.
    refresh(30, 12);
    refresh(30, 40);
    setUpBoard(g);
    EXPECT_EQ(g.board.frontHole, (std::array<int, 3>{}));
    EXPECT_EQ(g.board.backHole, (std::array<int, 3>{}));
    EXPECT_EQ(g.board.lapDone, (std::array<int, 3>{}));
    EXPECT_EQ(g.board.shownMyScore, 0);
    EXPECT_EQ(g.board.shownYourScore, 0);
}

}  // namespace
}  // namespace crib
