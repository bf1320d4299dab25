// The play to 31: what each card of a sequence scores, the messages it shows, the state
// pegCard leaves behind, and the rule for the go.

#include "play/pegging.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.hpp"
#include "support/play_log.hpp"

namespace crib {
namespace {

using test::card;
using test::messageTexts;
using test::shownMessages;
using test::TestGame;

// The three lists run side by side, one entry for each card, and must have the same length, since
// the test reads them with one index.
struct SequenceCase {
    const char* name;
    std::vector<int> ranks;   // played in this order from the start of a sequence
    std::vector<int> points;  // what each card scores for its player
    // The messages each card shows, joined by "|"; "" for none.
    std::vector<std::string> messages;
    int finalCount;
};

// Runs add points without a message of their own. In ace to seven the 5 brings the count to 15 and
// completes a run of five, so it scores 7 while only the fifteen is announced. Suit plays no part,
// and pairs compare ranks, so a ten and a king score nothing though both count 10.
const SequenceCase kSequences[] = {
    {"five then king", {5, 13}, {0, 2}, {"", "FIFTEEN FOR TWO"}, 15},
    {"a pair", {7, 7}, {0, 2}, {"", "PAIR FOR TWO"}, 14},
    {"pairs royal", {7, 7, 7}, {0, 2, 6}, {"", "PAIR FOR TWO", "PAIRS FOR SIX"}, 21},
    {"double pairs royal",
     {7, 7, 7, 7},
     {0, 2, 6, 12},
     {"", "PAIR FOR TWO", "PAIRS FOR SIX", "PAIRS FOR A DOZEN"},
     28},
    {"three fives: fifteen and pairs royal",
     {5, 5, 5},
     {0, 2, 8},
     {"", "PAIR FOR TWO", "FIFTEEN FOR TWO|PAIRS FOR SIX"},
     15},
    {"rising run of three then four", {3, 4, 5, 6}, {0, 0, 3, 4}, {"", "", "", ""}, 18},
    {"falling run", {9, 8, 7}, {0, 0, 3}, {"", "", ""}, 24},
    {"gaps are no run", {2, 4, 6}, {0, 0, 0}, {"", "", ""}, 12},
    {"out of order is no run", {4, 6, 5}, {0, 0, 2}, {"", "", "FIFTEEN FOR TWO"}, 15},
    {"the run leaves the ten out", {10, 1, 2, 3}, {0, 0, 0, 3}, {"", "", "", ""}, 16},
    {"fifteen and a run", {4, 5, 6}, {0, 0, 5}, {"", "", "FIFTEEN FOR TWO"}, 15},
    {"ace to seven",
     {1, 2, 3, 4, 5, 6, 7},
     {0, 0, 3, 4, 7, 6, 7},
     {"", "", "", "", "FIFTEEN FOR TWO", "", ""},
     28},
    {"ranks, not values, pair", {10, 13}, {0, 0}, {"", ""}, 20},
    {"a run does not wrap from king to ace", {12, 13, 1}, {0, 0, 0}, {"", "", ""}, 21},
    {"thirty-one", {12, 9, 2, 10}, {0, 0, 0, 2}, {"", "", "", "THIRTY-ONE FOR TWO"}, 31},
    {"thirty-one and a pair",
     {13, 9, 6, 6},
     {0, 0, 0, 4},
     {"", "", "", "THIRTY-ONE FOR TWO|PAIR FOR TWO"},
     31},
};

std::string joined(const std::vector<std::string>& texts) {
    std::string s;
    // The bar goes in only when some text is already there, so no messages at all give an empty
    // string, as the table expects.
    for (const auto& t : texts) s += (s.empty() ? "" : "|") + t;
    return s;
}

TEST(PegCard, SequencesScoreTheirPointsWithTheirMessages) {
    for (const SequenceCase& c : kSequences) {
        SCOPED_TRACE(c.name);
        TestGame t;
        Game& g = t.g;
        g.playTurn = 2;
        // Four cards each are enough for the longest row: of seven cards the user, who starts,
        // plays four and the computer three.
        g.cardsLeft = {0, 4, 4};
        std::vector<int> before;
        for (std::size_t i = 0; i < c.ranks.size(); ++i) {
            SCOPED_TRACE("card " + std::to_string(i + 1));
            const CardToken played = card(c.ranks[i], static_cast<int>(i % 4) + 1);
            // Read before the call, because pegCard passes the turn and the points belong to the
            // player who had it.
            const int player = g.playTurn;
            const int scoreBefore = player == 1 ? g.myScore : g.yourScore;
            const int countBefore = g.playCount;
            // Clears the earlier cards' output, so the messages found below belong to this card
            // alone.
            t.host.clearLog();

            pegCard(g, played, cardValue(played));

            const int gained = (player == 1 ? g.myScore : g.yourScore) - scoreBefore;
            EXPECT_EQ(gained, c.points[i]);
            EXPECT_EQ(joined(messageTexts(t.host)), c.messages[i]);
            // The bare point count must agree with what the game awarded. It gets the sequence and
            // the count as they were before this card, so the card joins the list only afterwards.
            EXPECT_EQ(pegPoints(before, c.ranks[i], countBefore).total(), c.points[i]);
            before.push_back(c.ranks[i]);
        }
        // After a thirty-one this is still 31; pegCard does not set the count back to zero.
        EXPECT_EQ(g.playCount, c.finalCount);
        // The other player's score never moves.
        EXPECT_EQ(g.myScore + g.yourScore, [&] {
            int sum = 0;
            for (int p : c.points) sum += p;
            return sum;
        }());
    }
}

TEST(PegCard, PointsGoToThePlayerOfTheCard) {
    // Three fives: the computer leads, the user pairs, the computer scores eight.
    TestGame t;
    Game& g = t.g;
    g.playTurn = 1;
    g.cardsLeft = {0, 4, 4};
    // The turn changes hands inside pegCard: the first five scores 0 for the computer, the second
    // 2 for the user, the third 2 for fifteen and 6 for the pairs.
    for (int suit = 1; suit <= 3; ++suit) pegCard(g, card(5, suit), 5);
    EXPECT_EQ(g.myScore, 8);
    EXPECT_EQ(g.yourScore, 2);
}

TEST(PegCard, TheOpeningCardScoresNothingButRefreshesTheScoreLine) {
    TestGame t;
    Game& g = t.g;
    g.playTurn = 2;
    g.cardsLeft = {0, 4, 4};
    g.yourScore = 3;  // a point not yet on the board
    pegCard(g, card(7, 2), 7);
    EXPECT_TRUE(shownMessages(t.host).empty());
    EXPECT_EQ(g.yourScore, 3);
    EXPECT_EQ(g.board.shownYourScore, 3) << "the score line was not refreshed";
    EXPECT_EQ(t.host.screen().text(0, 25, 4), "   3");
    EXPECT_EQ(t.host.screen().text(0, 75, 4), "  7 ");
    EXPECT_EQ(g.playCount, 7);
    EXPECT_EQ(g.sequenceLength, 1);
}

TEST(PegCard, AfterACardTheTurnPassesAndThePlayersCardsDrop) {
    struct Case {
        int player;
        int otherPlayer;
    };
    for (const Case c : {Case{1, 2}, Case{2, 1}}) {
        TestGame t;
        Game& g = t.g;
        g.playTurn = c.player;
        g.cardsLeft = {0, 3, 2};
        // A 9 already lies on the table. Sequence, length and count are set together because
        // pegCard builds on all three; the 2 makes 11 and scores nothing, which leaves the refresh
        // out of the picture.
        g.playSequence.cards[1] = card(9, 1);
        g.sequenceLength = 1;
        g.playCount = 9;
        pegCard(g, card(2, 3), 2);
        EXPECT_EQ(g.playTurn, c.otherPlayer);
        EXPECT_EQ(g.lastPlayer, c.player);
        // Only the player of the card loses one: 3 becomes 2 for the computer, 2 becomes 1 for the
        // user.
        EXPECT_EQ(g.cardsLeft[c.player], c.player == 1 ? 2 : 1);
        EXPECT_EQ(g.cardsLeft[c.otherPlayer], c.otherPlayer == 1 ? 3 : 2);
        EXPECT_EQ(g.sequenceLength, 2);
        EXPECT_EQ(g.playSequence.cards[2], card(2, 3));
        EXPECT_EQ(g.playCount, 11);
        EXPECT_EQ(g.myGo + g.yourGo, 0);
        EXPECT_EQ(t.host.screen().text(0, 75, 4), " 11 ");
    }
}

TEST(PegCard, ThirtyOneSetsBothGoFlagsAndEmptiesTheSequence) {
    TestGame t;
    Game& g = t.g;
    g.playTurn = 1;
    g.cardsLeft = {0, 2, 2};
    for (int r : {12, 9, 2}) {
        // Placed by hand rather than through pegCard, so no turn passes and no card is counted off
        // before the one under test. The length is raised first because slots start at 1; 10 + 9 +
        // 2 leaves 21.
        g.playSequence.cards[++g.sequenceLength] = card(r, 1);
        g.playCount += rankValue(r);
    }
    pegCard(g, card(10, 2), 10);
    EXPECT_EQ(g.myScore, 2);
    // Both players count as having said go, although neither did, so a thirty-one closes the
    // sequence for both.
    EXPECT_EQ(g.myGo, 1);
    EXPECT_EQ(g.yourGo, 1);
    EXPECT_EQ(g.sequenceLength, 0);
    // The count stays at 31 for the display while the length is already 0, so the two do not agree
    // at this point.
    EXPECT_EQ(g.playCount, 31);
    EXPECT_EQ(g.playTurn, 2);
    EXPECT_EQ(g.messageText, "THIRTY-ONE FOR TWO");
    EXPECT_EQ(t.host.screen().text(0, 75, 4), " 31 ");
}

TEST(PegCard, FifteenAndThirtyOnePauseNineHundredAndThePairsKeepThePause) {
    struct Case {
        std::vector<int> ranks;
        int pauseBefore;
        std::vector<test::Shown> expected;  // for the last card
    };
    // Fifteen and thirty-one set the pause length to 900, a wait of 2250, and the pair message
    // after them inherits it. A pair alone uses what was stored: 500 gives 1250 and 0 gives no
    // wait.
    const Case cases[] = {
        {{5, 5, 5}, 500, {{"FIFTEEN FOR TWO", 2250}, {"PAIRS FOR SIX", 2250}}},
        {{13, 9, 6, 6}, 0, {{"THIRTY-ONE FOR TWO", 2250}, {"PAIR FOR TWO", 2250}}},
        {{8, 8}, 500, {{"PAIR FOR TWO", 1250}}},
        {{8, 8}, 0, {{"PAIR FOR TWO", 0}}},
    };
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g;
        g.playTurn = 2;
        g.cardsLeft = {0, 4, 4};
        // Plays all cards but the last. Writing i + 1 on the left avoids subtracting from an
        // unsigned size.
        for (std::size_t i = 0; i + 1 < c.ranks.size(); ++i) {
            const CardToken played = card(c.ranks[i], static_cast<int>(i % 4) + 1);
            pegCard(g, played, cardValue(played));
        }
        // Set after the lead-up cards, since one of those may have changed the pause itself.
        g.pauseLength = c.pauseBefore;
        t.host.clearLog();
        const CardToken last = card(c.ranks.back(), 4);
        pegCard(g, last, cardValue(last));
        const auto shown = shownMessages(t.host);
        ASSERT_EQ(shown.size(), c.expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, c.expected[i].text);
            EXPECT_EQ(shown[i].pause, c.expected[i].pause) << shown[i].text;
        }
    }
}

