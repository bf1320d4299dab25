// The counting after the play: the user's claim and its settlement, the computer's own
// counts, and the order in which the hands and the box are counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/screen_model.hpp"
#include "rules/claim.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using test::card;
using test::cardsEntry;
using test::row;
using test::Shown;
using test::SteppedGame;
using test::timeline;

// Four cards worth nothing with the queen of hearts turned up: A 3 8 10 Q have no fifteen,
// pair, run or knobs. The computer's hand and the box are the same ranks in other suits.
const Card kTurnUp = card("QH");
const CardRow<6> kYoursWorthNothing = row<6>({"AH", "3C", "8D", "10S"});
const CardRow<6> kMineWorthNothing = row<6>({"AD", "3S", "8H", "10C"});
const CardRow<4> kBoxWorthNothing = row<4>({"AC", "3D", "8S", "10H"});
// 5, 10, K, 2 with a 3 turned up: four fifteens, 8 points.
const CardRow<6> kWorthEight = row<6>({"5H", "10C", "KD", "2S"});
const Card kEightTurnUp = card("3H");

// The record after the play: the four cards each player kept, the box and the turn-up.
void afterThePlay(GameRecord& r, Player boxOwner, const CardRow<6>& yours, const CardRow<6>& mine,
                  const CardRow<4>& box, Card turnUp) {
    r.boxOwner = boxOwner;
    r.hand[Player::User] = yours;
    r.hand[Player::Computer] = mine;
    r.box = box;
    r.turnUp = turnUp;
}

void worthNothing(GameRecord& r, Player boxOwner) {
    afterThePlay(r, boxOwner, kYoursWorthNothing, kMineWorthNothing, kBoxWorthNothing, kTurnUp);
}

// A score figure as the score line shows it: right-aligned in four columns.
std::string figure(int score) {
    const std::string digits = std::to_string(score);
    return std::string(4 - digits.size(), ' ') + digits;
}

std::string claimPrompt(const std::string& label) {
    return "YOUR " + label + " ENTER SCORE <" + std::string(reverseOn) + "  " +
           std::string(reverseOff) + ">";
}

// The verdict messages: from "CORRECT" or "WRONG ..." on.
std::vector<Shown> verdict(const std::vector<Shown>& shown) {
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].text == "CORRECT" || shown[i].text.starts_with("WRONG"))
            return {shown.begin() + static_cast<long>(i), shown.end()};
    return {};
}

TEST(YourClaim, TheKeysOfAClaim) {
    struct Case {
        const char* keys;
        int claim;
        int prompts;        // how often the prompt is shown
        bool confirmation;  // whether "PRESS RETURN - OTHERS CANCEL" is shown
    };
    const Case cases[] = {
        {"\r", 0, 1, false},    // RETURN alone claims 0
        {"0\r", 0, 2, false},   // "0" first is refused
        {"a\r", 0, 2, false},   // so is any other key
        {"7\r", 7, 1, false},   // one digit and RETURN, no confirmation
        {"12\r", 12, 1, true},  // two digits and one RETURN
        {"10\r", 10, 1, true},
        {"99\r", 99, 1, true},
        {"12x\r", 0, 2, true},  // two digits then another key: the claim is dropped
        {"12 5\r", 5, 2, true},
        {"1x3\r", 3, 2, false},  // a non-digit second key starts again
        {"x5\r", 5, 2, false},
        {"9\03305\r", 5, 3, false},  // Escape after a digit, then "0", then 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
        // The claim, then the space bar at the total of the check.
        SteppedGame t(std::string(c.keys) + " ");
        worthNothing(t.game.record, Player::Computer);
        t.game.countUserCards();
        EXPECT_TRUE(t.allKeysUsed());
        EXPECT_EQ(test::countOf(t.messages(), claimPrompt("HAND")), c.prompts);
        EXPECT_EQ(t.host.output().find("PRESS RETURN - OTHERS CANCEL") != std::string::npos,
                  c.confirmation);
        // The cards are worth nothing: a wrong claim all goes to the computer.
        const auto& r = t.game.record;
        EXPECT_EQ(r.score[Player::Computer], c.claim);
        EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::Claim)], c.claim);
        EXPECT_EQ(r.score[Player::User], 0);
    }
}

