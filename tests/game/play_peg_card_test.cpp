// A card played in the play to 31: the points it scores and the messages it shows, the state
// it leaves behind, the pauses and the score line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/play_cases.hpp"
#include "support/screen_reading.hpp"

namespace crib {
namespace {

using test::card;
using test::kSequences;
using test::SequenceCase;
using test::Shown;
using test::SteppedGame;

std::string joined(const std::vector<std::string>& texts) {
    std::string s;
    for (const auto& t : texts) s += (s.empty() ? "" : "|") + t;
    return s;
}

// The player on turn plays this card as the only one left: the user with its letter, the
// computer by its own choice. Returns the messages the card showed (not the prompt).
std::vector<std::string> playOne(SteppedGame& t, Card c) {
    auto& r = t.game.record;
    const Player p = r.turn;
    r.hand[p].clear();
    r.hand[p].push_back(c);
    r.unplayed[p].clear();
    r.unplayed[p].push_back(c);
    t.host.clearLog();
    if (p == Player::User) {
        t.addKeys("A\r");
        t.game.userTurn();
    } else {
        t.game.computerTurn();
    }
    std::vector<std::string> said;
    for (const auto& text : t.messages())
        if (!text.starts_with("WHICH TO PLAY")) said.push_back(text);
    return said;
}

TEST(PegCard, SequencesScoreTheirPointsWithTheirMessages) {
    for (Player first : {Player::User, Player::Computer}) {
        for (const SequenceCase& c : kSequences) {
            SCOPED_TRACE(std::string(c.name) + (first == Player::User ? ", you lead" : ", I lead"));
            SteppedGame t;
            test::playUnderWay(t, first, {}, {});
            auto& r = t.game.record;
            test::CardMaker make;
            PerPlayer<int> expected;
            for (std::size_t i = 0; i < c.ranks.size(); ++i) {
                SCOPED_TRACE("card " + std::to_string(i + 1));
                const Player player = r.turn;
                const int scoreBefore = r.score[player];
                EXPECT_EQ(joined(playOne(t, make(c.ranks[i]))), c.messages[i]);
                EXPECT_EQ(r.score[player] - scoreBefore, c.points[i]);
                expected[player] += c.points[i];
                EXPECT_EQ(r.turn, other(player));
            }
            EXPECT_EQ(r.count, c.finalCount);
            // The other player's score never moves for a card.
            EXPECT_EQ(r.score, expected);
            EXPECT_EQ(t.game.screen().shownScore(Player::User), expected[Player::User]);
            EXPECT_EQ(t.game.screen().shownScore(Player::Computer), expected[Player::Computer]);
        }
    }
}

TEST(PegCard, PointsGoToThePlayerOfTheCardByKind) {
    // Three fives: the computer leads, the user pairs, the computer scores eight.
    SteppedGame t;
    test::playUnderWay(t, Player::Computer, {}, {});
    for (const char* five : {"5H", "5C", "5D"}) playOne(t, card(five));
    const auto& r = t.game.record;
    EXPECT_EQ(r.score[Player::Computer], 8);
    EXPECT_EQ(r.score[Player::User], 2);
    EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::Pair)], 6);
    EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::Fifteen)], 2);
    EXPECT_EQ(r.pointsFor[Player::User][static_cast<int>(Points::Pair)], 2);
}

TEST(PegCard, ARunIsScoredAsARun) {
    SteppedGame t;
    test::playUnderWay(t, Player::User, {}, {});
    for (const char* c : {"3H", "4C", "5D", "6S"}) playOne(t, card(c));
    const auto& r = t.game.record;
    EXPECT_EQ(r.score[Player::User], 3);
    EXPECT_EQ(r.pointsFor[Player::User][static_cast<int>(Points::Run)], 3);
    EXPECT_EQ(r.score[Player::Computer], 4);
    EXPECT_EQ(r.pointsFor[Player::Computer][static_cast<int>(Points::Run)], 4);
}

// Runs in the play: in the order played under the house rules, in any order under the
// standard rules. The players take turns from the user; the run has no message of its own.
TEST(PegCard, RunsInAnyOrderScoreOnlyUnderTheStandardRules) {
    struct Case {
        const char* name;
        std::vector<int> ranks;
        std::vector<int> house;  // what each card scores under the house rules
        std::vector<int> standard;
    };
    const Case cases[] = {
        {"six, eight, seven, then five", {6, 8, 7, 5}, {0, 0, 0, 0}, {0, 0, 3, 4}},
        {"three, five, two, four", {3, 5, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 4}},
        {"two, three, four, then the ace", {2, 3, 4, 1}, {0, 0, 3, 0}, {0, 0, 3, 4}},
    };
    for (const Case& c : cases) {
        for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
            const bool standard = rules == RuleSet::Standard;
            SCOPED_TRACE(std::string(c.name) + (standard ? ", standard" : ", house"));
            SteppedGame t({}, {.rules = rules});
            test::playUnderWay(t, Player::User, {}, {});
            test::CardMaker make;
            PerPlayer<int> expected;
            for (std::size_t i = 0; i < c.ranks.size(); ++i) {
                const Player player = t.game.record.turn;
                EXPECT_EQ(joined(playOne(t, make(c.ranks[i]))), "") << "card " << i + 1;
                expected[player] += standard ? c.standard[i] : c.house[i];
            }
            // Nothing but the runs: they are all the points, and all of them are runs.
            const auto& r = t.game.record;
            EXPECT_EQ(r.score, expected);
            for (Player p : {Player::Computer, Player::User})
                EXPECT_EQ(r.pointsFor[p][static_cast<int>(Points::Run)], expected[p]);
            EXPECT_EQ(t.game.screen().shownScore(Player::User), expected[Player::User]);
            EXPECT_EQ(t.game.screen().shownScore(Player::Computer), expected[Player::Computer]);
        }
    }
}

