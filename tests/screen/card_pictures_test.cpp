// The 52 card pictures, a row of cards drawn on the screen, and the cards the computer shows
// before it counts them.

#include "screen/card_pictures.hpp"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "host/virtual_terminal.hpp"
#include "screen/screen.hpp"
#include "support/model_bytes.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

using test::at;

// The ranks as the corners show them.
const char* const kRankText[] = {"?", "A", "2", "3",  "4", "5", "6",
                                 "7", "8", "9", "10", "J", "Q", "K"};

// Feeds picture lines through a terminal model, so that tests can check cells and renditions as
// well as raw bytes. Suits run from 1 to 4, ranks from 1 (ace) to 13 (king) and lines from 1 to 9
// throughout.
class Pictures : public ::testing::Test {
  protected:
    // One picture line as the screen shows it, from column 1 of row 0.
    VirtualTerminal shown(int line, int suit, int rank) const {
        // A new terminal for each call keeps the cells, cursor and rendition left by one line out
        // of the checks on the next.
        VirtualTerminal vt;
        // Starting at column 1 makes picture column n land on screen column n, so the checks need
        // no offset.
        vt.feed(at(0, 1));
        vt.feed(pictures.line(line, suit, rank));
        return vt;
    }
    // The character codes of a picture line's nine inside columns (columns 2 to 10).
    std::vector<int> inside(int line, int suit, int rank) const {
        const VirtualTerminal vt = shown(line, suit, rank);
        std::vector<int> codes;
        // Columns 1 and 11 are the frame and are skipped, so index 0 of the result is picture
        // column 2 and index 8 is picture column 10.
        for (int col = 2; col <= 10; ++col) codes.push_back(vt.at(0, col).ch);
        return codes;
    }

    CardPictures pictures;
};

TEST_F(Pictures, EveryLineOfEveryCardOccupiesElevenColumns) {
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            for (int line = 1; line <= 9; ++line) {
                const std::string& text = pictures.line(line, suit, rank);
                const VirtualTerminal vt = shown(line, suit, rank);
                SCOPED_TRACE("suit " + std::to_string(suit) + " rank " + std::to_string(rank) +
                             " line " + std::to_string(line));
                // The line starts at column 1, so eleven printed columns leave the cursor on 12.
                // Control sequences add bytes to the string but must not move the cursor.
                EXPECT_EQ(vt.cursorCol(), 12);
                // Control sequences come in pairs that switch the rendition back off.
                EXPECT_FALSE(vt.reverse());
                EXPECT_FALSE(vt.emphasis());
                const bool marked =
                    line == 2 || line == 8 || (rank == 13 && (line == 5 || line == 6));
                EXPECT_EQ(text.size(), marked ? 15u : 11u);
                EXPECT_EQ(vt.text(0, 12, 10), std::string(10, ' '));
            }
}

TEST_F(Pictures, FrameAndCornersAreTheSameForEveryCard) {
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            SCOPED_TRACE("suit " + std::to_string(suit) + " rank " + std::to_string(rank));
            // The top and bottom lines are compared as whole strings, so they can carry neither a
            // suit nor a rank. The bytes are the same frame codes the board box uses: 0xda is 218,
            // 0xc4 is 196 and 0xbf is 191.
            EXPECT_EQ(pictures.line(1, suit, rank), "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf");
            EXPECT_EQ(pictures.line(9, suit, rank), "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9");
            for (int line = 2; line <= 8; ++line) {
                const VirtualTerminal vt = shown(line, suit, rank);
                EXPECT_EQ(vt.at(0, 1).ch, 179) << line;
                EXPECT_EQ(vt.at(0, 11).ch, 179) << line;
            }
            const std::string rankStr = kRankText[rank];
            // Suit numbers index the letters from 1, so suit 1 gives H and suit 4 gives S. The
            // card's two corners share this marked letter.
            const std::string mark = test::emphasised(std::string(1, "HCDS"[suit - 1]));
            // Rank, letter and blanks must fill the nine inside columns: "A" takes 1 + 1 + 7, "10"
            // takes 2 + 1 + 6. Taking the rank's size from 8 leaves room for the letter.
            const std::string pad(8 - rankStr.size(), ' ');  // 7, or 6 beside "10"
            EXPECT_EQ(pictures.line(2, suit, rank), "\xb3" + rankStr + mark + pad + "\xb3");
            EXPECT_EQ(pictures.line(8, suit, rank), "\xb3" + pad + rankStr + mark + "\xb3");
            // Only the suit letter is emphasised.
            const VirtualTerminal top = shown(2, suit, rank);
            // The frame is column 1 and the rank starts at column 2, so the letter stands on
            // column 3 after a one-character rank and on column 4 after "10".
            const int letterCol = 2 + static_cast<int>(rankStr.size());
            for (int col = 1; col <= 11; ++col)
                EXPECT_EQ(top.at(0, col).emphasis, col == letterCol) << col;
            EXPECT_EQ(top.at(0, letterCol).ch, "HCDS"[suit - 1]);
        }
}

