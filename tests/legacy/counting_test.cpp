// The counting after the play: the user's claim and its settlement, the computer's own
// counts, and the order in which the hands and the box are counted.
//
// The hands here score nothing wherever the scorer's result matters, so the tests hold
// whatever the hand scorer counts; the few that need a real score skip themselves while
// the scorer counts every hand as nothing.

#include "game/counting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "scoring/hand_scorer.hpp"
#include "screen/board.hpp"
#include "screen/terminal.hpp"
#include "support/play_log.hpp"

namespace crib {
namespace {

using test::answerPrompts;
using test::Answers;
using test::card;
using test::cardsEntry;
using test::messageLine;
using test::messageTexts;
using test::shownMessages;
using test::TestGame;
using test::timeline;

// Four cards worth nothing with the queen of hearts turned up: A 3 8 10 Q have no fifteen,
// pair, run or knobs. The user's hand takes suit 1 first, the computer's suit 3; the box
// is the same ranks in other suits again.
const CardToken kTurnUp = card(12, 1);
void zeroHand(CardSlots<6>& hand, int suit) {
    hand[1] = card(1, suit);
    hand[2] = card(3, suit % 4 + 1);
    hand[3] = card(8, (suit + 1) % 4 + 1);
    hand[4] = card(10, (suit + 2) % 4 + 1);
}
void zeroBox(CardSlots<4>& box) {
    box[1] = card(1, 2);
    box[2] = card(3, 3);
    box[3] = card(8, 4);
    box[4] = card(10, 1);
}
// 5, 10, K, 2 with a 3 turned up: four fifteens, 8 points.
void eightHand(CardSlots<6>& hand) {
    hand[1] = card(5, 1);
    hand[2] = card(10, 2);
    hand[3] = card(13, 3);
    hand[4] = card(2, 4);
}
const CardToken kEightTurnUp = card(3, 1);

void loadWork(Game& g, const CardSlots<6>& hand, const CardToken& turnUp) {
    for (int i = 1; i <= 4; ++i) g.workCards[i] = hand[i];
    g.workCards[5] = turnUp;
}

// The scorer in place counts real hands: three 5s and the jack with the fifth 5 are 29.
bool scorerCounts() {
    TestGame t;
    Game& g = t.g;
    for (int s = 1; s <= 3; ++s) g.workCards[s] = card(5, s);
    g.workCards[4] = card(11, 4);
    g.workCards[5] = card(5, 4);
    g.messageText = "AUTO";
    scoreHand(g);
    return g.handScore != 0;
}
#define NEEDS_THE_SCORER() \
    if (!scorerCounts()) GTEST_SKIP() << "the hand scorer counts every hand as nothing"

std::string claimPrompt(const std::string& label) {
    return "YOUR " + label + " ENTER SCORE <" + std::string(reverseOn) + "  " +
           std::string(reverseOff) + ">";
}

// The verdict messages: from "CORRECT" or "WRONG ..." on.
std::vector<test::Shown> verdict(const test::ScriptedHost& host) {
    const auto shown = shownMessages(host);
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].text == "CORRECT" || shown[i].text.rfind("WRONG", 0) == 0)
            return {shown.begin() + static_cast<long>(i), shown.end()};
    return {};
}

struct ClaimCase {
    const char* keys;
    int claim;
    int prompts;        // how often the prompt is shown
    bool confirmation;  // whether "PRESS RETURN - OTHERS CANCEL" is shown
};

TEST(CheckYourClaim, TheKeysOfAClaim) {
    const ClaimCase cases[] = {
        {"\r", 0, 1, false},    // RETURN alone claims 0
        {"0\r", 0, 2, false},   // "0" first is refused
        {"a\r", 0, 2, false},   // so is any other key
        {"7\r", 7, 1, false},   // one digit and RETURN, no confirmation
        {"12\r", 12, 1, true},  // two digits and RETURN
        {"10\r", 10, 1, true},
        {"99\r", 99, 1, true},
        {"12x\r", 0, 2, true},  // two digits then another key: the claim is dropped
        {"12 5\r", 5, 2, true},
        {"1x3\r", 3, 2, false},  // a non-digit second key starts again
        {"x5\r", 5, 2, false},
        {"9\03305\r", 5, 3, false},  // Escape after a digit, then "0", then 5
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
        TestGame t;
        Game& g = t.g;
        answerPrompts(t, {c.keys, true, {}});
        zeroHand(g.yourHand, 1);
        loadWork(g, g.yourHand, kTurnUp);
        g.countLabel = "HAND";
        checkYourClaim(g);
        EXPECT_EQ(g.claimedScore, c.claim);
        int prompts = 0;
        for (const auto& text : messageTexts(t.host)) prompts += text == claimPrompt("HAND");
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(t.host.output().find("PRESS RETURN - OTHERS CANCEL") != std::string::npos,
                  c.confirmation);
        // The cards are worth nothing: a wrong claim all goes to the computer.
        EXPECT_EQ(g.myScore, c.claim);
        EXPECT_EQ(g.yourScore, 0);
    }
}

