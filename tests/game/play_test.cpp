// The play loop of a hand: who leads, the point after both players go, the new sequence,
// the end of the play with the point for the last card, and a game that ends in the play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_reading.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using test::card;
using test::SteppedGame;
using Texts = std::vector<std::string>;

std::string prompt(const std::string& range) { return "WHICH TO PLAY        " + range + "  < >"; }

int pointsFor(const GameRecord& r, Player p, Points kind) {
    return r.pointsFor[p][static_cast<int>(kind)];
}

TEST(SetUpPlay, ThePlayerWithoutTheBoxLeadsWithEveryCardKept) {
    for (Player owner : {Player::Computer, Player::User}) {
        SCOPED_TRACE(owner == Player::Computer ? "my box" : "your box");
        SteppedGame t;
        auto& r = t.game.record;
        r.boxOwner = owner;
        r.hand[Player::User] = test::row<6>({"AH", "2H", "3H", "4H"});
        r.hand[Player::Computer] = test::row<6>({"5C", "6C", "7C", "8C"});
        // What the last sequence of the hand before left behind.
        for (const char* c : {"9D", "3D", "5D"}) r.sequence.push_back(card(c));
        r.count = 17;
        r.saidGo = {{true, true}};
        t.game.setUpPlay();
        EXPECT_EQ(r.turn, other(owner));
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(r.sequence.empty());
        EXPECT_FALSE(r.saidGo[Player::Computer] || r.saidGo[Player::User]);
        for (Player p : {Player::Computer, Player::User}) {
            ASSERT_EQ(r.unplayed[p].size(), 4);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(r.unplayed[p][i], r.hand[p][i]);
        }
        EXPECT_EQ(recordProblem(r), "");
    }
}