TEST_F(Pictures, ATenHasSixBlanksBesideItsCorners) {
    const VirtualTerminal top = shown(2, 3, 10);
    // The frame byte is written in octal here because an octal escape ends after three digits. A
    // hex escape would go on to take the digits of "10" and the D as part of itself. Octal 263 is
    // 179, the same byte as 0xb3.
    EXPECT_EQ(top.text(0, 1, 11), "\26310D      \263");
    EXPECT_TRUE(top.at(0, 4).emphasis);
    const VirtualTerminal bottom = shown(8, 3, 10);
    EXPECT_EQ(bottom.text(0, 1, 11), "\xb3      10D\xb3");
    // On the bottom line six blanks fill columns 2 to 7, "10" stands on 8 and 9 and the letter on
    // 10, just inside the frame.
    EXPECT_TRUE(bottom.at(0, 10).emphasis);
    EXPECT_FALSE(bottom.at(0, 9).emphasis);
}

TEST_F(Pictures, AcesToTensShowTheirPipsWhereTheTableSaysAndNothingElse) {
    // Inside columns holding a pip on lines 3 to 7, as "x" marks.
    const char* patterns[11][5] = {
        {},
        {"         ", "         ", "    x    ", "         ", "         "},
        {"    x    ", "         ", "         ", "         ", "    x    "},
        {"    x    ", "         ", "    x    ", "         ", "    x    "},
        {"  x   x  ", "         ", "         ", "         ", "  x   x  "},
        {"  x   x  ", "         ", "    x    ", "         ", "  x   x  "},
        {"  x   x  ", "         ", "  x   x  ", "         ", "  x   x  "},
        {"  x   x  ", "         ", "  x x x  ", "         ", "  x   x  "},
        {"  x   x  ", "  x   x  ", "         ", "  x   x  ", "  x   x  "},
        {"  x   x  ", "  x   x  ", "    x    ", "  x   x  ", "  x   x  "},
        {"  x   x  ", "  x   x  ", "  x   x  ", "  x   x  ", "  x   x  "},
    };
    // Ranks index the table directly. Row 0 is a filler whose pointers are null, so the rank loop
    // must start at 1.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 10; ++rank) {
            int pips = 0;
            for (int line = 3; line <= 7; ++line) {
                const auto codes = inside(line, suit, rank);
                for (int c = 0; c < 9; ++c) {
                    const bool pip = patterns[rank][line - 3][c] == 'x';
                    // A pip's code is 130 plus the suit, from 131 for hearts to 134 for spades.
                    // Comparing blanks as well catches a stray mark anywhere inside the frame.
                    EXPECT_EQ(codes[c], pip ? 130 + suit : ' ')
                        << "suit " << suit << " rank " << rank << " line " << line << " col "
                        << c + 1;
                    pips += pip;
                }
                EXPECT_EQ(pictures.line(line, suit, rank).size(), 11u);
            }
            EXPECT_EQ(pips, rank);
        }
}