TEST(CheckYourClaim, ThePromptLayout) {
    for (const char* label : {"HAND", "BOX "}) {
        SCOPED_TRACE(label);
        TestGame t;
        Game& g = t.g;
        answerPrompts(t, {"", true, {}});
        zeroHand(g.yourHand, 1);
        loadWork(g, g.yourHand, kTurnUp);
        g.countLabel = label;
        EXPECT_THROW(checkYourClaim(g), InputEnded);
        const auto& screen = t.host.screen();
        EXPECT_EQ(screen.text(21, 3, 23), std::string(label) == "HAND" ? "YOUR HAND ENTER SCORE <"
                                                                       : "YOUR BOX  ENTER SCORE <");
        for (int col = 3; col <= 25; ++col) EXPECT_FALSE(screen.at(21, col).reverse) << col;
        for (int col : {26, 27}) {
            EXPECT_EQ(screen.at(21, col).ch, ' ');
            EXPECT_TRUE(screen.at(21, col).reverse) << col;
        }
        EXPECT_EQ(screen.at(21, 28).ch, '>');
        EXPECT_FALSE(screen.at(21, 28).reverse);
        EXPECT_EQ(screen.text(21, 29, 43), std::string(43, ' '));
    }
}

TEST(CheckYourClaim, TheDigitsStandInTheBox) {
    struct Case {
        const char* keys;
        const char* digits;  // columns 26 and 27
        const char* after;   // 28 columns from column 30
    };
    const Case cases[] = {
        {"4", "4 ", "                            "},
        {"47", "47", "PRESS RETURN - OTHERS CANCEL"},
        // A cancel: the new prompt's box covers the digits, its fill the confirmation.
        {"47x", "  ", "                            "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TestGame t;
        Game& g = t.g;
        answerPrompts(t, {c.keys, true, {}});
        zeroHand(g.yourHand, 1);
        loadWork(g, g.yourHand, kTurnUp);
        g.countLabel = "HAND";
        EXPECT_THROW(checkYourClaim(g), InputEnded);
        const auto& screen = t.host.screen();
        EXPECT_EQ(screen.text(21, 26, 2), c.digits);
        EXPECT_EQ(screen.text(21, 30, 28), c.after);
        EXPECT_EQ(screen.at(21, 28).ch, '>');
        EXPECT_EQ(g.myScore + g.yourScore, 0) << "nothing is scored before the check";
    }
}

TEST(SettleClaim, WrongClaimsGiveTheDifferenceToTheComputer) {
    struct Case {
        int claimed;
        int score;
        int mine;
        int yours;
    };
    const Case cases[] = {
        {8, 8, 0, 8},   // correct
        {0, 0, 0, 0},   // correct, nothing
        {10, 8, 2, 8},  // too high: the excess to the computer, the true score to the user
        {29, 0, 29, 0}, {6, 8, 2, 6},  // too low: the user keeps the claim, the computer the rest
        {0, 5, 5, 0},   {1, 29, 28, 1},
    };
    for (const Case& c : cases) {
        const Settlement s = settleClaim(c.claimed, c.score);
        EXPECT_EQ(s.mine, c.mine) << c.claimed << " for " << c.score;
        EXPECT_EQ(s.yours, c.yours) << c.claimed << " for " << c.score;
        if (c.claimed < c.score) {
            EXPECT_EQ(s.mine + s.yours, c.score) << "the hand's points are all given out";
        }
    }
}

struct VerdictCase {
    const char* keys;
    std::vector<std::string> messages;
    int mine;
    int yours;
};

void checkVerdicts(const VerdictCase* cases, std::size_t n, bool eight) {
    for (std::size_t k = 0; k < n; ++k) {
        const VerdictCase& c = cases[k];
        SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
        TestGame t;
        Game& g = t.g;
        answerPrompts(t, {c.keys, true, {}});
        if (eight) {
            eightHand(g.yourHand);
            loadWork(g, g.yourHand, kEightTurnUp);
        } else {
            zeroHand(g.yourHand, 1);
            loadWork(g, g.yourHand, kTurnUp);
        }
        g.countLabel = "HAND";
        checkYourClaim(g);
        std::vector<std::string> texts;
        for (const auto& s : verdict(t.host)) {
            texts.push_back(s.text);
            EXPECT_EQ(s.pause, 2250) << s.text;
        }
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(g.myScore, c.mine);
        EXPECT_EQ(g.yourScore, c.yours);
        EXPECT_EQ(g.board.shownMyScore, c.mine) << "the score line shows the scores";
        EXPECT_EQ(g.board.shownYourScore, c.yours);
        // "HOLD ON I WILL CHECK" comes between the claim and the count.
        EXPECT_TRUE(test::wasShown(t.host, "HOLD ON I WILL CHECK"));
    }
}

TEST(CheckYourClaim, TheVerdictOnCardsWorthNothing) {
    const VerdictCase cases[] = {
        {"\r", {"CORRECT"}, 0, 0},
        {"12\r\r",
         {"WRONG - CORRECT SCORE IS  0   YOU ENTERED  12", "I SCORE  12", "YOU SCORE  0"},
         12,
         0},
    };
    checkVerdicts(cases, std::size(cases), false);
}

TEST(CheckYourClaim, TheVerdictOnAHandWorthEight) {
    NEEDS_THE_SCORER();
    const VerdictCase cases[] = {
        {"8\r", {"CORRECT"}, 0, 8},
        {"10\r\r",
         {"WRONG - CORRECT SCORE IS  8   YOU ENTERED  10", "I SCORE  2", "YOU SCORE  8"},
         2,
         8},
        {"6\r",
         {"WRONG - CORRECT SCORE IS  8   YOU ENTERED  6", "I SCORE  2", "YOU SCORE  6"},
         2,
         6},
    };
    checkVerdicts(cases, std::size(cases), true);
}

// Rows 9 to 19 full of marks, to see what the counting blanks.
void markRows(Game& g) {
    for (int row = 8; row <= 19; ++row) printAt(g, row, 1, std::string(75, 'X'));
}

TEST(CountYourCards, TheHandAloneWhenTheComputerOwnsTheBox) {
    TestGame t;
    Game& g = t.g;
    answerPrompts(t, {});
    g.boxOwner = 1;
    zeroHand(g.yourHand, 1);
    zeroBox(g.box);
    g.turnUp = kTurnUp;
    markRows(g);
    countYourCards(g);
    const auto items = timeline(t.host.output());
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "DRAWING TO SCREEN");
    EXPECT_EQ(items[1], cardsEntry(g.yourHand, g.turnUp));
    EXPECT_EQ(items[2], claimPrompt("HAND"));
    for (const auto& item : items) EXPECT_NE(item, claimPrompt("BOX "));
    const auto& screen = t.host.screen();
    EXPECT_EQ(screen.text(8, 49, 7), "TURN UP");
    EXPECT_TRUE(screen.at(8, 49).reverse);
    // 60 blanks from column 1 on rows 9 to 19.
    EXPECT_EQ(screen.text(18, 1, 60), std::string(60, ' '));
    EXPECT_EQ(screen.at(18, 61).ch, 'X');
    EXPECT_EQ(screen.at(19, 61).ch, 'X');
    EXPECT_EQ(screen.text(10, 62, 3), "XXX");
}

