// The user's turn in the play: the prompt and the letters, the keys it takes and refuses,
// the go, and how the hand and the played cards are redrawn.

#include "play/your_turn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.hpp"
#include "host/host.hpp"
#include "screen/card_pictures.hpp"
#include "screen/terminal.hpp"
#include "support/play_log.hpp"

namespace crib {
namespace {

using test::card;
using test::messageLine;
using test::messageTexts;
using test::shownMessages;
using test::TestGame;

// The user holds these cards (suits H, C, D, S in turn) at the count made by a sequence
// of tens and one smaller card.
void setUp(Game& g, const std::vector<int>& held, int count) {
    g.playTurn = 2;
    g.cardsLeft = {0, 3, static_cast<int>(held.size())};
    for (std::size_t i = 0; i < held.size(); ++i)
        g.workCards[i + 1] = card(held[i], static_cast<int>(i % 4) + 1);
    g.yourPlayColumn = 25;
    g.playCount = count;
    g.sequenceLength = 0;
    for (int left = count; left > 0; left -= 10)
        g.playSequence.cards[++g.sequenceLength] = card(left >= 10 ? 10 : left, 4);
}

// The fan of unplayed cards as the discards left it: card i at column 4i - 3.
void drawFan(Game& g) {
    for (int i = 1; i <= g.cardsLeft[2]; ++i)
        drawPicture(g, suitIndex(g.workCards[i]), cardRank(g.workCards[i]), 4 * i - 3);
}

std::string prompt(const std::string& range) { return "WHICH TO PLAY        " + range + "  < >"; }

const std::string kInvalid = std::string(reverseOn) + "INVALID ENTRY" + std::string(reverseOff);

TEST(YourTurn, PromptAndLettersForEachNumberOfCards) {
    const char* ranges[] = {"", "(A)     ", "(A to B)", "(A to C)", "(A to D)"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        TestGame t;
        Game& g = t.g;
        setUp(g, std::vector<int>(n, 2), 0);
        printAt(g, 18, 1, std::string(30, 'X'));
        EXPECT_THROW(yourTurn(g), InputEnded);
        const auto& screen = t.host.screen();
        EXPECT_EQ(messageLine(t.host), prompt(ranges[n]));
        EXPECT_EQ(screen.at(21, 34).ch, '<');
        EXPECT_EQ(screen.at(21, 35).ch, ' ');
        EXPECT_EQ(screen.at(21, 36).ch, '>');
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(screen.at(18, 4 * i - 1).ch, 'A' + i - 1);
            EXPECT_TRUE(screen.at(18, 4 * i - 1).reverse);
        }
        // Five blanks after the last letter, and nothing written past them.
        EXPECT_EQ(screen.text(18, 4 * n, 5), "     ");
        EXPECT_FALSE(screen.at(18, 4 * n).reverse);
        EXPECT_EQ(screen.at(18, 4 * n + 5).ch, 'X');
        EXPECT_EQ(screen.text(18, 1, 2), "XX");
    }
}

TEST(YourTurn, ALetterIsEchoedAsTheCapitalWithTheConfirmation) {
    struct Case {
        const char* keys;
        int held;
        char echo;
    };
    for (const Case c :
         {Case{"b", 4, 'B'}, Case{"B", 4, 'B'}, Case{"d", 4, 'D'}, Case{"a", 1, 'A'}}) {
        SCOPED_TRACE(c.keys);
        TestGame t(c.keys);
        Game& g = t.g;
        setUp(g, std::vector<int>(c.held, 3), 0);
        EXPECT_THROW(yourTurn(g), InputEnded);
        EXPECT_EQ(t.host.screen().at(21, 35).ch, c.echo);
        EXPECT_EQ(t.host.screen().text(21, 42, 28), "PRESS RETURN - OTHERS CANCEL");
        EXPECT_EQ(messageTexts(t.host).size(), 1u);
        EXPECT_EQ(g.cardsLeft[2], c.held);
    }
}

TEST(YourTurn, ASmallLetterPlaysItsCard) {
    TestGame t("b\r");
    Game& g = t.g;
    setUp(g, {2, 5, 9, 13}, 0);
    yourTurn(g);
    EXPECT_EQ(g.cardsLeft[2], 3);
    EXPECT_EQ(g.playSequence.cards[1], card(5, 2));
}

TEST(YourTurn, KeysThatNameNoCardAreInvalidEntries) {
    struct Case {
        int key;
        int held;
    };
    const Case cases[] = {{'E', 4},  {'e', 4}, {'C', 2}, {'c', 2}, {'B', 1},
                          {'\r', 4}, {'0', 4}, {'@', 4}, {'`', 4}, {kOtherKey, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TestGame t;
        bool sent = false;
        t.host.onKey = [&](test::ScriptedHost&) {
            if (sent) return -1;
            sent = true;
            return c.key;
        };
        Game& g = t.g;
        setUp(g, std::vector<int>(c.held, 4), 0);
        g.pauseLength = 900;
        EXPECT_THROW(yourTurn(g), InputEnded);
        const char* ranges[] = {"", "(A)     ", "(A to B)", "(A to C)", "(A to D)"};
        const auto shown = shownMessages(t.host);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].text, prompt(ranges[c.held]));
        EXPECT_EQ(shown[1].text, kInvalid);
        EXPECT_EQ(shown[1].pause, 1250);
        EXPECT_EQ(shown[2].text, prompt(ranges[c.held]));
        EXPECT_EQ(g.cardsLeft[2], c.held);
        EXPECT_EQ(g.sequenceLength, 0);
    }
}