TEST(YourClaim, ThePromptLayout) {
    struct Case {
        Player boxOwner;
        const char* keys;  // to reach the prompt
        const char* text;
    };
    const Case cases[] = {
        {Player::Computer, "", "YOUR HAND ENTER SCORE <"},
        {Player::User, "\r ", "YOUR BOX  ENTER SCORE <"},  // the hand claimed right first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SteppedGame t(c.keys);
        worthNothing(t.game.record, c.boxOwner);
        EXPECT_THROW(t.game.countUserCards(), InputEnded);
        const auto& screen = t.screen();
        EXPECT_EQ(screen.text(21, 3, 23), c.text);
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

TEST(YourClaim, TheDigitsStandInTheBox) {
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
        SteppedGame t(c.keys);
        worthNothing(t.game.record, Player::Computer);
        EXPECT_THROW(t.game.countUserCards(), InputEnded);
        const auto& screen = t.screen();
        EXPECT_EQ(screen.text(21, 26, 2), c.digits);
        EXPECT_EQ(screen.text(21, 30, 28), c.after);
        EXPECT_EQ(screen.at(21, 28).ch, '>');
        EXPECT_EQ(t.game.record.score[Player::Computer] + t.game.record.score[Player::User], 0)
            << "nothing is scored before the check";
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

TEST(YourClaim, TheVerdictAndTheScores) {
    struct Case {
        const char* keys;  // the claim and the space bar at the total
        bool eight;        // the hand worth 8, else the one worth nothing
        std::vector<std::string> messages;
        int mine;
        int yours;
    };
    const Case cases[] = {
        {"\r ", false, {"CORRECT"}, 0, 0},
        {"12\r ",
         false,
         {"WRONG - CORRECT SCORE IS  0   YOU ENTERED  12", "I SCORE  12", "YOU SCORE  0"},
         12,
         0},
        {"8\r ", true, {"CORRECT"}, 0, 8},
        {"10\r ",
         true,
         {"WRONG - CORRECT SCORE IS  8   YOU ENTERED  10", "I SCORE  2", "YOU SCORE  8"},
         2,
         8},
        {"6\r ",
         true,
         {"WRONG - CORRECT SCORE IS  8   YOU ENTERED  6", "I SCORE  2", "YOU SCORE  6"},
         2,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
        SteppedGame t(c.keys);
        auto& r = t.game.record;
        if (c.eight) {
            afterThePlay(r, Player::Computer, kWorthEight, kMineWorthNothing, kBoxWorthNothing,
                         kEightTurnUp);
        } else {
            worthNothing(r, Player::Computer);
        }
        t.game.countUserCards();
        const auto shown = t.shown();
        std::vector<std::string> texts;
        for (const Shown& s : verdict(shown)) {
            texts.push_back(s.text);
            EXPECT_EQ(s.pause, 2250) << s.text;
        }
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(r.score[Player::Computer], c.mine);
        EXPECT_EQ(r.score[Player::User], c.yours);
        // The user's award is the hand's; the computer's gain is the claim's.
        EXPECT_EQ(r.pointsFor[Player::User][static_cast<int>(Points::Hand)], c.yours);
        EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::Claim)], c.mine);
        // The score line and the pegs show the scores.
        EXPECT_EQ(t.screen().text(0, 10, 4), figure(c.mine));
        EXPECT_EQ(t.screen().text(0, 25, 4), figure(c.yours));
        EXPECT_EQ(t.game.screen().shownScore(Player::Computer), c.mine);
        EXPECT_EQ(t.game.screen().shownScore(Player::User), c.yours);
        // "HOLD ON I WILL CHECK" comes between the claim and the count.
        const auto hold = std::find_if(shown.begin(), shown.end(), [](const Shown& s) {
            return s.text == "HOLD ON I WILL CHECK";
        });
        ASSERT_NE(hold, shown.end());
        ASSERT_NE(hold + 1, shown.end());
        EXPECT_EQ((hold + 1)->text, c.eight ? "FIFTEEN  2"
                                            : "TOTAL SCORE FOR THESE CARDS =  0   "
                                              "PRESS SPACE TO CONTINUE");
    }
}

// A player who types in bursts: each burst is typed when the game asks for a key, all of it
// at once, so that its first key is read and the rest are typed ahead of whatever the game
// shows next.
int typeBurst(test::ScriptedHost& host, const std::vector<std::string>& bursts, std::size_t& next) {
    if (next == bursts.size()) return -1;
    const std::string& burst = bursts[next++];
    host.addKeys(std::string_view(burst).substr(1));
    return static_cast<unsigned char>(burst[0]);
}

// The claim and its confirmation take only keys pressed once they are shown; keys typed
// before are dropped. Each case is played twice: with the keys typed ahead dropped, as a
// terminal drops them, and kept, to show what the drop mends.
TEST(YourClaim, TakesOnlyKeysPressedOnceThePromptIsShown) {
    struct Case {
        const char* name;
        const char* ahead;  // typed before the count begins
        std::vector<std::string> bursts;
        Player boxOwner;
        std::vector<int> claims;     // the claims taken: the hand's, then the box's
        std::vector<int> keptAhead;  // the claims taken had the keys typed ahead been kept
        long dropped;                // keys dropped
    };
    const Case cases[] = {
        {"a second RETURN after the last card", "\r", {"8\r", " "}, Player::Computer, {8}, {0}, 1},
        {"digits typed before the prompt", "12", {"8\r", " "}, Player::Computer, {8}, {0}, 2},
        {"a RETURN typed with the digits waits for the confirmation",
         "",
         {"12\r", "x", "8\r", " "},
         Player::Computer,
         {8},
         {12},
         1},
        {"keys typed after the prompt are kept", "", {"8\r "}, Player::Computer, {8}, {8}, 0},
        {"the second digit typed with the first is kept",
         "",
         {"12", "\r", " "},
         Player::Computer,
         {12},
         {12},
         0},
        {"the box's claim typed with the space bar at the hand's total",
         "",
         {"8\r", " 5\r", "\r", " "},
         Player::User,
         {8, 0},
         {8, 5},
         2},
    };
    for (const Case& c : cases) {
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (drop ? "" : ", kept"));
            test::ScriptedHost host(c.ahead);
            host.typedAhead = drop;
            std::size_t next = 0;
            host.onKey = [&](test::ScriptedHost& h) { return typeBurst(h, c.bursts, next); };
            Game game(host);
            afterThePlay(game.record, c.boxOwner, kWorthEight, kMineWorthNothing, kBoxWorthNothing,
                         kEightTurnUp);
            beginHand(game.record, c.boxOwner);
            try {
                game.countUserCards();
            } catch (const InputEnded&) {
            }
            std::vector<int> claims;
            for (const auto& claim : game.record.history.back().claims)
                claims.push_back(claim.claimed);
            EXPECT_EQ(claims, drop ? c.claims : c.keptAhead);
            EXPECT_EQ(next, c.bursts.size()) << "every burst typed";
            EXPECT_EQ(host.keysDropped(), drop ? c.dropped : 0);
        }
    }
}