TEST_F(Pictures, JackAndQueenDrawingsUseTheSolidStrokeAndTheTail) {
    // Code 145 is called TR here and L in the king's test below; the names are local to each
    // drawing, the codes are what the pictures share.
    const int S = 141, B = ' ', TL = 143, TR = 145;
    const std::vector<int> jack[5] = {{B, B, S, S, S, S, S, B, B},
                                      {B, B, B, B, S, B, B, B, B},
                                      {B, B, B, B, S, B, B, B, B},
                                      {B, B, B, B, S, B, B, B, B},
                                      {B, B, S, S, S, B, B, B, B}};
    const std::vector<int> queen[5] = {{B, B, S, S, S, S, S, B, B},
                                       {B, B, S, B, B, B, S, B, B},
                                       {B, B, S, B, B, B, S, B, B},
                                       {B, B, S, B, TL, TR, S, B, B},
                                       {B, B, S, S, S, S, S, B, B}};
    for (int suit = 1; suit <= 4; ++suit)
        for (int line = 3; line <= 7; ++line) {
            EXPECT_EQ(inside(line, suit, 11), jack[line - 3])
                << "suit " << suit << " line " << line;
            EXPECT_EQ(inside(line, suit, 12), queen[line - 3])
                << "suit " << suit << " line " << line;
        }
}

TEST_F(Pictures, KingHasACrownOverABandOfFiveSuitSymbolsInReverse) {
    const int S = 141, B = ' ', L = 145, R = 144, T = 146;
    for (int suit = 1; suit <= 4; ++suit) {
        // The band uses the same symbol codes as the pips of the number cards.
        const int P = 130 + suit;
        SCOPED_TRACE("suit " + std::to_string(suit));
        EXPECT_EQ(inside(3, suit, 13), (std::vector<int>{B, B, B, B, T, B, B, B, B}));
        EXPECT_EQ(inside(4, suit, 13), (std::vector<int>{B, L, B, R, S, L, B, R, B}));
        // The solid stroke is on picture column 3 and the five symbols on 4 to 8. The reverse
        // checked below starts at column 4 and runs one blank further, to column 9, so the stroke
        // stays in normal rendition.
        EXPECT_EQ(inside(5, suit, 13), (std::vector<int>{B, S, P, P, P, P, P, B, B}));
        EXPECT_EQ(inside(6, suit, 13), (std::vector<int>(9, B)));
        EXPECT_EQ(inside(7, suit, 13), (std::vector<int>(9, B)));

        // Line 5: reverse over inside columns 3 to 8 (picture columns 4 to 9).
        const VirtualTerminal band = shown(5, suit, 13);
        for (int col = 1; col <= 11; ++col)
            EXPECT_EQ(band.at(0, col).reverse, col >= 4 && col <= 9) << "line 5 col " << col;
        // Line 6: reverse over inside columns 2 to 8 (picture columns 3 to 9).
        const VirtualTerminal under = shown(6, suit, 13);
        for (int col = 1; col <= 11; ++col)
            EXPECT_EQ(under.at(0, col).reverse, col >= 3 && col <= 9) << "line 6 col " << col;
    }
    // The king of clubs: five code 132 in reverse; the king of spades: five code 134.
    const VirtualTerminal clubs = shown(5, 2, 13);
    const VirtualTerminal spades = shown(5, 4, 13);
    for (int col = 4; col <= 8; ++col) {
        EXPECT_EQ(clubs.at(0, col).ch, 132);
        EXPECT_TRUE(clubs.at(0, col).reverse);
        EXPECT_EQ(spades.at(0, col).ch, 134);
    }
}