TEST(PegCard, TheScoreLineChangesOnceAfterTheMessages) {
    // Three fives: both messages are shown with the score as it was, then the eight points
    // move the peg in one go.
    TestGame t;
    Game& g = t.g;
    g.playTurn = 2;
    g.cardsLeft = {0, 4, 4};
    pegCard(g, card(5, 1), 5);
    // Gives the turn back to the user, so that all three fives score for the same player and the
    // figure goes from 2 to 10.
    g.playTurn = 2;
    pegCard(g, card(5, 2), 5);
    EXPECT_EQ(g.yourScore, 2);
    g.playTurn = 2;
    t.host.clearLog();
    pegCard(g, card(5, 3), 5);
    const std::string& out = t.host.output();
    const std::size_t pairs = out.find("PAIRS FOR SIX");
    ASSERT_NE(pairs, std::string::npos);
    // The user's figure "  10" is written only after the last message.
    const std::string figure = "\x1bY" + std::string(1, static_cast<char>(32)) +
                               std::string(1, static_cast<char>(25 + 31)) + "  10";
    const std::size_t shownTen = out.find(figure);
    ASSERT_NE(shownTen, std::string::npos);
    EXPECT_GT(shownTen, pairs);
    // A second match would mean that the score line was written again with the same figure.
    EXPECT_EQ(out.find(figure, shownTen + 1), std::string::npos);
}