// The drop comes once the prompt is written and before its pause, so that keys pressed while
// the prompt stands are kept: at the first showing of the prompt (not when a refused key
// shows it again) and at the confirmation.
TEST(YourClaim, KeysAreDroppedOnceThePromptIsWrittenBeforeItsPause) {
    SteppedGame t("x12x\r ");
    worthNothing(t.game.record, Player::Computer);
    t.setPause(Pause::Long);
    t.game.countUserCards();
    const auto& events = t.host.events();
    ASSERT_EQ(t.host.dropsAt().size(), 2u);
    const std::size_t prompt = t.host.dropsAt()[0];
    ASSERT_GE(prompt, 1u);
    ASSERT_LT(prompt, events.size());
    EXPECT_EQ(events[prompt - 1].kind, test::Event::Write);
    EXPECT_NE(events[prompt - 1].bytes.find(claimPrompt("HAND")), std::string::npos);
    EXPECT_EQ(events[prompt].kind, test::Event::Wait);
    EXPECT_EQ(events[prompt].value, 2250);
    const std::size_t confirmation = t.host.dropsAt()[1];
    ASSERT_LT(confirmation, events.size());
    EXPECT_NE(events[confirmation - 1].bytes.find("PRESS RETURN - OTHERS CANCEL"),
              std::string::npos);
    EXPECT_EQ(events[confirmation].kind, test::Event::Key);
}