TEST(YourTurn, ALetterThenAnyOtherKeyPlaysNothing) {
    for (const char* keys : {"AB", "A ", "Ab", "A\x1b"}) {
        SCOPED_TRACE(keys);
        TestGame t(keys);
        Game& g = t.g;
        setUp(g, {2, 5, 9, 13}, 0);
        EXPECT_THROW(yourTurn(g), InputEnded);
        EXPECT_EQ(messageTexts(t.host),
                  (std::vector<std::string>{prompt("(A to D)"), prompt("(A to D)")}));
        // The second key was not taken as a new choice: nothing echoed over the prompt.
        EXPECT_EQ(t.host.screen().at(21, 35).ch, ' ');
        EXPECT_EQ(g.cardsLeft[2], 4);
        EXPECT_EQ(g.sequenceLength, 0);
        EXPECT_EQ(g.yourGo, 0);
    }
}

TEST(YourTurn, ACardPast31IsRefusedAndSoIsAGoWhileACardFits) {
    // Count 25 holding a queen and a 6: the queen exceeds 31, the go is refused silently,
    // the 6 makes thirty-one.
    TestGame t("A\r B\r");
    Game& g = t.g;
    setUp(g, {12, 6}, 25);
    yourTurn(g);
    const auto shown = shownMessages(t.host);
    const std::vector<std::string> expected = {prompt("(A to B)"), "EXCEEDS 31 !",
                                               prompt("(A to B)"), prompt("(A to B)"),
                                               "THIRTY-ONE FOR TWO"};
    ASSERT_EQ(messageTexts(t.host), expected);
    EXPECT_EQ(shown[1].pause, 2250);
    EXPECT_EQ(g.yourScore, 2);
    EXPECT_EQ(g.cardsLeft[2], 1);
    EXPECT_EQ(g.workCards[1], card(12, 1));
    EXPECT_EQ(g.playCount, 31);
    EXPECT_EQ(g.playTurn, 1);
}