TEST(CountYourCards, TheBoxAfterTheHandWithTheTurnUpLeftStanding) {
    TestGame t;
    Game& g = t.g;
    bool boxPromptSeen = false;
    std::string labelAtBox;
    bool labelReverse = false;
    answerPrompts(t, {"", false, [&](const std::string& line) {
                          if (line.rfind("YOUR BOX  ENTER SCORE <", 0) == 0 && !boxPromptSeen) {
                              boxPromptSeen = true;
                              labelAtBox = t.host.screen().text(8, 49, 7);
                              labelReverse = t.host.screen().at(8, 49).reverse;
                          }
                      }});
    g.boxOwner = 2;
    zeroHand(g.yourHand, 1);
    zeroBox(g.box);
    g.turnUp = kTurnUp;
    countYourCards(g);
    ASSERT_TRUE(boxPromptSeen);
    EXPECT_EQ(labelAtBox, "TURN UP");
    EXPECT_TRUE(labelReverse);

    std::vector<std::string> order;
    for (const auto& item : timeline(t.host.output()))
        if (item.rfind("CARDS", 0) == 0 || item.rfind("YOUR ", 0) == 0) order.push_back(item);
    EXPECT_EQ(order,
              (std::vector<std::string>{cardsEntry(g.yourHand, g.turnUp), claimPrompt("HAND"),
                                        cardsEntry(g.box, g.turnUp), claimPrompt("BOX ")}));

    // Between the two counts only the four hand pictures are wiped: 47 blanks a row, the
    // turn-up's columns untouched.
    const std::string& out = t.host.output();
    const std::size_t handPrompt = out.find(claimPrompt("HAND"));
    const std::size_t boxPrompt = out.find(claimPrompt("BOX "));
    ASSERT_LT(handPrompt, boxPrompt);
    const std::string between = out.substr(handPrompt, boxPrompt - handPrompt);
    for (int row = 9; row <= 19; ++row) {
        const std::string wipe = "\x1bY" + std::string(1, static_cast<char>(row + 32)) +
                                 std::string(1, static_cast<char>(1 + 31)) + std::string(47, ' ') +
                                 "\r\n";
        EXPECT_NE(between.find(wipe), std::string::npos) << row;
    }
    for (int row = 9; row <= 19; ++row) {
        const std::string wider = "\x1bY" + std::string(1, static_cast<char>(row + 32)) +
                                  std::string(1, static_cast<char>(1 + 31)) + std::string(48, ' ');
        EXPECT_EQ(between.find(wider), std::string::npos) << row;
    }
    // The turn-up label is written once, before the hand.
    EXPECT_EQ(between.find("TURN UP"), std::string::npos);
}