TEST(CountYourCards, TheHandAloneWhenTheComputerOwnsTheBox) {
    SteppedGame t("\r ");
    worthNothing(t.game.record, Player::Computer);
    t.markRows(8, 19, 75);
    t.game.countUserCards();
    const auto items = timeline(t.host.output());
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "DRAWING TO SCREEN");
    EXPECT_EQ(items[1], cardsEntry(kYoursWorthNothing.cards(), kTurnUp));
    EXPECT_EQ(items[2], claimPrompt("HAND"));
    for (const auto& item : items) EXPECT_NE(item, claimPrompt("BOX "));
    const auto& screen = t.screen();
    EXPECT_EQ(screen.text(8, 49, 7), "TURN UP");
    EXPECT_TRUE(screen.at(8, 49).reverse);
    // 60 blanks from column 1 on rows 9 to 19.
    EXPECT_EQ(screen.text(18, 1, 60), std::string(60, ' '));
    EXPECT_EQ(screen.at(18, 61).ch, 'X');
    EXPECT_EQ(screen.at(19, 61).ch, 'X');
    EXPECT_EQ(screen.text(10, 62, 3), "XXX");
}

TEST(CountYourCards, TheBoxAfterTheHandWithTheTurnUpLeftStanding) {
    SteppedGame t("\r ");  // the hand claimed right; the keys end at the box's claim
    worthNothing(t.game.record, Player::User);
    EXPECT_THROW(t.game.countUserCards(), InputEnded);
    ASSERT_EQ(t.screens.size(), 3u);
    EXPECT_EQ(t.messageAt(2).substr(0, 23), "YOUR BOX  ENTER SCORE <");
    EXPECT_EQ(t.screens[2].text(8, 49, 7), "TURN UP");
    EXPECT_TRUE(t.screens[2].at(8, 49).reverse);

    std::vector<std::string> order;
    for (const auto& item : timeline(t.host.output()))
        if (item.starts_with("CARDS") || item.starts_with("YOUR ")) order.push_back(item);
    EXPECT_EQ(order, (std::vector<std::string>{
                         cardsEntry(kYoursWorthNothing.cards(), kTurnUp), claimPrompt("HAND"),
                         cardsEntry(kBoxWorthNothing.cards(), kTurnUp), claimPrompt("BOX ")}));

    // Between the two counts only the four hand pictures are wiped: 47 blanks a row before
    // the box is drawn, the turn-up's columns untouched.
    const std::string& out = t.host.output();
    const std::size_t handPrompt = out.find(claimPrompt("HAND"));
    const std::size_t boxPrompt = out.find(claimPrompt("BOX "));
    ASSERT_LT(handPrompt, boxPrompt);
    const std::string between = out.substr(handPrompt, boxPrompt - handPrompt);
    for (int r = 9; r <= 19; ++r) {
        const auto writes = test::writesAt(between, r, 1);
        ASSERT_FALSE(writes.empty()) << r;
        EXPECT_EQ(writes.front(), std::string(47, ' ')) << r;
    }
    EXPECT_TRUE(test::sameCards(t.screens[2], test::picturesAt({{kTurnUp, 49}}), 49, 59));
    // The turn-up label is written once, before the hand.
    EXPECT_EQ(between.find("TURN UP"), std::string::npos);
}