// Both players said go, or a card made 31: the sequence is over and the next begins.
TEST(Play, ANewSequenceAfterBothGoOrThirtyOne) {
    struct Case {
        const char* name;
        Player turn;  // on turn; the other played the sequence's last card
        std::vector<int> sequence, mine, yours;  // the user's in order of rank
        const char* keys;  // the user's, up to the first prompt of the new sequence
        Texts messages;
        int myScore = 0, yourScore = 0;  // after
        int myGo = 0, yourGo = 0;        // of which for the go
        int countAfter = 0;              // when the keys run out in the new sequence
    };
    const Case cases[] = {
        {.name = "both go at 27, the computer played last",
         .turn = Player::User,
         .sequence = {10, 10, 7},
         .mine = {12},
         .yours = {12, 13},
         .keys = " ",
         .messages = {prompt("(A to B)"), "UNABLE TO GO !!", "ONE FOR OUT", prompt("(A to B)")},
         .myScore = 1,
         .myGo = 1},
        // The computer leads the new sequence with its queen.
        {.name = "both go at 27, the user played last",
         .turn = Player::Computer,
         .sequence = {10, 10, 7},
         .mine = {12},
         .yours = {12, 13},
         .keys = " ",
         .messages = {"UNABLE TO GO !!", prompt("(A to B)"), "ONE FOR OUT", prompt("(A to B)")},
         .yourScore = 1,
         .yourGo = 1,
         .countAfter = 10},
        // The computer leads the new sequence with its last card, the 4.
        {.name = "the user makes 31",
         .turn = Player::User,
         .sequence = {10, 10, 5},
         .mine = {3, 4},
         .yours = {6, 12},
         .keys = "A\r",
         .messages = {prompt("(A to B)"), "THIRTY-ONE FOR TWO", prompt("(A)     ")},
         .yourScore = 2,
         .countAfter = 4},
        {.name = "the computer makes 31",
         .turn = Player::Computer,
         .sequence = {10, 10, 5},
         .mine = {6, 12},
         .yours = {3, 4},
         .keys = "",
         .messages = {"THIRTY-ONE FOR TWO", prompt("(A to B)")},
         .myScore = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedGame t(c.keys);
        test::CardMaker make;
        const auto sequence = make(c.sequence);
        test::playUnderWay(t, c.turn, make(c.mine), make(c.yours), sequence);
        EXPECT_THROW(t.game.play(), InputEnded);  // at the user's first prompt after
        EXPECT_TRUE(t.allKeysUsed());
        EXPECT_EQ(t.messages(), c.messages);
        const auto& r = t.game.record;
        EXPECT_EQ(r.score[Player::Computer], c.myScore);
        EXPECT_EQ(r.score[Player::User], c.yourScore);
        EXPECT_EQ(pointsFor(r, Player::Computer, Points::Go), c.myGo);
        EXPECT_EQ(pointsFor(r, Player::User, Points::Go), c.yourGo);
        EXPECT_EQ(test::pauseAfter(t.host, "ONE FOR OUT"), c.myGo + c.yourGo ? 2250 : -1);
        // A new sequence from 0, nobody's go said yet.
        EXPECT_EQ(r.count, c.countAfter);
        EXPECT_EQ(r.turn, Player::User);
        EXPECT_FALSE(r.saidGo[Player::Computer] || r.saidGo[Player::User]);
        // The cards of the sequence are wiped: 52 blanks from column 25 on rows 9 to 19.
        for (int row = 9; row <= 19; ++row) {
            const auto writes = test::writesAt(t.host.output(), row, 25);
            EXPECT_EQ(test::countOf(writes, std::string(52, ' ')), 1) << row;
        }
        // The scores are on the board by the next prompt.
        EXPECT_EQ(t.game.screen().shownScore(Player::Computer), c.myScore);
        EXPECT_EQ(t.game.screen().shownScore(Player::User), c.yourScore);
    }
}

TEST(Play, BothGoAt27AfterTheComputersCard) {
    // The computer played last to make 27. The user, holding a queen and a king, goes; so
    // does the computer with its queen. One for the computer, a new sequence, the user leads.
    SteppedGame t(" ");
    test::playUnderWay(t, Player::User, {card("QC")}, {card("QD"), card("KD")},
                       {card("10H"), card("10S"), card("7H")});
    t.markRows(9, 19);
    EXPECT_THROW(t.game.play(), InputEnded);  // at the user's lead of the new sequence
    const auto shown = t.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].pause, 1250);
    EXPECT_EQ(shown[2].pause, 2250);
    // The prompt moves the computer's peg first and still pauses as "ONE FOR OUT" did: the
    // board's steps do not change the pause.
    EXPECT_EQ(shown[3].pause, 2250);
    // The point is on the board by the prompt.
    ASSERT_EQ(t.screens.size(), 2u);
    EXPECT_EQ(t.screens[1].text(0, 10, 4), "   1");
    const auto& screen = t.screen();
    EXPECT_EQ(screen.text(0, 75, 4), "  0 ");
    for (int row = 9; row <= 17; ++row) {
        EXPECT_EQ(screen.text(row, 1, 24), std::string(24, 'X')) << row;
        EXPECT_EQ(screen.text(row, 25, 52), std::string(52, ' ')) << row;
        EXPECT_EQ(screen.at(row, 77).ch, 'X') << row;
    }
}

TEST(Play, TheLastCardEndsThePlay) {
    struct Case {
        const char* name;
        Player player;              // who plays the last card of the play
        std::vector<int> sequence;  // before it
        int rank;
        int gain;  // the player's points from it, with the last-card point
        bool lastCardPoint;
    };
    const Case cases[] = {
        {"the user's last card, the computer's go said", Player::User, {10, 10}, 2, 1, true},
        {"the computer's last card, the user's go said", Player::Computer, {10, 10}, 2, 1, true},
        {"the user's last card pairs", Player::User, {10, 4}, 4, 3, true},
        {"the user's last card makes 31", Player::User, {10, 10, 5}, 6, 2, false},
        {"the computer's last card makes 31", Player::Computer, {10, 10, 5}, 6, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedGame t("A\r");
        test::CardMaker make;
        const auto sequence = make(c.sequence);
        const std::vector<Card> last = {make(c.rank)};
        test::playUnderWay(t, c.player, c.player == Player::Computer ? last : std::vector<Card>{},
                           c.player == Player::User ? last : std::vector<Card>{}, sequence);
        t.game.record.saidGo[other(c.player)] = true;
        t.markRows(8, 19);
        t.game.play();
        const auto& r = t.game.record;
        EXPECT_EQ(r.score[c.player], c.gain);
        EXPECT_EQ(r.score[other(c.player)], 0);
        EXPECT_EQ(pointsFor(r, c.player, Points::LastCard), c.lastCardPoint ? 1 : 0);
        EXPECT_EQ(pointsFor(r, c.player, Points::Go), 0);
        const auto shown = t.shown();
        int oneForOut = 0;
        for (const auto& s : shown) {
            EXPECT_NE(s.text, "NO CARDS LEFT !!");
            EXPECT_NE(s.text, "UNABLE TO GO !!");
            if (s.text == "ONE FOR OUT") {
                ++oneForOut;
                EXPECT_EQ(s.pause, 2250);
            }
        }
        EXPECT_EQ(oneForOut, c.lastCardPoint ? 1 : 0);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().text, c.lastCardPoint ? "ONE FOR OUT" : "THIRTY-ONE FOR TWO");
        // The score line shows every point, and the table is cleared.
        EXPECT_EQ(t.game.screen().shownScore(Player::Computer), r.score[Player::Computer]);
        EXPECT_EQ(t.game.screen().shownScore(Player::User), r.score[Player::User]);
        const auto& screen = t.screen();
        for (int row = 8; row <= 19; ++row) {
            EXPECT_EQ(screen.text(row, 1, 75), std::string(75, ' ')) << row;
            EXPECT_EQ(screen.text(row, 76, 3), "XXX") << row;
        }
    }
}