TEST(CanPlay, ACardFitsWhenTheCountStaysAtMostThirtyOne) {
    struct Case {
        const char* name;
        int player;
        int count;
        std::vector<int> held;  // the unplayed cards, in order
        bool expected;
    };
    // The limit includes 31 itself: 6 at 25, 4 at 27 and an ace at 30 all fit. One fitting card is
    // enough, wherever it stands among the others.
    const Case cases[] = {
        {"a card making exactly 31", 2, 25, {6}, true},
        {"the same for the computer", 1, 25, {6}, true},
        {"queen and king at 27", 2, 27, {12, 13}, false},
        {"queen and king at 27, computer", 1, 27, {12, 13}, false},
        {"one small card among high ones", 1, 27, {12, 4, 13}, true},
        {"ace at 30", 2, 30, {1}, true},
        {"no cards", 2, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t;
        Game& g = t.g;
        g.playCount = c.count;
        const int n = static_cast<int>(c.held.size());
        g.cardsLeft[c.player] = n;
        // The computer's unplayed cards stand in myPlayCards and the user's in workCards, both
        // from slot 1. The aces added below would fit at any count in the table, so reading a slot
        // too far or the wrong player's cards would turn the false cases true.
        for (int i = 1; i <= n; ++i) {
            (c.player == 1 ? g.myPlayCards[i] : g.workCards[i]) = card(c.held[i - 1], 1);
        }
        // A card past the unplayed ones is a card already played: it never counts.
        (c.player == 1 ? g.myPlayCards[n + 1] : g.workCards[n + 1]) = card(1, 2);
        // The other player's cards do not count either.
        g.cardsLeft[3 - c.player] = 1;
        (c.player == 1 ? g.workCards[1] : g.myPlayCards[1]) = card(1, 3);
        EXPECT_EQ(canPlay(g, c.player), c.expected);
    }
}

}  // namespace
}  // namespace crib