TEST_F(Pictures, JacksAndQueensOfDifferentSuitsDifferOnlyInTheCornerLetters) {
    for (int rank : {11, 12})
        for (int line = 1; line <= 9; ++line) {
            std::string hearts = pictures.line(line, 1, rank);
            const std::string spades = pictures.line(line, 4, rank);
            if (line == 2 || line == 8) {
                // The hearts line is a copy because its letter is swapped for S, after which the
                // two strings must match byte for byte, control sequences included. The position
                // is asserted first, since indexing with npos would run off the string.
                const auto pos = hearts.find('H');
                ASSERT_NE(pos, std::string::npos);
                EXPECT_EQ(spades[pos], 'S');
                hearts[pos] = 'S';
            }
            EXPECT_EQ(hearts, spades) << "rank " << rank << " line " << line;
        }
}

// A row of cards drawn on a screen with its layout and message frame, and something in the
// sixth card's place that a row of five must leave alone.
class DrawnRow : public ::testing::Test {
  protected:
    void SetUp() override {
        screen.start();
        // Column 61 is where a sixth card would start (12 * 5 + 1), and the fill covers its full
        // eleven columns on all nine rows.
        for (int row = 9; row <= 17; ++row) screen.printAt(row, 61, std::string(11, 'Z'));
        // Drops the bytes written so far, so that the output holds just what drawRow sends. The Z
        // cells stay on the screen for the tests to look at.
        host.clearLog();
    }

    const std::array<Card, 6> cards = {makeCard(1, Suit::Hearts),    makeCard(10, Suit::Clubs),
                                       makeCard(11, Suit::Diamonds), makeCard(12, Suit::Spades),
                                       makeCard(13, Suit::Clubs),    makeCard(5, Suit::Diamonds)};
    // A view into the fixture's own array, not a copy, so it is valid as long as the fixture
    // lives.
    std::span<const Card> firstFive() const { return std::span<const Card>(cards).first(5); }

    // The host must be declared before the screen: members are built in this order, and the screen
    // is given the host when it is built.
    test::ScriptedHost host;
    Screen screen{host};
    CardPictures pictures;
};

TEST_F(DrawnRow, FiveCardsStandAtTheirColumnsAndTheSixthPlaceIsLeftAlone) {
    screen.drawRow(firstFive());
    const auto& vt = host.screen();
    const char* corners[] = {"AH", "10C", "JD", "QS", "KC"};
    for (int i = 0; i < 5; ++i) {
        // Cards are eleven columns wide with one blank between them, so they start at columns 1,
        // 13, 25, 37 and 49.
        const int c = 12 * i + 1;
        SCOPED_TRACE("card " + std::to_string(i + 1));
        for (int line = 1; line <= 9; ++line) {
            VirtualTerminal one;
            one.feed(at(0, 1));
            one.feed(pictures.line(line, cards[i].suit, cards[i].rank));
            for (int col = 1; col <= 11; ++col)
                EXPECT_EQ(vt.at(8 + line, c + col - 1), one.at(0, col)) << line << "," << col;
        }
        const std::string corner = corners[i];
        EXPECT_EQ(vt.text(10, c + 1, static_cast<int>(corner.size())), corner);
        // Rows 8 and 18 border the pictures above and below and must stay blank.
        EXPECT_EQ(vt.text(8, c, 11), std::string(11, ' '));
        EXPECT_EQ(vt.text(18, c, 11), std::string(11, ' '));
    }
    for (int row = 9; row <= 17; ++row) {
        EXPECT_EQ(vt.text(row, 61, 11), std::string(11, 'Z')) << row;
        // The column between neighbours is untouched.
        for (int gap : {12, 24, 36, 48, 60})
            EXPECT_EQ(vt.at(row, gap).ch, ' ') << row << "," << gap;
    }
}

TEST_F(DrawnRow, SixCardsReachColumn71) {
    screen.drawRow(cards);
    const auto& vt = host.screen();
    // The sixth card overwrites the Z fill. Its last column is 61 + 10 = 71.
    EXPECT_EQ(vt.at(9, 61).ch, 218);
    EXPECT_EQ(vt.at(9, 71).ch, 191);
    EXPECT_EQ(vt.text(10, 62, 2), "5D");
    EXPECT_EQ(vt.at(17, 71).ch, 217);
    EXPECT_FALSE(vt.wroteOutsideLayout());
}

