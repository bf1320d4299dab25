// Row 0 with the score figures, the board box with its holes, and the pegs: their steps,
// tones and waits, the laps, and the end of the game when a player passes 120.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "screen/screen.hpp"
#include "support/model_bytes.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

constexpr Player kMe = Player::Computer;
constexpr Player kYou = Player::User;

using test::at;

// The columns of the 30 holes of a row, left to right.
constexpr int kCols[30] = {6,  8,  10, 12, 14, 17, 19, 21, 23, 25, 28, 30, 32, 34, 36,
                           39, 41, 43, 45, 47, 50, 52, 54, 56, 58, 61, 63, 65, 67, 69};

// Where hole 1 to 60 of a player stands, worked out from the board's layout: out along the
// outer row, back along the inner row.
struct Place {
    int row, col;
};
Place place(Player p, int hole) {
    const bool outer = hole <= 30;
    const int row = p == kMe ? (outer ? 2 : 3) : (outer ? 6 : 5);
    return {row, outer ? kCols[hole - 1] : kCols[60 - hole]};
}

char pegOf(Player p) { return p == kMe ? glyph::myPeg : glyph::yourPeg; }

// The event log written out one event a line, writes merged as the host merges them.
std::vector<std::string> render(const std::vector<test::Event>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        switch (e.kind) {
            case test::Event::Write: {
                std::string s = "write ";
                for (unsigned char c : e.bytes) {
                    if (c >= 32 && c < 127) {
                        s += static_cast<char>(c);
                    } else {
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
    // The tones of one step: a rising run of bytes to port 80, each followed by 60 counts.
    Expected& sound(Player p) {
        const int first = p == kMe ? 148 : 175, last = p == kMe ? 159 : 191;
        for (int v = first; v <= last; ++v) {
            events_.push_back({test::Event::Tone, {}, v, 80});
            wait(60);
        }
        return *this;
    }
    Expected& put(Player p, int hole, const std::string& what) {
        const Place pl = place(p, hole);
        return write(at(pl.row, pl.col) + what + "\r\n");
    }
    Expected& step(Player p, int hole) {
        put(p, hole, std::string(1, pegOf(p)));
        sound(p);
        wait(200);
        return put(p, hole, std::string(1, glyph::hole));
    }
    Expected& front(Player p, int hole) {
        return put(p, hole, test::emphasised(std::string(1, pegOf(p))));
    }
    Expected& back(Player p, int hole) { return put(p, hole, std::string(1, pegOf(p))); }
    // The peg into the game hole and the end of the game.
    Expected& out(Player p) {
        write(at(4, 4) + test::emphasised(std::string(1, pegOf(p))) + "\r\n");
        sound(p);
        return write(at(15, 2) + "GAME OVER \r\n");
    }
    std::vector<std::string> lines() const { return render(events_); }

  private:
    std::vector<test::Event> events_;
};

// The score line as the screen writes it.
std::string scoreLine(int mine, int yours, const char* box, int cards) {
    auto field = [](int v) {
        std::string t = (v >= 0 ? " " : "") + std::to_string(v);
        return std::string(t.size() < 4 ? 4 - t.size() : 0, ' ') + t + " ";
    };
    return at(0, 10) + std::string(emphasisOn) + std::string(reverseOn) + field(mine) + at(0, 25) +
           field(yours) + "\r\n" + at(0, 35) + box + "\r\n" + at(0, 60) + field(cards) +
           std::string(reverseOff) + std::string(emphasisOff) + "\r\n";
}

// A game with its screen drawn: the headings, the board and the message frame.
class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.screen().start();
        host.clearLog();
    }
    // Sets the scores and refreshes; returns the log of that refresh.
    std::vector<std::string> refresh(int mine, int yours) {
        host.clearLog();
        game.record.score[kMe] = mine;
        game.record.score[kYou] = yours;
        game.refreshScores();
        return render(host.events());
    }
    // The log the refresh should make before the pegs move.
    Expected refreshed() const {
        Expected e;
        e.write(scoreLine(game.record.score[kMe], game.record.score[kYou], "MINE ", 0));
        return e;
    }
    const Cell& cell(Player p, int hole) const {
        const Place pl = place(p, hole);
        return host.screen().at(pl.row, pl.col);
    }
    // Every cell of the board's four hole rows and row 4 holds a hole, except those named.
    void expectOnlyPegsAt(const std::set<std::pair<int, int>>& pegs) const {
        const auto& vt = host.screen();
        for (int row : {2, 3, 5, 6})
            for (int col = 2; col <= 74; ++col) {
                if (pegs.count({row, col})) continue;
                const bool hole =
                    std::find(std::begin(kCols), std::end(kCols), col) != std::end(kCols);
                EXPECT_EQ(vt.at(row, col).ch, hole ? 128 : ' ') << "row " << row << " col " << col;
                EXPECT_FALSE(vt.at(row, col).emphasis) << "row " << row << " col " << col;
            }
        for (int col = 2; col <= 74; ++col) {
            if (pegs.count({4, col})) continue;
            EXPECT_EQ(vt.at(4, col).ch, col == 4 || col == 71 ? 128 : ' ') << "row 4 col " << col;
        }
        for (int row = 2; row <= 6; ++row) {
            EXPECT_EQ(vt.at(row, 1).ch, 179) << row;
            EXPECT_EQ(vt.at(row, 75).ch, 179) << row;
        }
    }

    test::ScriptedHost host;
    Game game{host};
    Screen& screen = game.screen();
};

TEST_F(BoardTest, HeadingIsInReverseFromColumn1To74) {
    const auto& vt = host.screen();
    EXPECT_EQ(vt.text(0, 1, 74),
              "MY SCORE      YOUR SCORE      BOX         CARDS IN MY HAND                ");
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

TEST_F(BoardTest, EveryHolePlaceFallsOnADrawnHole) {
    for (Player p : {kMe, kYou})
        for (int hole = 1; hole <= 60; ++hole) {
            const Place pl = place(p, hole);
            EXPECT_EQ(Screen::holeRow(p, hole), pl.row) << hole;
            EXPECT_EQ(Screen::holeCol(hole), pl.col) << hole;
            EXPECT_EQ(cell(p, hole).ch, 128) << hole;
        }
    // Out along the outer row, back along the inner row.
    EXPECT_EQ(Screen::holeCol(30), 69);
    EXPECT_EQ(Screen::holeCol(31), 69);
    EXPECT_EQ(Screen::holeCol(60), 6);
    EXPECT_EQ(Screen::holeRow(kMe, 30), 2);
    EXPECT_EQ(Screen::holeRow(kMe, 31), 3);
    EXPECT_EQ(Screen::holeRow(kYou, 30), 6);
    EXPECT_EQ(Screen::holeRow(kYou, 31), 5);
}

TEST_F(BoardTest, ScoreFieldsAreRightAlignedInReverseAndEmphasis) {
    struct Case {
        Player owner;
        const char* label;
    };
    for (const Case c : {Case{kMe, "MINE "}, Case{kYou, "YOURS"}}) {
        host.clearLog();
        ScoreLine line;
        line.score[kMe] = 7;
        line.score[kYou] = 121;
        line.boxOwner = c.owner;
        line.computerCards = 4;
        screen.scoreLine(line);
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

TEST_F(BoardTest, TheRefreshShowsTheRecordsFiguresAndTheCardsLeftInMyHand) {
    const std::array<Card, 4> four = {makeCard(2, Suit::Hearts), makeCard(3, Suit::Clubs),
                                      makeCard(4, Suit::Diamonds), makeCard(5, Suit::Spades)};
    game.record.hand[kMe] = CardRow<6>(four);
    game.record.unplayed[kMe] = CardRow<4>(std::array<Card, 3>{four[0], four[1], four[2]});
    game.record.boxOwner = kYou;
    game.refreshScores();
    EXPECT_EQ(host.output(), scoreLine(0, 0, "YOURS", 3));
}

TEST_F(BoardTest, ARefreshWithNoScoreChangedMovesNothing) {
    game.say("", Pause::Short);
    const auto log = refresh(0, 0);
    EXPECT_EQ(log, refreshed().lines());
    EXPECT_TRUE(host.tones().empty());
    EXPECT_TRUE(host.waits().empty());
    expectOnlyPegsAt({});
    // The pause named last still stands.
    host.clearLog();
    game.say("X");
    EXPECT_EQ(host.waits(), std::vector<long>{1250});
}

TEST_F(BoardTest, ComputersFirstFivePointsThenSevenMore) {
    // 0 -> 5: steps at holes 1 to 5 of row 2, the front peg at column 14, no back peg.
    auto log = refresh(5, 0);
    Expected first = refreshed();
    for (int hole = 1; hole <= 5; ++hole) first.step(kMe, hole);
    first.front(kMe, 5);
    EXPECT_EQ(log, first.lines());
    EXPECT_EQ(host.screen().at(2, 14).ch, 129);
    EXPECT_TRUE(host.screen().at(2, 14).emphasis);
    expectOnlyPegsAt({{2, 14}});
    EXPECT_EQ(screen.frontHole(kMe), 5);
    EXPECT_EQ(screen.backHole(kMe), 0);

    // 5 -> 12: no back peg to lift, steps 6 to 12, front at column 30, back at column 14.
    log = refresh(12, 0);
    Expected second = refreshed();
    for (int hole = 6; hole <= 12; ++hole) second.step(kMe, hole);
    second.front(kMe, 12).back(kMe, 5);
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
    third.put(kMe, 5, std::string(1, glyph::hole));
    for (int hole = 13; hole <= 14; ++hole) third.step(kMe, hole);
    third.front(kMe, 14).back(kMe, 12);
    EXPECT_EQ(log, third.lines());
    expectOnlyPegsAt({{2, 30}, {2, 34}});
    EXPECT_EQ(screen.shownScore(kMe), 14);
}

TEST_F(BoardTest, UsersPegsRunOutOnRow6AndBackOnRow5) {
    auto log = refresh(0, 3);
    Expected first = refreshed();
    for (int hole = 1; hole <= 3; ++hole) first.step(kYou, hole);
    first.front(kYou, 3);
    EXPECT_EQ(log, first.lines());
    expectOnlyPegsAt({{6, 10}});

    log = refresh(0, 33);
    Expected second = refreshed();
    for (int hole = 4; hole <= 33; ++hole) second.step(kYou, hole);
    second.front(kYou, 33).back(kYou, 3);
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
        Player player;
        int gain, first, last;
    };
    for (const Case c : {Case{kMe, 3, 148, 159}, Case{kYou, 4, 175, 191}}) {
        c.player == kMe ? refresh(c.gain, game.record.score[kYou])
                        : refresh(game.record.score[kMe], c.gain);
        const int perStep = c.last - c.first + 1;
        std::vector<int> tones;
        for (int s = 0; s < c.gain; ++s)
            for (int v = c.first; v <= c.last; ++v) tones.push_back(v);
        EXPECT_EQ(host.tones(), tones) << c.gain;
        for (const auto& e : host.events()) {
            if (e.kind == test::Event::Tone) {
                EXPECT_EQ(e.port, 80);
            }
        }
        long total = 0;
        int stepWaits = 0;
        for (long w : host.waits()) {
            total += w;
            stepWaits += w == 200;
            EXPECT_TRUE(w == 60 || w == 200) << w;
        }
        EXPECT_EQ(stepWaits, c.gain);
        EXPECT_EQ(total, c.gain * (perStep * 60L + 200));
    }
}

TEST_F(BoardTest, ALapEndsOnHole60AndTheNextGainStartsAtHole1) {
    refresh(58, 0);
    auto log = refresh(60, 0);
    Expected toSixty = refreshed();
    for (int hole = 59; hole <= 60; ++hole) toSixty.step(kMe, hole);
    toSixty.front(kMe, 60).back(kMe, 58);
    EXPECT_EQ(log, toSixty.lines());
    EXPECT_EQ(host.screen().at(3, 6).ch, 129);  // hole 60: column 6 of the inner row
    EXPECT_TRUE(host.screen().at(3, 6).emphasis);
    EXPECT_FALSE(screen.pastFirstLap(kMe));

    log = refresh(63, 0);
    Expected newLap = refreshed();
    newLap.put(kMe, 58, std::string(1, glyph::hole));
    for (int hole = 1; hole <= 3; ++hole) newLap.step(kMe, hole);
    newLap.front(kMe, 3).back(kMe, 60);
    EXPECT_EQ(log, newLap.lines());
    expectOnlyPegsAt({{2, 10}, {3, 6}});
    EXPECT_TRUE(host.screen().at(2, 10).emphasis);
    EXPECT_FALSE(host.screen().at(3, 6).emphasis);
    EXPECT_TRUE(screen.pastFirstLap(kMe));
    EXPECT_EQ(screen.frontHole(kMe), 3);
    EXPECT_EQ(screen.backHole(kMe), 60);
}

TEST_F(BoardTest, AGainAcrossHole60StepsToTheEndAndOnIntoTheNewLap) {
    refresh(0, 57);
    const auto log = refresh(0, 62);
    Expected across = refreshed();
    for (int hole = 58; hole <= 60; ++hole) across.step(kYou, hole);
    for (int hole = 1; hole <= 2; ++hole) across.step(kYou, hole);
    across.front(kYou, 2).back(kYou, 57);
    EXPECT_EQ(log, across.lines());
    // The back peg stays on the old lap's inner row; the front goes on along the outer row.
    expectOnlyPegsAt({{6, 8}, {5, 12}});
    EXPECT_TRUE(screen.pastFirstLap(kYou));
}

TEST_F(BoardTest, OneHundredAndTwentyDoesNotEndTheGame) {
    refresh(60, 0);
    refresh(100, 0);
    EXPECT_NO_THROW(refresh(120, 0));
    EXPECT_EQ(screen.frontHole(kMe), 60);
    EXPECT_TRUE(screen.pastFirstLap(kMe));
    EXPECT_EQ(host.screen().text(15, 2, 10), std::string(10, ' '));
    expectOnlyPegsAt({{3, 6}, {3, Screen::holeCol(40)}});
}

// The game ends at the refresh that shows 121 or more, after the first lap.
TEST(BoardEnd, PassingHole60OnTheSecondLapEndsTheGame) {
    struct Case {
        int from, to;  // scores within the second lap
    };
    for (const Case c : {Case{120, 121}, Case{110, 121}, Case{115, 123}, Case{119, 135}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        test::ScriptedHost host;
        Game game(host);
        game.screen().start();
        game.record.score[kMe] = 45;
        game.refreshScores();
        game.record.score[kMe] = c.from;
        game.refreshScores();
        const int old = c.from - 60, back = 45;
        host.clearLog();
        game.record.score[kMe] = c.to;
        try {
            game.refreshScores();
            ADD_FAILURE() << "no game over";
        } catch (const GameOver& over) {
            EXPECT_EQ(over.winner, kMe);
        }
        Expected e;
        e.write(scoreLine(c.to, 0, "MINE ", 0));
        e.put(kMe, back, std::string(1, glyph::hole));
        for (int hole = old + 1; hole <= 60; ++hole) e.step(kMe, hole);
        e.put(kMe, 60, std::string(1, glyph::hole));
        e.out(kMe);
        EXPECT_EQ(render(host.events()), e.lines());

        const auto& vt = host.screen();
        EXPECT_EQ(vt.at(4, 4).ch, 129);
        EXPECT_TRUE(vt.at(4, 4).emphasis);
        EXPECT_EQ(vt.text(15, 2, 10), "GAME OVER ");
        EXPECT_EQ(vt.at(3, 6).ch, 128);  // hole 60 emptied
        EXPECT_EQ(vt.text(0, 10, 5), " " + std::to_string(c.to) + " ");
        // The front peg of the previous move stays, unless it stood on hole 60.
        const Place p = place(kMe, old);
        EXPECT_EQ(vt.at(p.row, p.col).ch, old == 60 ? 128 : 129);
        EXPECT_FALSE(vt.reverse() || vt.emphasis());
        EXPECT_FALSE(vt.wroteOutsideLayout());
    }
}

TEST_F(BoardTest, TheUserWinsIntoTheGameHoleWithTheUsersPeg) {
    refresh(0, 60);
    refresh(0, 118);
    try {
        refresh(0, 124);
        ADD_FAILURE() << "no game over";
    } catch (const GameOver& over) {
        EXPECT_EQ(over.winner, kYou);
    }
    EXPECT_EQ(host.screen().at(4, 4).ch, 130);
    EXPECT_TRUE(host.screen().at(4, 4).emphasis);
    EXPECT_EQ(host.tones().size(), 2u * 17 + 17);  // holes 59 and 60, then the game hole
    // The front peg of the last move stays on hole 58; the back peg left hole 60.
    expectOnlyPegsAt({{4, 4}, {5, 10}});
}

// A single gain past 120 ends the game at once: the peg runs to hole 60 and into the game
// hole, and no hole past 60 is ever used.
TEST(BoardEnd, ASingleHugeGainEndsTheGameWithoutLeavingTheBoard) {
    for (const int to : {121, 130, 200}) {
        SCOPED_TRACE(to);
        test::ScriptedHost host;
        Game game(host);
        game.screen().start();
        host.clearLog();
        game.record.score[kMe] = to;
        EXPECT_THROW(game.refreshScores(), GameOver);
        Expected e;
        e.write(scoreLine(to, 0, "MINE ", 0));
        for (int hole = 1; hole <= 60; ++hole) e.step(kMe, hole);
        e.put(kMe, 60, std::string(1, glyph::hole));
        e.out(kMe);
        EXPECT_EQ(render(host.events()), e.lines());
        EXPECT_FALSE(host.screen().wroteOutsideLayout());
        for (int row = 2; row <= 6; ++row) EXPECT_EQ(host.screen().at(row, 1).ch, 179);
    }
}

TEST_F(BoardTest, AGainOfExactly120FromTheStartGoesRoundTwiceToHole60) {
    const auto log = refresh(0, 120);
    Expected e = refreshed();
    for (int hole = 1; hole <= 60; ++hole) e.step(kYou, hole);
    for (int hole = 1; hole <= 60; ++hole) e.step(kYou, hole);
    e.front(kYou, 60);
    EXPECT_EQ(log, e.lines());
    EXPECT_TRUE(screen.pastFirstLap(kYou));
    EXPECT_EQ(screen.frontHole(kYou), 60);
    EXPECT_THROW(refresh(0, 121), GameOver);
}

// A refresh moves one player's pegs, the computer's first; the other's catch up at the next
// refresh, so no point is ever left off the board.
TEST_F(BoardTest, WhenBothScoresChangedThePegsCatchUpOneRefreshAtATime) {
    const auto log = refresh(5, 7);
    Expected e = refreshed();
    for (int hole = 1; hole <= 5; ++hole) e.step(kMe, hole);
    e.front(kMe, 5);
    EXPECT_EQ(log, e.lines());
    EXPECT_EQ(host.screen().text(0, 10, 5), "   5 ");
    EXPECT_EQ(host.screen().text(0, 25, 5), "   7 ");
    EXPECT_EQ(screen.shownScore(kMe), 5);
    EXPECT_EQ(screen.shownScore(kYou), 0);
    expectOnlyPegsAt({{2, 14}});
    refresh(5, 7);
    EXPECT_EQ(screen.shownScore(kYou), 7);
    EXPECT_EQ(screen.frontHole(kYou), 7);
}

TEST_F(BoardTest, ClearingTheBoardTakesThePegsOff) {
    refresh(30, 12);
    refresh(30, 70);
    screen.clearBoard();
    for (Player p : {kMe, kYou}) {
        EXPECT_EQ(screen.frontHole(p), 0);
        EXPECT_EQ(screen.backHole(p), 0);
        EXPECT_FALSE(screen.pastFirstLap(p));
        EXPECT_EQ(screen.shownScore(p), 0);
    }
}

}  // namespace
}  // namespace crib