TEST(CountMyCards, TheHandWithoutALabelAndTheBoxAfterMyBox) {
    for (Player owner : {Player::Computer, Player::User}) {
        SCOPED_TRACE(owner == Player::Computer ? "my box" : "your box");
        SteppedGame t("  ");  // the space bar at each total
        worthNothing(t.game.record, owner);
        t.markRows(8, 19, 75);
        t.game.countComputerCards();
        const auto items = timeline(t.host.output());
        ASSERT_GE(items.size(), 2u);
        // Nothing announces the computer's hand: the drawing comes first.
        EXPECT_EQ(items[0], "DRAWING TO SCREEN");
        EXPECT_EQ(items[1], cardsEntry(kMineWorthNothing.cards(), kTurnUp));
        std::vector<std::string> order;
        for (const auto& item : items)
            if (item.starts_with("CARDS") || item == "MY BOX" || item.starts_with("TOTAL"))
                order.push_back(item);
        const std::string total = "TOTAL SCORE FOR THESE CARDS =  0   PRESS SPACE TO CONTINUE";
        const std::string hand = cardsEntry(kMineWorthNothing.cards(), kTurnUp);
        const std::string box = cardsEntry(kBoxWorthNothing.cards(), kTurnUp);
        if (owner == Player::Computer) {
            // "MY BOX" between the drawing of the box and its count.
            EXPECT_EQ(order, (std::vector<std::string>{hand, total, box, "MY BOX", total}));
            EXPECT_EQ(test::pauseAfter(t.host, "MY BOX"), 2250);
        } else {
            EXPECT_EQ(order, (std::vector<std::string>{hand, total}));
        }
        EXPECT_EQ(t.allKeysUsed(), owner == Player::Computer);
        const auto& screen = t.screen();
        EXPECT_EQ(screen.text(8, 49, 7), "TURN UP");
        EXPECT_EQ(screen.at(19, 60).ch, ' ');
        EXPECT_EQ(screen.at(19, 61).ch, 'X');
        EXPECT_EQ(t.game.record.score[Player::Computer], 0);
        EXPECT_EQ(t.game.record.score[Player::User], 0);
    }
}

TEST(CountMyCards, TheComputerScoresItsHandAndItsBox) {
    SteppedGame t("  ");
    // The hand: four fifteens. The box, 5 5 4 6 with the 3: two fifteens, a pair and two
    // runs of four, 14.
    afterThePlay(t.game.record, Player::Computer, kYoursWorthNothing, kWorthEight,
                 row<4>({"5C", "5D", "4H", "6H"}), kEightTurnUp);
    t.game.countComputerCards();
    const auto& r = t.game.record;
    EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::Hand)], 8);
    EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::Box)], 14);
    EXPECT_EQ(r.score[Player::Computer], 22);
    EXPECT_EQ(r.score[Player::User], 0);
    EXPECT_EQ(t.game.screen().shownScore(Player::Computer), 22);
    const std::vector<std::string> boxCount = {
        "MY BOX",   "FIFTEEN  2", "FIFTEEN  4",
        "PAIRS  6", "RUNS   14",  "TOTAL SCORE FOR THESE CARDS =  14   PRESS SPACE TO CONTINUE"};
    const auto texts = t.messages();
    ASSERT_GE(texts.size(), boxCount.size());
    EXPECT_EQ(
        std::vector<std::string>(texts.end() - static_cast<long>(boxCount.size()), texts.end()),
        boxCount);
    // The hand's 8 is on the board once its total is taken, before the box is shown.
    ASSERT_EQ(t.screens.size(), 2u);
    EXPECT_EQ(t.screens[0].text(0, 10, 4), "   0");
    EXPECT_EQ(t.screens[1].text(0, 10, 4), "   8");
}