TEST_F(DrawnRow, EachLineIsOnePlacedWriteWithALineEnd) {
    screen.drawRow(firstFive());
    std::string expected;
    // The order matters here: all nine lines of one card are sent before the next card starts, not
    // one screen row across all cards.
    for (int i = 0; i < 5; ++i)
        for (int line = 1; line <= 9; ++line)
            expected += at(8 + line, 12 * i + 1) +
                        pictures.line(line, cards[i].suit, cards[i].rank) + "\r\n";
    EXPECT_EQ(host.output(), expected);
}

// Before the computer counts its hand it shows the cards: "DRAWING TO SCREEN" with the score
// line and the pegs brought up to date, its pause, and only then the pictures.
TEST(ShowCards, ShowsDrawingToScreenWithTheScoresUpToDateBeforeTheFirstLine) {
    test::ScriptedHost host(" ");
    Game game(host);
    game.screen().start();
    // Names the long pause before the log is cleared. It still stands when the cards are shown,
    // which is why a wait of 2250 is looked for below.
    game.say("", Pause::Long);
    const Card ace = makeCard(1, Suit::Hearts);
    game.record.hand[Player::Computer] = CardRow<6>(std::array<Card, 4>{
        ace, makeCard(7, Suit::Clubs), makeCard(9, Suit::Spades), makeCard(12, Suit::Diamonds)});
    game.record.turnUp = makeCard(4, Suit::Clubs);
    game.record.boxOwner = Player::User;
    // The pegs still stand at 0, so the next refresh has two steps to make, and their tones show
    // up in the log.
    game.record.score[Player::Computer] = 2;
    host.clearLog();
    game.countComputerCards();

    const CardPictures pictures;
    const std::string message = at(21, 3) + "DRAWING TO SCREEN";
    // The top frame line is alike for all cards, so it is the position, row 9 column 1, that marks
    // the start of the first picture.
    const std::string firstLine = at(9, 1) + pictures.line(1, ace.suit, ace.rank);
    const std::string scores =
        at(0, 10) + std::string(emphasisOn) + std::string(reverseOn) + "   2 ";
    // Walk the log: the score line, the message and its pause all come before the first line.
    std::string before;
    bool paused = false;
    int tonesBefore = 0;
    for (const auto& e : host.events()) {
        if (e.kind == test::Event::Write) {
            // The host merges neighbouring writes, so the picture may begin in the middle of an
            // event. Just the part ahead of it is kept, and the walk stops there so that later
            // waits and tones do not count.
            const auto pos = e.bytes.find(firstLine);
            if (pos != std::string::npos) {
                before += e.bytes.substr(0, pos);
                break;
            }
            before += e.bytes;
        } else if (e.kind == test::Event::Wait && e.value == 2250) {
            // Waits split the writes, so at this point the collected text is exactly what had been
            // sent when the pause began.
            EXPECT_NE(before.find(message), std::string::npos) << "paused before the message";
            paused = true;
        } else if (e.kind == test::Event::Tone) {
            ++tonesBefore;
        }
    }
    EXPECT_TRUE(paused);             // by the pause named last: the cards name none of their own
    // One step of the computer's peg sounds the values 148 to 159, which makes 12 tones.
    EXPECT_EQ(tonesBefore, 2 * 12);  // the computer's two points were pegged first
    const auto scoresAt = before.find(scores);
    const auto messageAt = before.find(message);
    ASSERT_NE(scoresAt, std::string::npos);
    // npos is the largest value of its type, so without this check a missing message would pass
    // the comparison below.
    ASSERT_NE(messageAt, std::string::npos);
    EXPECT_LT(scoresAt, messageAt);
}

}  // namespace
}  // namespace crib