TEST(PegCard, TheOpeningCardScoresNothingButRefreshesTheScoreLine) {
    SteppedGame t;
    test::playUnderWay(t, Player::Computer, {}, {});
    t.game.record.score[Player::Computer] = 3;  // a point not yet on the board
    EXPECT_TRUE(playOne(t, card("7C")).empty());
    const auto& r = t.game.record;
    EXPECT_EQ(r.score[Player::Computer], 3);
    EXPECT_EQ(t.game.screen().shownScore(Player::Computer), 3) << "no refresh";
    EXPECT_EQ(t.screen().text(0, 10, 4), "   3");
    EXPECT_EQ(t.screen().text(0, 75, 4), "  7 ");
    EXPECT_EQ(r.count, 7);
    EXPECT_EQ(r.sequence.size(), 1);
}

TEST(PegCard, AfterACardTheTurnPassesAndThePlayersCardsDrop) {
    for (Player p : {Player::Computer, Player::User}) {
        SCOPED_TRACE(p == Player::Computer ? "mine" : "yours");
        // The computer plays its last card, the 2; the user its first, the 2.
        SteppedGame t("A\r");
        test::playUnderWay(t, p, {card("KC"), card("QC"), card("2C")}, {card("2D"), card("KD")},
                           {card("9H")});
        const auto& r = t.game.record;
        if (p == Player::Computer) {
            t.game.computerTurn();
        } else {
            t.game.userTurn();
        }
        EXPECT_EQ(r.turn, other(p));
        EXPECT_EQ(r.lastPlayer, p);
        EXPECT_EQ(r.unplayed[Player::Computer].size(), p == Player::Computer ? 2 : 3);
        EXPECT_EQ(r.unplayed[Player::User].size(), p == Player::User ? 1 : 2);
        ASSERT_EQ(r.sequence.size(), 2);
        EXPECT_EQ(r.sequence.back().rank, 2);
        EXPECT_EQ(r.count, 11);
        EXPECT_FALSE(r.saidGo[Player::Computer] || r.saidGo[Player::User]);
        EXPECT_EQ(t.screen().text(0, 75, 4), " 11 ");
    }
}

TEST(PegCard, ThirtyOneSetsBothGoFlagsAndEmptiesTheSequence) {
    SteppedGame t;
    test::playUnderWay(t, Player::Computer, {}, {card("KD")}, {card("QH"), card("9H"), card("2H")});
    EXPECT_EQ(playOne(t, card("10C")), std::vector<std::string>{"THIRTY-ONE FOR TWO"});
    const auto& r = t.game.record;
    EXPECT_EQ(r.score[Player::Computer], 2);
    EXPECT_TRUE(r.saidGo[Player::Computer]);
    EXPECT_TRUE(r.saidGo[Player::User]);
    EXPECT_TRUE(r.sequence.empty());
    EXPECT_EQ(r.count, 31);
    EXPECT_EQ(r.turn, Player::User);
    EXPECT_EQ(t.screen().text(0, 75, 4), " 31 ");
}

TEST(PegCard, FifteenAndThirtyOnePauseNineHundredAndThePairsKeepThePause) {
    struct Case {
        std::vector<int> ranks;
        bool shortPauseBefore;        // else no pause was ever set
        std::vector<Shown> expected;  // for the last card
    };
    const Case cases[] = {
        {{5, 5, 5}, true, {{"FIFTEEN FOR TWO", 2250}, {"PAIRS FOR SIX", 2250}}},
        {{13, 9, 6, 6}, false, {{"THIRTY-ONE FOR TWO", 2250}, {"PAIR FOR TWO", 2250}}},
        {{8, 8}, true, {{"PAIR FOR TWO", 1250}}},
        {{8, 8}, false, {{"PAIR FOR TWO", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ranks));
        SteppedGame t;
        test::playUnderWay(t, Player::Computer, {}, {});
        test::CardMaker make;
        for (std::size_t i = 0; i + 1 < c.ranks.size(); ++i) {
            t.game.record.turn = Player::Computer;
            playOne(t, make(c.ranks[i]));
        }
        if (c.shortPauseBefore) t.setPause(Pause::Short);
        t.game.record.turn = Player::Computer;
        playOne(t, make(c.ranks.back()));
        EXPECT_EQ(t.shown(), c.expected);
    }
}

TEST(PegCard, TheScoreLineChangesOnceAfterTheMessages) {
    // Three fives by the user: both messages are shown with the score as it was, then the
    // eight points move the peg in one go.
    SteppedGame t;
    test::playUnderWay(t, Player::User, {}, {});
    for (const char* five : {"5H", "5C"}) {
        t.game.record.turn = Player::User;
        playOne(t, card(five));
    }
    EXPECT_EQ(t.game.record.score[Player::User], 2);
    t.game.record.turn = Player::User;
    playOne(t, card("5D"));
    const std::string& out = t.host.output();
    const std::size_t pairs = out.find("PAIRS FOR SIX");
    ASSERT_NE(pairs, std::string::npos);
    // The user's figure "  10" is written only after the last message.
    const std::string figure = test::addressOf(0, 25) + "  10";
    const std::size_t shownTen = out.find(figure);
    ASSERT_NE(shownTen, std::string::npos);
    EXPECT_GT(shownTen, pairs);
    EXPECT_EQ(out.find(figure, shownTen + 1), std::string::npos);
}

}  // namespace
}  // namespace crib