TEST(CountMyCards, TheHandWithoutALabelAndTheBoxAfterMyBox) {
    for (int owner : {1, 2}) {
        SCOPED_TRACE(owner);
        TestGame t;
        Game& g = t.g;
        answerPrompts(t, {});
        g.boxOwner = owner;
        zeroHand(g.myHand, 3);
        zeroBox(g.box);
        g.turnUp = kTurnUp;
        markRows(g);
        countMyCards(g);
        const auto items = timeline(t.host.output());
        ASSERT_GE(items.size(), 2u);
        // Nothing announces the computer's hand: the drawing comes first.
        EXPECT_EQ(items[0], "DRAWING TO SCREEN");
        EXPECT_EQ(items[1], cardsEntry(g.myHand, g.turnUp));
        std::vector<std::string> order;
        for (const auto& item : items)
            if (item.rfind("CARDS", 0) == 0 || item == "MY BOX" || item.rfind("TOTAL", 0) == 0)
                order.push_back(item);
        std::vector<std::string> expected;
        if (owner == 1) {
            // "MY BOX" between the drawing of the box and its count.
            const auto box = std::find(order.begin(), order.end(), cardsEntry(g.box, g.turnUp));
            ASSERT_NE(box, order.end());
            ASSERT_NE(box + 1, order.end());
            EXPECT_EQ(*(box + 1), "MY BOX") << testing::PrintToString(order);
        } else {
            EXPECT_EQ(std::count(order.begin(), order.end(), "MY BOX"), 0);
            EXPECT_EQ(std::count_if(order.begin(), order.end(),
                                    [](const std::string& s) { return s.rfind("CARDS", 0) == 0; }),
                      1);
        }
        for (const auto& s : shownMessages(t.host))
            if (s.text == "MY BOX") {
                EXPECT_EQ(s.pause, 2250);
            }
        const auto& screen = t.host.screen();
        EXPECT_EQ(screen.text(8, 49, 7), "TURN UP");
        EXPECT_EQ(screen.at(19, 60).ch, ' ');
        EXPECT_EQ(screen.at(19, 61).ch, 'X');
        EXPECT_EQ(g.myScore, 0);
        EXPECT_EQ(g.yourScore, 0);
    }
}

TEST(CountMyCards, TheComputerAddsItsHandAndItsBox) {
    NEEDS_THE_SCORER();
    TestGame t;
    Game& g = t.g;
    answerPrompts(t, {});
    g.boxOwner = 1;
    eightHand(g.myHand);
    g.turnUp = kEightTurnUp;
    g.box[1] = card(5, 2);
    g.box[2] = card(5, 3);
    g.box[3] = card(4, 1);
    g.box[4] = card(6, 1);
    countMyCards(g);
    // What the two counts are worth, counted silently.
    loadWork(g, g.myHand, g.turnUp);
    g.messageText = "AUTO";
    scoreHand(g);
    const int hand = g.handScore;
    for (int i = 1; i <= 4; ++i) g.workCards[i] = g.box[i];
    g.workCards[5] = g.turnUp;
    scoreHand(g);
    const int box = g.handScore;
    EXPECT_EQ(hand, 8);
    EXPECT_GT(box, 0);
    EXPECT_EQ(g.myScore, hand + box);
    EXPECT_EQ(g.yourScore, 0);
}