// The whole hand, from the discards to the next deal, to see the order of the counts.
TEST(PlayHand, TheCountsComeInTheirOrder) {
    for (Player owner : {Player::Computer, Player::User}) {
        SCOPED_TRACE(owner == Player::Computer ? "my box" : "your box");
        // The first two cards to the box, the cut when the box is the user's, then a user
        // who plays and claims from what the screen shows.
        SteppedGame t(owner == Player::Computer ? "A\rB\r\r " : "A\rB\r\r  ");
        auto& r = t.game.record;
        r.boxOwner = owner;
        r.hand[Player::User] = row<6>({"8C", "AD", "10H", "2S", "QD", "3C"});
        r.hand[Player::Computer] = row<6>({"4C", "6D", "9S", "KH"});
        r.box = row<4>({"7D", "5S"});
        r.turnUp = card("6C");
        test::ScriptedUser user(3);
        GameRecord atFirstClaim;
        bool taken = false;
        t.thenAsk = [&](test::ScriptedHost& h) {
            if (!taken && test::messageLine(h.screen()).find("ENTER SCORE") != std::string::npos) {
                atFirstClaim = t.game.record;
                taken = true;
            }
            return user.nextKey(h);
        };
        t.game.playHand();
        ASSERT_TRUE(taken);

        const auto items = timeline(t.host.output());
        const auto play = std::find_if(items.begin(), items.end(), [](const std::string& s) {
            return s.starts_with("WHICH TO PLAY");
        });
        const auto shuffling = std::find(play, items.end(), "SHUFFLING");
        ASSERT_NE(play, items.end());
        ASSERT_NE(shuffling, items.end());
        std::vector<std::string> order;
        for (auto it = play; it != shuffling; ++it) {
            const std::string& s = *it;
            if (s.starts_with("CARDS") || s == "MY BOX") order.push_back(s);
            if (s == claimPrompt("HAND") || s == claimPrompt("BOX ")) {
                if (order.empty() || order.back() != s) order.push_back(s);
            }
        }
        const Card up = atFirstClaim.turnUp;
        const std::string yours = cardsEntry(atFirstClaim.hand[Player::User].cards(), up);
        const std::string mine = cardsEntry(atFirstClaim.hand[Player::Computer].cards(), up);
        const std::string box = cardsEntry(atFirstClaim.box.cards(), up);
        const std::vector<std::string> expected =
            owner == Player::Computer
                ? std::vector<std::string>{yours, claimPrompt("HAND"), mine, box, "MY BOX"}
                : std::vector<std::string>{mine, yours, claimPrompt("HAND"), box,
                                           claimPrompt("BOX ")};
        EXPECT_EQ(order, expected);
        EXPECT_EQ(r.boxOwner, other(owner)) << "the box passes";
        // The box holds the user's two discards first, then the computer's.
        EXPECT_EQ(atFirstClaim.box.cards()[0], card("AD"));
        EXPECT_EQ(atFirstClaim.box.cards()[1], card("2S"));
        EXPECT_EQ(atFirstClaim.box.cards()[2], card("7D"));
        EXPECT_EQ(atFirstClaim.box.cards()[3], card("5S"));
    }
}

TEST(Counting, AGameThatEndsInTheCountingGoesNoFurther) {
    // The computer needs 11: the user's claim of 12 on a hand worth nothing gives it 12,
    // and the game ends before the user's score or the box.
    SteppedGame t("12\r ");
    t.setScores(110, 0);
    worthNothing(t.game.record, Player::User);
    t.host.clearLog();
    try {
        t.game.countUserCards();
        ADD_FAILURE() << "the game went on";
    } catch (const GameOver& over) {
        EXPECT_EQ(over.winner, Player::Computer);
    }
    const auto texts = t.messages();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "I SCORE  12");
    EXPECT_EQ(test::countOf(texts, claimPrompt("BOX ")), 0);
    EXPECT_EQ(t.screen().text(15, 2, 10), "GAME OVER ");
    EXPECT_EQ(t.game.record.score[Player::User], 0);
    EXPECT_EQ(t.game.record.score[Player::Computer], 122);
}

TEST(Counting, AGameThatEndsOnTheComputersHandSkipsItsBox) {
    SteppedGame t(" ");
    t.setScores(115, 0);
    afterThePlay(t.game.record, Player::Computer, kYoursWorthNothing, kWorthEight, kBoxWorthNothing,
                 kEightTurnUp);
    t.host.clearLog();
    EXPECT_THROW(t.game.countComputerCards(), GameOver);
    EXPECT_EQ(test::pauseAfter(t.host, "MY BOX"), -1);
    EXPECT_EQ(t.game.record.score[Player::Computer], 123);
    EXPECT_EQ(t.screen().text(15, 2, 10), "GAME OVER ");
}

}  // namespace
}  // namespace crib