TEST(YourTurn, AGoIsAcceptedSilentlyWhenNothingFits) {
    TestGame t(" ");
    Game& g = t.g;
    setUp(g, {12, 13}, 27);
    yourTurn(g);
    EXPECT_EQ(messageTexts(t.host), (std::vector<std::string>{prompt("(A to B)")}));
    EXPECT_EQ(g.yourGo, 1);
    EXPECT_EQ(g.playTurn, 1);
    EXPECT_EQ(g.cardsLeft[2], 2);
    EXPECT_EQ(g.playCount, 27);
    EXPECT_EQ(t.host.screen().at(9, 25).ch, ' ');
}

TEST(YourTurn, NoCardsLeftEndsTheTurnAtOnce) {
    TestGame t;
    Game& g = t.g;
    setUp(g, {}, 20);
    yourTurn(g);
    EXPECT_EQ(g.yourGo, 1);
    EXPECT_EQ(g.playTurn, 1);
    EXPECT_TRUE(t.host.output().empty());
    EXPECT_EQ(t.host.keysRead(), 0);
}

TEST(YourTurn, PlayingBOfFourLeavesADAndCAsABC) {
    TestGame t("B\r");
    Game& g = t.g;
    setUp(g, {2, 5, 9, 13}, 0);
    drawFan(g);
    yourTurn(g);
    EXPECT_EQ(g.workCards[1], card(2, 1));
    EXPECT_EQ(g.workCards[2], card(13, 4));
    EXPECT_EQ(g.workCards[3], card(9, 3));
    EXPECT_EQ(g.workCards[4], card(5, 2));

    const auto& screen = t.host.screen();
    // The fan closes up from column 1, and the four blanks after each line wipe the
    // strip of the card that stood last.
    EXPECT_EQ(screen.text(10, 2, 2), "2H");
    EXPECT_EQ(screen.text(10, 6, 2), "KS");
    EXPECT_EQ(screen.text(10, 10, 2), "9D");
    for (int row = 9; row <= 17; ++row) {
        EXPECT_EQ(screen.at(row, 9).ch, row == 9 ? 0xda : row == 17 ? 0xc0 : 0xb3) << row;
        EXPECT_EQ(screen.text(row, 20, 4), "    ") << row;
    }
    // The played card stands at column 25.
    EXPECT_EQ(screen.at(9, 25).ch, 0xda);
    EXPECT_EQ(screen.text(10, 26, 2), "5C");
    EXPECT_EQ(g.yourPlayColumn, 29);

    // At the next prompt the letters name the cards in their new places.
    g.playTurn = 2;
    EXPECT_THROW(yourTurn(g), InputEnded);
    EXPECT_EQ(messageLine(t.host), prompt("(A to C)"));
    EXPECT_EQ(screen.at(18, 11).ch, 'C');
    EXPECT_EQ(screen.at(18, 15).ch, ' ');
}

TEST(YourTurn, PlayedCardsStandAt25Then29Then33) {
    TestGame t("A\rA\rA\r");
    Game& g = t.g;
    setUp(g, {1, 2, 4, 6}, 0);
    drawFan(g);
    const auto& screen = t.host.screen();
    const struct {
        int column;
        const char* corner;
    } played[] = {{25, "AH"}, {29, "6S"}, {33, "4D"}};
    for (const auto& p : played) {
        g.playTurn = 2;
        yourTurn(g);
        EXPECT_EQ(screen.at(9, p.column).ch, 0xda) << p.column;
        EXPECT_EQ(screen.text(10, p.column + 1, 2), p.corner) << p.column;
    }
    EXPECT_EQ(g.yourPlayColumn, 37);
    // Each played card still shows its corner beside the next.
    EXPECT_EQ(screen.text(10, 26, 2), "AH");
    EXPECT_EQ(screen.text(10, 30, 2), "6S");
    // One card left in the fan, with the rest of the fan wiped.
    EXPECT_EQ(g.cardsLeft[2], 1);
    EXPECT_EQ(screen.text(10, 2, 2), "2C");
    for (int row = 9; row <= 17; ++row) EXPECT_EQ(screen.text(row, 12, 4), "    ") << row;
}

}  // namespace
}  // namespace crib