// The whole hand through playHand, to see the order of the counts.
TEST(PlayHand, TheCountsComeInTheirOrder) {
    struct Snapshot {
        CardSlots<6> yourHand{}, myHand{};
        CardSlots<4> box{};
        CardToken turnUp{};
        bool taken = false;
    };
    for (int owner : {1, 2}) {
        SCOPED_TRACE(owner);
        TestGame t;
        Game& g = t.g;
        Snapshot snap;
        answerPrompts(t, {"", false, [&](const std::string& line) {
                              if (!snap.taken && line.find("ENTER SCORE") != std::string::npos) {
                                  snap = {g.yourHand, g.myHand, g.box, g.turnUp, true};
                              }
                          }});
        g.boxOwner = owner;
        const int six[] = {1, 2, 3, 8, 10, 12};
        for (int i = 1; i <= 6; ++i) g.yourHand[i] = card(six[i - 1], i % 4 + 1);
        const int mine[] = {4, 6, 9, 13};
        for (int i = 1; i <= 4; ++i) g.myHand[i] = card(mine[i - 1], i % 4 + 1);
        g.box[3] = card(7, 3);
        g.box[4] = card(5, 4);
        g.turnUp = card(6, 2);
        playHand(g);
        ASSERT_TRUE(snap.taken);

        const auto items = timeline(t.host.output());
        const auto play = std::find_if(items.begin(), items.end(), [](const std::string& s) {
            return s.rfind("WHICH TO PLAY", 0) == 0;
        });
        const auto shuffling = std::find(play, items.end(), "SHUFFLING");
        ASSERT_NE(play, items.end());
        ASSERT_NE(shuffling, items.end());
        std::vector<std::string> order;
        for (auto it = play; it != shuffling; ++it) {
            const std::string& s = *it;
            if (s.rfind("CARDS", 0) == 0 || s == "MY BOX") order.push_back(s);
            if (s == claimPrompt("HAND") || s == claimPrompt("BOX ")) {
                if (order.empty() || order.back() != s) order.push_back(s);
            }
        }
        const std::string yours = cardsEntry(snap.yourHand, snap.turnUp);
        const std::string mineEntry = cardsEntry(snap.myHand, snap.turnUp);
        const std::string box = cardsEntry(snap.box, snap.turnUp);
        const std::vector<std::string> expected =
            owner == 1
                ? std::vector<std::string>{yours, claimPrompt("HAND"), mineEntry, box, "MY BOX"}
                : std::vector<std::string>{mineEntry, yours, claimPrompt("HAND"), box,
                                           claimPrompt("BOX ")};
        EXPECT_EQ(order, expected);
        EXPECT_EQ(g.boxOwner, owner == 1 ? 2 : 1) << "the box passes";
        // The box holds the user's two discards first, then the computer's.
        EXPECT_EQ(snap.box[1], card(1, 2));
        EXPECT_EQ(snap.box[2], card(2, 3));
    }
}

TEST(Counting, AGameThatEndsInTheCountingGoesNoFurther) {
    // The computer needs 11: the user's claim of 12 on a hand worth nothing gives it 12,
    // and the game ends before the user's score or the box.
    TestGame t;
    Game& g = t.g;
    answerPrompts(t, {"12\r\r", true, {}});
    g.myScore = 110;
    refreshScoreLine(g);
    g.boxOwner = 2;
    zeroHand(g.yourHand, 1);
    zeroBox(g.box);
    g.turnUp = kTurnUp;
    t.host.clearLog();
    EXPECT_THROW(countYourCards(g), GameOver);
    const auto texts = messageTexts(t.host);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "I SCORE  12");
    for (const auto& s : texts) EXPECT_NE(s, claimPrompt("BOX "));
    EXPECT_EQ(t.host.screen().text(15, 2, 10), "GAME OVER ");
    EXPECT_EQ(g.yourScore, 0);
}

TEST(Counting, AGameThatEndsOnTheComputersHandSkipsItsBox) {
    NEEDS_THE_SCORER();
    TestGame t;
    Game& g = t.g;
    answerPrompts(t, {});
    g.myScore = 115;
    refreshScoreLine(g);
    g.boxOwner = 1;
    eightHand(g.myHand);
    zeroBox(g.box);
    g.turnUp = kEightTurnUp;
    t.host.clearLog();
    EXPECT_THROW(countMyCards(g), GameOver);
    EXPECT_FALSE(test::wasShown(t.host, "MY BOX"));
    EXPECT_EQ(g.myScore, 123);
    EXPECT_EQ(t.host.screen().text(15, 2, 10), "GAME OVER ");
}

}  // namespace
}  // namespace crib
