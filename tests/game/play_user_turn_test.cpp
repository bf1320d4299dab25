// The user's turn in the play: the prompt and the letters, the keys it takes and refuses,
// the go, and how the hand and the played cards are redrawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/screen_model.hpp"
#include "support/screen_reading.hpp"

namespace crib {
namespace {

using test::card;
using test::Shown;
using test::SteppedGame;
using Texts = std::vector<std::string>;

// The user on turn holding cards of these ranks (hearts, clubs, diamonds, spades in turn),
// with a sequence of spades on the table that makes the count: tens, then what is left.
void userTurnAt(SteppedGame& t, const std::vector<int>& held, int count) {
    std::vector<Card> yours;
    for (std::size_t i = 0; i < held.size(); ++i)
        yours.push_back(card(held[i], static_cast<int>(i % 4) + 1));
    std::vector<Card> sequence;
    int ten = 10;
    for (int left = count; left > 0; left -= 10)
        sequence.push_back(card(left >= 10 ? ten++ : left, 4));
    test::playUnderWay(t, Player::User, {card("AC")}, yours, sequence);
}

// The fan of unplayed cards as the discards left it: card i (from 1) at column 4i - 3.
void drawFan(SteppedGame& t) {
    const auto& yours = t.game.record.unplayed[Player::User];
    for (int i = 0; i < yours.size(); ++i) t.game.screen().drawCard(yours[i], 4 * i + 1);
}

std::string prompt(const std::string& range) { return "WHICH TO PLAY        " + range + "  < >"; }
const char* const kRanges[] = {"", "(A)     ", "(A to B)", "(A to C)", "(A to D)"};

const std::string kInvalid = std::string(reverseOn) + "INVALID ENTRY" + std::string(reverseOff);

TEST(YourTurn, PromptAndLettersForEachNumberOfCards) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        SteppedGame t;
        userTurnAt(t, std::vector<int>(static_cast<std::size_t>(n), 2), 0);
        t.game.screen().printAt(18, 1, std::string(30, 'X'));
        EXPECT_THROW(t.game.userTurn(), InputEnded);
        const auto& screen = t.screen();
        EXPECT_EQ(test::messageLine(screen), prompt(kRanges[n]));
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
        SteppedGame t(c.keys);
        userTurnAt(t, std::vector<int>(static_cast<std::size_t>(c.held), 3), 0);
        EXPECT_THROW(t.game.userTurn(), InputEnded);
        EXPECT_EQ(t.screen().at(21, 35).ch, c.echo);
        EXPECT_EQ(t.screen().text(21, 42, 28), "PRESS RETURN - OTHERS CANCEL");
        EXPECT_EQ(t.messages().size(), 1u);
        EXPECT_EQ(t.game.record.unplayed[Player::User].size(), c.held);
    }
}

TEST(YourTurn, ASmallLetterPlaysItsCard) {
    SteppedGame t("b\r");
    userTurnAt(t, {2, 5, 9, 13}, 0);
    t.game.userTurn();
    const auto& r = t.game.record;
    EXPECT_EQ(r.unplayed[Player::User].size(), 3);
    ASSERT_EQ(r.sequence.size(), 1);
    EXPECT_EQ(r.sequence[0], card("5C"));
    EXPECT_EQ(r.lastPlayer, Player::User);
    EXPECT_EQ(r.turn, Player::Computer);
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
        SteppedGame t(std::vector<int>{c.key});
        userTurnAt(t, std::vector<int>(static_cast<std::size_t>(c.held), 4), 0);
        t.setPause(Pause::Long);
        EXPECT_THROW(t.game.userTurn(), InputEnded);
        // The refusal's short pause stays for the prompt shown again.
        EXPECT_EQ(t.shown(), (std::vector<Shown>{{prompt(kRanges[c.held]), 2250},
                                                 {kInvalid, 1250},
                                                 {prompt(kRanges[c.held]), 1250}}));
        EXPECT_EQ(t.game.record.unplayed[Player::User].size(), c.held);
        EXPECT_TRUE(t.game.record.sequence.empty());
    }
}

TEST(YourTurn, ALetterThenAnyOtherKeyPlaysNothing) {
    for (const char* keys : {"AB", "A ", "Ab", "A\x1b"}) {
        SCOPED_TRACE(keys);
        SteppedGame t(keys);
        userTurnAt(t, {2, 5, 9, 13}, 0);
        EXPECT_THROW(t.game.userTurn(), InputEnded);
        EXPECT_EQ(t.messages(), (Texts{prompt("(A to D)"), prompt("(A to D)")}));
        // The second key was not taken as a new choice: nothing echoed over the prompt.
        EXPECT_EQ(t.screen().at(21, 35).ch, ' ');
        const auto& r = t.game.record;
        EXPECT_EQ(r.unplayed[Player::User].size(), 4);
        EXPECT_TRUE(r.sequence.empty());
        EXPECT_FALSE(r.saidGo[Player::User]);
    }
}

