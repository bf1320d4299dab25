// The user's two discards to the box, the fan of the kept four, the cut and the turn-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/keys.hpp"
#include "host/screen_model.hpp"
#include "support/screen_reading.hpp"

namespace crib {
namespace {

using test::card;
using test::row;
using test::SteppedGame;
using Texts = std::vector<std::string>;

constexpr int kReturn = keys::kReturn;
constexpr int kSpace = keys::kSpace;

// The user's six in rank order, as the hand cycle draws them before the discards.
const CardRow<6> kSix = row<6>({"AH", "3C", "5D", "8S", "10H", "KC"});

std::string withBox(const std::string& prompt) {
    return prompt + std::string(reverseOn) + ' ' + std::string(reverseOff) + '>';
}
const std::string kFirstPrompt = withBox("ENTER FIRST  CARD TO DISCARD (A to F) <");
std::string secondPrompt(const char* range) {
    return withBox(std::string("ENTER SECOND CARD TO DISCARD ") + range + " <");
}
// The same prompts as the message line shows them.
const char* const kFirstShown = "ENTER FIRST  CARD TO DISCARD (A to F) < >";
const char* const kSend = "RETURN - WILL SEND YOUR CHOICES TO THE BOX - OTHERS CANCEL";

// The hand as dealt: the user's six drawn in a row, the computer's four kept and its two
// in the box, the turn-up fixed.
void dealt(SteppedGame& t, Player boxOwner = Player::Computer, const char* turnUp = "7D") {
    auto& r = t.game.record;
    r.hand[Player::User] = kSix;
    r.hand[Player::Computer] = row<6>({"6S", "9S", "JC", "QH"});
    r.box = row<4>({"2D", "4S"});
    r.turnUp = card(turnUp);
    r.boxOwner = boxOwner;
    t.game.screen().drawRow(kSix.cards());
    t.host.clearLog();
}

// Runs the discards and the cut on the keys; false when they ran out first.
bool discardAndCut(SteppedGame& t) {
    try {
        t.game.discardAndCut();
        return true;
    } catch (const InputEnded&) {
        return false;
    }
}

// The six pictures at columns 1, 13, ..., 61 as the hand cycle drew them.
VirtualTerminal six() {
    std::vector<std::pair<Card, int>> cards;
    for (int i = 0; i < 6; ++i) cards.emplace_back(kSix[i], 12 * i + 1);
    return test::picturesAt(cards);
}

bool cardBlanked(const VirtualTerminal& s, int position) {
    for (int r = 9; r <= 19; ++r)
        if (!test::blankCells(s, r, 12 * position - 11, 12 * position - 1)) return false;
    return true;
}

bool lettersShown(const VirtualTerminal& s) {
    for (int k = 0; k < 6; ++k) {
        const Cell& c = s.at(18, 6 + 12 * k);
        if (c.ch != 'A' + k || !c.reverse) return false;
        if (s.at(18, 7 + 12 * k).reverse) return false;
    }
    return true;
}

bool inputBoxAt42(const VirtualTerminal& s) {
    return s.at(21, 41).ch == '<' && !s.at(21, 41).reverse &&
           s.at(21, 42) == Cell{' ', true, false} && s.at(21, 43).ch == '>' &&
           !s.at(21, 43).reverse;
}

TEST(Discards, LettersInReverseUnderTheCardsAndTheFirstPrompt) {
    SteppedGame t;
    dealt(t);
    t.setPause(Pause::Short);
    EXPECT_FALSE(discardAndCut(t));
    const auto& s = t.screens.at(0);
    EXPECT_TRUE(lettersShown(s));
    EXPECT_EQ(s.text(18, 1, 75),
              "     A           B           C           D           E           F         ");
    EXPECT_TRUE(test::sameCards(s, six(), 1, 80));
    EXPECT_EQ(t.messageAt(0), kFirstShown);
    EXPECT_TRUE(inputBoxAt42(s));
    EXPECT_EQ(t.messages(), Texts{kFirstPrompt});
    EXPECT_EQ(test::pauseAfter(t.host, kFirstPrompt), 1250);
}

TEST(Discards, EachLetterSmallOrCapitalIsEchoedAsTheCapital) {
    for (int k = 0; k < 6; ++k) {
        for (int key : {'A' + k, 'a' + k}) {
            SCOPED_TRACE(static_cast<char>(key));
            SteppedGame t(std::vector<int>{key, kReturn});
            dealt(t);
            EXPECT_FALSE(discardAndCut(t));
            const auto& echo = t.screens.at(1);
            EXPECT_EQ(echo.at(21, 42), (Cell{static_cast<unsigned char>('A' + k), false, false}));
            EXPECT_EQ(echo.text(21, 45, 16), "RETURN TO ACCEPT");
            EXPECT_FALSE(cardBlanked(echo, k + 1));
            // RETURN takes it: the card and its letter go, the second prompt follows.
            const auto& next = t.screens.at(2);
            EXPECT_TRUE(cardBlanked(next, k + 1));
            for (int other = 1; other <= 6; ++other)
                if (other != k + 1) {
                    EXPECT_FALSE(cardBlanked(next, other)) << other;
                }
            EXPECT_TRUE(t.messageAt(2).starts_with("ENTER SECOND CARD TO DISCARD"));
        }
    }
}

TEST(Discards, AWrongKeyAtTheFirstPromptShowsItAgain) {
    // The space bar is only a wrong key here; it cancels nothing.
    SteppedGame t(std::vector<int>{'G', kSpace, '1', kReturn, kOtherKey, 'z', 0, 200, 'B'});
    dealt(t);
    EXPECT_FALSE(discardAndCut(t));
    for (std::size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(t.messageAt(i), kFirstShown) << i;
        EXPECT_TRUE(inputBoxAt42(t.screens[i])) << i;
    }
    EXPECT_EQ(t.messages(), Texts(9, kFirstPrompt));
    EXPECT_EQ(t.screens.at(9).at(21, 42).ch, 'B');
}

TEST(Discards, AnyKeyButReturnAfterTheFirstLetterBringsBackTheFirstPrompt) {
    SteppedGame t("ABB\r");
    dealt(t);
    EXPECT_FALSE(discardAndCut(t));
    // "B" instead of RETURN: the first prompt again, the echo and "RETURN TO ACCEPT" gone.
    EXPECT_EQ(t.messageAt(2), kFirstShown);
    EXPECT_TRUE(inputBoxAt42(t.screens[2]));
    EXPECT_TRUE(test::blankCells(t.screens[2], 21, 45, 60));
    // It was not taken as a choice: "B" typed again is echoed, and then taken.
    EXPECT_EQ(t.screens.at(3).at(21, 42).ch, 'B');
    EXPECT_EQ(t.messageAt(4), "ENTER SECOND CARD TO DISCARD (A to F) < >");
    EXPECT_TRUE(cardBlanked(t.screens[4], 2));
    EXPECT_TRUE(test::sameCards(t.screens[4], six(), 1, 11));
}

TEST(Discards, TheSecondPromptNamesTheRangeAndRefusesTheFirstLetter) {
    struct Case {
        char first;
        const char* range;
    };
    const Case cases[] = {{'A', "(B to F)"}, {'B', "(A to F)"}, {'C', "(A to F)"},
                          {'D', "(A to F)"}, {'E', "(A to F)"}, {'F', "(A to E)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const int other = c.first == 'A' ? 'f' : 'a';
        SteppedGame t(std::vector<int>{c.first, kReturn, c.first, c.first + 32, 'G', kOtherKey,
                                       kReturn, other});
        dealt(t);
        EXPECT_FALSE(discardAndCut(t));
        const std::string shown = std::string("ENTER SECOND CARD TO DISCARD ") + c.range + " < >";
        // The prompt, then the same prompt after each refused key, with no other message.
        for (std::size_t i = 2; i <= 7; ++i) {
            EXPECT_EQ(t.messageAt(i), shown) << i;
            EXPECT_TRUE(inputBoxAt42(t.screens[i])) << i;
        }
        const auto messages = t.messages();
        ASSERT_EQ(messages.size(), 7u);
        EXPECT_EQ(Texts(messages.begin() + 1, messages.end()), Texts(6, secondPrompt(c.range)));
        EXPECT_EQ(t.screens.at(8).at(21, 42).ch, other - 32);
        EXPECT_EQ(t.screens.at(8).text(21, 45, 16), "RETURN TO ACCEPT");
    }
}

TEST(Discards, AnyKeyButReturnAfterTheSecondLetterBringsBackTheSecondPrompt) {
    SteppedGame t("A\rBxC\r");
    dealt(t);
    EXPECT_FALSE(discardAndCut(t));
    EXPECT_EQ(t.messageAt(4), "ENTER SECOND CARD TO DISCARD (B to F) < >");
    EXPECT_TRUE(cardBlanked(t.screens[4], 1));  // the first choice stands
    EXPECT_FALSE(cardBlanked(t.screens[4], 2));
    EXPECT_EQ(t.screens.at(5).at(21, 42).ch, 'C');
    EXPECT_EQ(t.messageAt(6), kSend);
    EXPECT_TRUE(cardBlanked(t.screens[6], 1));
    EXPECT_TRUE(cardBlanked(t.screens[6], 3));
}

TEST(Discards, TheSpaceBarAtTheSecondPromptStartsAgainFromTheSix) {
    SteppedGame t("C\r ");
    dealt(t);
    EXPECT_FALSE(discardAndCut(t));
    const auto& again = t.screens.at(3);
    EXPECT_TRUE(test::sameCards(again, six(), 1, 80));
    EXPECT_TRUE(lettersShown(again));
    EXPECT_EQ(t.messageAt(3), kFirstShown);
    EXPECT_EQ(t.messages(),
              (Texts{kFirstPrompt, secondPrompt("(A to F)"), "DRAWING TO SCREEN", kFirstPrompt}));
    EXPECT_EQ(t.game.record.box.size(), 2) << "only the computer's two are in the box";
    EXPECT_EQ(t.game.record.hand[Player::User].size(), 6);
}

TEST(Discards, AnyKeyButReturnAtTheSendRestoresTheSixAndStoresNothing) {
    for (int key : {int{'x'}, kSpace, int{'A'}, kOtherKey}) {
        SCOPED_TRACE(key);
        SteppedGame t(std::vector<int>{'A', kReturn, 'B', kReturn, key, 'E', kReturn, 'B', kReturn,
                                       kReturn, kSpace});
        dealt(t);
        EXPECT_TRUE(discardAndCut(t));
        EXPECT_EQ(t.messageAt(4), kSend);
        EXPECT_TRUE(cardBlanked(t.screens[4], 1) && cardBlanked(t.screens[4], 2));
        const auto& again = t.screens.at(5);
        EXPECT_TRUE(test::sameCards(again, six(), 1, 80));
        EXPECT_TRUE(lettersShown(again));
        EXPECT_EQ(t.messageAt(5), kFirstShown);
        const auto messages = t.messages();
        ASSERT_GE(messages.size(), 5u);
        EXPECT_EQ(Texts(messages.begin() + 2, messages.begin() + 5),
                  (Texts{kSend, "DRAWING TO SCREEN", kFirstPrompt}));
        // Only the choice that was sent reached the box.
        const auto& box = t.game.record.box;
        ASSERT_EQ(box.size(), 4);
        EXPECT_EQ(box[0], card("10H"));
        EXPECT_EQ(box[1], card("3C"));
    }
}

TEST(Discards, TheChoicesGoToTheBoxInTheOrderChosenAndTheKeptFourAreFanned) {
    SteppedGame t("E\rB\r\r ");
    dealt(t);
    ASSERT_TRUE(discardAndCut(t));
    EXPECT_TRUE(t.allKeysUsed());
    const auto& r = t.game.record;
    const CardRow<4> box = row<4>({"10H", "3C", "2D", "4S"});
    EXPECT_TRUE(std::equal(r.box.begin(), r.box.end(), box.begin(), box.end()));
    const CardRow<6> kept = row<6>({"AH", "5D", "8S", "KC"});
    EXPECT_TRUE(std::equal(r.hand[Player::User].begin(), r.hand[Player::User].end(), kept.begin(),
                           kept.end()));

    // On return: the four fanned from column 1, and nothing else in the card rows.
    const auto& s = t.screen();
    std::vector<std::pair<Card, int>> fan;
    for (int i = 0; i < 4; ++i) fan.emplace_back(kept[i], 4 * i + 1);
    EXPECT_TRUE(test::sameCards(s, test::picturesAt(fan), 1, 23));
    for (int r = 9; r <= 17; ++r) EXPECT_TRUE(test::blankCells(s, r, 24, 75)) << r;
    EXPECT_TRUE(test::blankCells(s, 18, 1, 75));
    for (int r = 8; r <= 19; ++r) EXPECT_TRUE(test::blankCells(s, r, 54, 65)) << r;
}

TEST(Discards, TheComputerCutsItsOwnBoxWithoutAKey) {
    SteppedGame t("E\rB\r\r ");
    dealt(t, Player::Computer, "QS");
    t.setPause(Pause::Short);
    ASSERT_TRUE(discardAndCut(t));
    EXPECT_TRUE(t.allKeysUsed());
    const auto messages = t.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(Texts(messages.end() - 2, messages.end()),
              (Texts{"CUTTING FOR TURN UP", "PRESS SPACE BAR TO CONTINUE"}));
    EXPECT_EQ(test::pauseAfter(t.host, "CUTTING FOR TURN UP"), 2250);
    EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CONTINUE"), 2250);
    // At the continue key: the label in reverse and the turn-up picture at column 55.
    const auto& s = t.screens.at(5);
    EXPECT_EQ(s.text(8, 55, 7), "TURN UP");
    for (int col = 55; col <= 61; ++col) EXPECT_TRUE(s.at(8, col).reverse) << col;
    EXPECT_FALSE(s.at(8, 62).reverse);
    EXPECT_TRUE(test::sameCards(s, test::picturesAt({{card("QS"), 55}}), 55, 65));
    EXPECT_EQ(t.game.record.score[Player::Computer], 0);
    EXPECT_EQ(t.game.record.score[Player::User], 0);
}

TEST(Discards, TheUserCutsTheirBoxWithTheSpaceBar) {
    SteppedGame t(std::vector<int>{'E', kReturn, 'B', kReturn, kReturn, 'x', kOtherKey, kReturn,
                                   kSpace, 'q', kReturn, kSpace});
    dealt(t, Player::User, "6H");
    t.setPause(Pause::Short);
    ASSERT_TRUE(discardAndCut(t));
    EXPECT_TRUE(t.allKeysUsed());
    // Keys other than the space bar are read and ignored, and the prompt is not shown again.
    for (std::size_t i = 5; i <= 8; ++i) {
        EXPECT_EQ(t.messageAt(i), "PRESS SPACE BAR TO CUT FOR TURN UP") << i;
        EXPECT_TRUE(test::blankCells(t.screens[i], 8, 55, 61)) << i;
    }
    for (std::size_t i = 9; i <= 11; ++i) {
        EXPECT_EQ(t.messageAt(i), "PRESS SPACE BAR TO CONTINUE") << i;
        EXPECT_EQ(t.screens[i].text(8, 55, 7), "TURN UP") << i;
        EXPECT_TRUE(test::sameCards(t.screens[i], test::picturesAt({{card("6H"), 55}}), 55, 65));
    }
    const auto messages = t.messages();
    EXPECT_EQ(test::countOf(messages, "PRESS SPACE BAR TO CUT FOR TURN UP"), 1);
    EXPECT_EQ(test::countOf(messages, "PRESS SPACE BAR TO CONTINUE"), 1);
    EXPECT_EQ(test::countOf(messages, "CUTTING FOR TURN UP"), 0);
    // Both pause as the last message that named a pause, which the discards did not change.
    EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CUT FOR TURN UP"), 1250);
    EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CONTINUE"), 1250);
    EXPECT_EQ(t.game.record.turnUp, card("6H"));
    for (int r = 8; r <= 19; ++r) EXPECT_TRUE(test::blankCells(t.screen(), r, 54, 65)) << r;
}

TEST(Discards, AJackTurnedUpScoresTwoForThePlayerWithoutTheBox) {
    struct Case {
        Player boxOwner;
        const char* turnUp;
        int mine, yours;
    };
    const Case cases[] = {
        {Player::Computer, "JD", 0, 2}, {Player::User, "JD", 2, 0},
        {Player::Computer, "JH", 0, 2}, {Player::User, "JS", 2, 0},
        {Player::Computer, "QD", 0, 0}, {Player::User, "10S", 0, 0},
        {Player::Computer, "AC", 0, 0}, {Player::User, "KH", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.boxOwner == Player::Computer ? "my box, " : "your box, ") +
                     c.turnUp);
        SteppedGame t(c.boxOwner == Player::User ? "E\rB\r\r  " : "E\rB\r\r ");
        dealt(t, c.boxOwner, c.turnUp);
        t.setScores(5, 7);
        t.setPause(Pause::Short);
        ASSERT_TRUE(discardAndCut(t));
        const auto& r = t.game.record;
        EXPECT_EQ(r.score[Player::Computer], 5 + c.mine);
        EXPECT_EQ(r.score[Player::User], 7 + c.yours);
        EXPECT_EQ(r.pointsFor[other(c.boxOwner)][static_cast<int>(Points::Jack)], c.mine + c.yours);
        // The score line and the pegs show the points by the time of the continue prompt,
        // and no message announced them.
        const auto& s = t.screens.back();
        EXPECT_EQ(s.text(0, 10, 4), c.mine ? "   7" : "   5");
        EXPECT_EQ(s.text(0, 25, 4), c.yours ? "   9" : "   7");
        EXPECT_EQ(t.game.screen().frontHole(Player::Computer), 5 + c.mine);
        EXPECT_EQ(t.game.screen().frontHole(Player::User), 7 + c.yours);
        // The peg steps leave the pause alone: the continue prompt pauses as the cut left
        // it, 900 after the computer's cut and 500 after the user's.
        EXPECT_EQ(test::pauseAfter(t.host, "PRESS SPACE BAR TO CONTINUE"),
                  c.boxOwner == Player::Computer ? 2250 : 1250);
        const auto messages = t.messages();
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages.back(), "PRESS SPACE BAR TO CONTINUE");
        EXPECT_EQ(messages[messages.size() - 2], c.boxOwner == Player::Computer
                                                     ? "CUTTING FOR TURN UP"
                                                     : "PRESS SPACE BAR TO CUT FOR TURN UP");
    }
}

// A jack turned up: 2 for the owner of the box (his heels) under the standard rules, for the
// other player under the house rules; the cut is the other player's under the standard rules,
// the owner's under the house rules.
TEST(StandardDiscards, HisHeelsAndTheCutWhoeverOwnsTheBox) {
    struct Case {
        RuleSet rules;
        Player owner;
        Player scores;
        bool userCuts;
    };
    const Case cases[] = {
        {RuleSet::House, Player::Computer, Player::User, false},
        {RuleSet::House, Player::User, Player::Computer, true},
        {RuleSet::Standard, Player::Computer, Player::Computer, true},
        {RuleSet::Standard, Player::User, Player::User, false},
    };
    for (const Case& k : cases) {
        test::ScriptedHost host("A\rB\r\r  ");
        Game game(host, {.rules = k.rules});
        GameRecord& r = game.record;
        r.boxOwner = k.owner;
        r.hand[Player::User] = CardRow<6>(std::array<Card, 6>{
            makeCard(2, Suit::Clubs), makeCard(3, Suit::Hearts), makeCard(5, Suit::Spades),
            makeCard(9, Suit::Diamonds), makeCard(12, Suit::Hearts), makeCard(13, Suit::Clubs)});
        r.box =
            CardRow<4>(std::array<Card, 2>{makeCard(1, Suit::Spades), makeCard(4, Suit::Spades)});
        r.turnUp = makeCard(11, Suit::Diamonds);
        game.discardAndCut();
        EXPECT_EQ(r.score[k.scores], 2);
        EXPECT_EQ(r.score[other(k.scores)], 0);
        const auto shown = test::messageTexts(host);
        const bool promptShown = std::find(shown.begin(), shown.end(),
                                           "PRESS SPACE BAR TO CUT FOR TURN UP") != shown.end();
        const bool computerCut =
            std::find(shown.begin(), shown.end(), "CUTTING FOR TURN UP") != shown.end();
        EXPECT_EQ(promptShown, k.userCuts);
        EXPECT_EQ(computerCut, !k.userCuts);
    }
}

}  // namespace
}  // namespace crib