// Every figure under "CARDS IN MY HAND" the score line shows, in order, repeats left out.
std::vector<int> cardsInMyHandShown(const std::string& out) {
    std::vector<int> figures;
    for (const auto& text : test::writesAt(out, 0, 60)) {
        const int figure = std::stoi(text.substr(0, 4));
        if (figures.empty() || figures.back() != figure) figures.push_back(figure);
    }
    return figures;
}

TEST(PlayHand, CardsInMyHandCountDownThroughThePlay) {
    for (Player owner : {Player::Computer, Player::User}) {
        SCOPED_TRACE(owner == Player::Computer ? "my box" : "your box");
        SteppedGame t;
        test::ScriptedUser user(5);
        t.thenAsk = [&](test::ScriptedHost& h) { return user.nextKey(h); };
        auto& r = t.game.record;
        r.boxOwner = owner;
        r.hand[Player::User] = test::row<6>({"AD", "2D", "3D", "4D", "9D", "KD"});
        r.hand[Player::Computer] = test::row<6>({"6C", "8C", "10C", "QC"});
        r.box = test::row<4>({"7H", "JH"});
        r.turnUp = card("5S");
        t.game.playHand();
        EXPECT_EQ(cardsInMyHandShown(t.host.output()), (std::vector<int>{6, 4, 3, 2, 1, 0}));
    }
}

TEST(Play, AGameThatEndsOnAPeggedCardGoesNoFurther) {
    // The user needs 2 and makes fifteen: the refresh after the points ends the game before
    // the card is taken from the hand or the turn passes.
    SteppedGame t("B\r");
    test::playUnderWay(t, Player::User, {card("3C"), card("4C")}, {card("2D"), card("5D")},
                       {card("10H")});
    t.setScores(0, 119);
    try {
        t.game.play();
        ADD_FAILURE() << "the game went on";
    } catch (const GameOver& over) {
        EXPECT_EQ(over.winner, Player::User);
    }
    const auto& r = t.game.record;
    EXPECT_EQ(t.messages().back(), "FIFTEEN FOR TWO");
    EXPECT_EQ(r.score[Player::User], 121);
    EXPECT_EQ(r.unplayed[Player::User].size(), 2);
    EXPECT_EQ(r.turn, Player::User);
    EXPECT_EQ(r.count, 10);
    EXPECT_EQ(t.screen().text(15, 2, 10), "GAME OVER ");
}

TEST(Play, AGameThatEndsOnTheOneForOutEndsAtTheNextRefresh) {
    // The computer needs 1 and gets it for the go: the point is added without a refresh,
    // and the next message, the user's prompt, ends the game before it is shown.
    SteppedGame t(" ");
    test::playUnderWay(t, Player::User, {card("QC")}, {card("QD"), card("KD")},
                       {card("10H"), card("10S"), card("7H")});
    t.setScores(120, 0);
    EXPECT_THROW(t.game.play(), GameOver);
    const auto texts = t.messages();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "ONE FOR OUT");
    EXPECT_EQ(t.game.record.score[Player::Computer], 121);
    EXPECT_EQ(t.game.record.count, 0);
    EXPECT_EQ(t.screen().text(15, 2, 10), "GAME OVER ");
}

}  // namespace
}  // namespace crib