TEST(YourTurn, ACardPast31IsRefusedAndSoIsAGoWhileACardFits) {
    // Count 25 holding a queen and a 6: the queen exceeds 31, the go is refused silently,
    // the 6 makes thirty-one.
    SteppedGame t("A\r B\r");
    userTurnAt(t, {12, 6}, 25);
    t.game.userTurn();
    EXPECT_EQ(t.messages(), (Texts{prompt("(A to B)"), "EXCEEDS 31 !", prompt("(A to B)"),
                                   prompt("(A to B)"), "THIRTY-ONE FOR TWO"}));
    EXPECT_EQ(test::pauseAfter(t.host, "EXCEEDS 31 !"), 2250);
    const auto& r = t.game.record;
    EXPECT_EQ(r.score[Player::User], 2);
    ASSERT_EQ(r.unplayed[Player::User].size(), 1);
    EXPECT_EQ(r.unplayed[Player::User][0], card("QH"));
    EXPECT_EQ(r.count, 31);
    EXPECT_EQ(r.turn, Player::Computer);
}

TEST(YourTurn, AGoIsAcceptedSilentlyWhenNothingFits) {
    SteppedGame t(" ");
    userTurnAt(t, {12, 13}, 27);
    t.game.userTurn();
    EXPECT_EQ(t.messages(), Texts{prompt("(A to B)")});
    const auto& r = t.game.record;
    EXPECT_TRUE(r.saidGo[Player::User]);
    EXPECT_EQ(r.turn, Player::Computer);
    EXPECT_EQ(r.unplayed[Player::User].size(), 2);
    EXPECT_EQ(r.count, 27);
    EXPECT_EQ(t.screen().at(9, 25).ch, ' ');
}

TEST(YourTurn, NoCardsLeftEndsTheTurnAtOnce) {
    SteppedGame t;
    userTurnAt(t, {}, 20);
    t.game.userTurn();
    EXPECT_TRUE(t.game.record.saidGo[Player::User]);
    EXPECT_EQ(t.game.record.turn, Player::Computer);
    EXPECT_TRUE(t.host.output().empty());
    EXPECT_EQ(t.host.keysRead(), 0);
}

TEST(YourTurn, PlayingBOfFourLeavesADAndCAsABC) {
    SteppedGame t("B\r");
    userTurnAt(t, {2, 5, 9, 13}, 0);
    drawFan(t);
    t.game.userTurn();
    const auto& yours = t.game.record.unplayed[Player::User];
    ASSERT_EQ(yours.size(), 3);
    EXPECT_EQ(yours[0], card("2H"));
    EXPECT_EQ(yours[1], card("KS"));
    EXPECT_EQ(yours[2], card("9D"));
    EXPECT_EQ(t.game.record.sequence.back(), card("5C"));

    const auto& screen = t.screen();
    // The fan closes up from column 1, and the four blanks after each line wipe the strip
    // of the card that stood last.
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

    // At the next prompt the letters name the cards in their new places.
    t.game.record.turn = Player::User;
    EXPECT_THROW(t.game.userTurn(), InputEnded);
    EXPECT_EQ(test::messageLine(screen), prompt("(A to C)"));
    EXPECT_EQ(screen.at(18, 11).ch, 'C');
    EXPECT_EQ(screen.at(18, 15).ch, ' ');
}

TEST(YourTurn, PlayedCardsStandAt25Then29Then33) {
    SteppedGame t("A\rA\rA\r");
    userTurnAt(t, {1, 2, 4, 6}, 0);
    drawFan(t);
    const auto& screen = t.screen();
    const struct {
        int column;
        const char* corner;
    } played[] = {{25, "AH"}, {29, "6S"}, {33, "4D"}};
    for (const auto& p : played) {
        SCOPED_TRACE(p.corner);
        t.game.record.turn = Player::User;
        t.game.userTurn();
        EXPECT_EQ(screen.at(9, p.column).ch, 0xda);
        EXPECT_EQ(screen.text(10, p.column + 1, 2), p.corner);
    }
    // Each played card still shows its corner beside the next.
    EXPECT_EQ(screen.text(10, 26, 2), "AH");
    EXPECT_EQ(screen.text(10, 30, 2), "6S");
    // One card left in the fan, with the rest of the fan wiped.
    ASSERT_EQ(t.game.record.unplayed[Player::User].size(), 1);
    EXPECT_EQ(screen.text(10, 2, 2), "2C");
    for (int row = 9; row <= 17; ++row) EXPECT_EQ(screen.text(row, 12, 4), "    ") << row;
}

}  // namespace
}  // namespace crib
