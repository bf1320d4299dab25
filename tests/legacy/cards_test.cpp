// The card token and its readers, and the shuffle seeded from the clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cards/card.hpp"
#include "cards/shuffle.hpp"
#include "game/game.hpp"
#include "support/screen_log.hpp"

namespace crib {
namespace {

// The text of rank r with suit letter "A" to "D" (suit 1 to 4), built by hand.
std::string tokenText(int rank, int suit) {
    // The number follows a leading space and has no padding, so the text is three or four
    // characters long: rank 10 with suit 3 gives " 10C", since 'A' + 3 - 1 is 'C'.
    std::string text(" ");
    text += std::to_string(rank);
    text += static_cast<char>('A' + suit - 1);
    return text;
}

using test::ScriptedHost;

TEST(CardToken, ReadsRankAndSuitBack) {
    struct Case {
        const char* text;
        int rank, suit, value;
    };
    // Ranks 11 to 13 must all count 10, while 9 and 1 count as themselves, so a value copied
    // straight from the rank fails here. One-digit and two-digit ranks are mixed because the suit
    // letter moves from the third character to the fourth.
    const Case cases[] = {
        {" 10C", 10, 3, 10}, {" 1A", 1, 1, 1},    {" 13D", 13, 4, 10},
        {" 11B", 11, 2, 10}, {" 12C", 12, 3, 10}, {" 9D", 9, 4, 9},
    };
    for (const auto& c : cases) {
        const CardToken t(c.text);
        EXPECT_EQ(cardRank(t), c.rank) << c.text;
        EXPECT_EQ(suitIndex(t), c.suit) << c.text;
        EXPECT_EQ(cardValue(t), c.value) << c.text;
    }
}

TEST(CardToken, IsTheNumberTextOfTheRankAndTheSuitLetter) {
    EXPECT_EQ(makeToken(13, 4).text(), " 13D");
    EXPECT_EQ(makeToken(13, 4).text().size(), 4u);
    EXPECT_EQ(makeToken(1, 1).text(), " 1A");
    EXPECT_EQ(makeToken(1, 1).text().size(), 3u);
    EXPECT_EQ(makeToken(10, 3).text(), " 10C");
}

// Checks both directions for the whole deck: rank and suit to text and back, and a token read from
// hand-built text against one from makeToken.
TEST(CardToken, EveryCardRoundTrips) {
    std::set<std::string> seen;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const CardToken t = makeToken(rank, suit);
            const std::string expected = tokenText(rank, suit);
            EXPECT_EQ(t.text(), expected);
            EXPECT_EQ(cardRank(t), rank) << expected;
            EXPECT_EQ(suitIndex(t), suit) << expected;
            EXPECT_TRUE(CardToken(expected) == t);
            seen.insert(std::string(t.text()));
        }
    // A set drops duplicates, so 52 entries mean that no two cards share a text.
    EXPECT_EQ(seen.size(), 52u);
}

// Hours and minutes must not reach the seed: "12:34:59" gives 59 * 100 = 5900, the largest seed a
// valid time can give.
TEST(Shuffle, SeedIsTheClockSecondsTimesAHundred) {
    struct Case {
        const char* time;
        int seed;
    };
    const Case cases[] = {{"12:34:00", 0},    {"12:34:59", 5900}, {"00:00:07", 700},
                          {"23:59:30", 3000}, {"09:05:10", 1000}};
    for (const auto& c : cases) EXPECT_EQ(seedFromTime(c.time), c.seed) << c.time;
}

struct ShuffleGame {
    // Members are built in the order they are declared, so host must stay above g, which is
    // constructed from it.
    explicit ShuffleGame(std::string time) : host("", std::move(time)), g(host) { setUpBoard(g); }
    // Copies the texts out, so a pack taken before a second shuffle can still be compared after
    // it. Slots count from 1, so slot 1 lands at index 0.
    std::vector<std::string> pack() {
        std::vector<std::string> p;
        for (int i = 1; i <= 52; ++i) p.emplace_back(g.pack[i].text());
        return p;
    }
    ScriptedHost host;
    Game g;
};

TEST(Shuffle, ShowsShufflingWithThePauseAlreadySet) {
    ShuffleGame s("10:20:30");
    s.g.pauseLength = 500;
    s.g.playTurn = 0;
    shuffle(s.g);
    EXPECT_EQ(test::messagesShown(s.host.output()), std::vector<std::string>{"SHUFFLING"});
    EXPECT_EQ(s.host.screen().text(21, 3, 10), "SHUFFLING ");
    EXPECT_EQ(s.g.messageText, "SHUFFLING");
    // Exactly one wait is expected under the pause length set above, and the shuffle must leave
    // that setting at 500.
    EXPECT_EQ(s.host.waits(), std::vector<long>{1250});
    EXPECT_EQ(s.g.pauseLength, 500);
}

TEST(Shuffle, EveryCardOnceInThePackAndTheWorkRowEmptied) {
    for (const char* time : {"00:00:00", "12:00:17", "23:59:59", "07:30:42"}) {
        ShuffleGame s(time);
        // Leftovers of an earlier hand must not survive the shuffle.
        for (int i = 1; i <= 52; ++i) s.g.workCards[i] = CardToken("*");
        shuffle(s.g);
        std::set<std::string> cards;
        for (const auto& text : s.pack()) {
            const CardToken c(text);
            EXPECT_GE(cardRank(c), 1) << time << " " << text;
            EXPECT_LE(cardRank(c), 13) << time << " " << text;
            EXPECT_TRUE(suitIndex(c) >= 1 && suitIndex(c) <= 4) << time << " " << text;
            // Rebuilding the token catches a text that reads as a valid card but is spelled
            // differently, which the set below would count as a separate card.
            EXPECT_TRUE(makeToken(cardRank(c), suitIndex(c)) == c) << time << " " << text;
            cards.insert(text);
        }
        // With every text a valid card, 52 different ones can only be the full deck, each card
        // once.
        EXPECT_EQ(cards.size(), 52u) << time;
        for (int i = 1; i <= 52; ++i) EXPECT_TRUE(s.g.workCards[i].empty()) << time << " slot " << i;
    }
}

// The first three times all give seed 3300 and the fourth gives 3400.
TEST(Shuffle, SameSecondsInAnyMinuteOrHourGiveTheSamePack) {
    ShuffleGame a("01:02:33"), b("17:45:33"), c("23:59:33"), other("01:02:34");
    for (auto* s : {&a, &b, &c, &other}) shuffle(s->g);
    EXPECT_EQ(a.pack(), b.pack());
    EXPECT_EQ(a.pack(), c.pack());
    EXPECT_NE(a.pack(), other.pack());
    // A second shuffle in the same game starts the source afresh as well.
    const auto first = a.pack();
    // The seconds are again 33. A source that carried on from the first shuffle would deal a
    // different pack here.
    a.host.setTime("05:06:33");
    shuffle(a.g);
    EXPECT_EQ(a.pack(), first);
}

// The pack built from the rules of the shuffle, on a freshly seeded mt19937 whose output
// over 2^32 is the real x: the ordered deck, and a draw for each pack position that is
// drawn again while it hits a slot already taken.
std::vector<std::string> expectedPack(std::uint32_t seed) {
    std::mt19937 source(seed);
    // Slot 0 stays unused so that draws of 1 to 52 index the deck directly; suit s and rank r
    // stand at 13 * s + r, the last card at 13 * 3 + 13 = 52.
    std::vector<std::string> deck(53);
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= 13; ++r)
            deck[13 * s + r] = tokenText(r, s + 1);
    std::vector<std::string> pack;
    while (pack.size() < 52) {
        const double x = static_cast<double>(source()) / 4294967296.0;
        // x is below 1, so k runs from 1 to 52 and cannot pass the end of the deck. For example, x
        // = 0.5 gives 26 + 1 = 27, the slot of " 1C".
        const int k = static_cast<int>(std::floor(x * 52)) + 1;
        // A rejected draw still uses up one number from the source, so the count of draws varies
        // with the seed and every later card depends on it.
        if (deck[k].empty()) continue;
        pack.push_back(deck[k]);
        deck[k].clear();
    }
    return pack;
}

// The fixed list stands apart from expectedPack, so a mistake shared by that helper and the
// shuffle would still show. The loop then compares full packs for all sixty possible seeds.
TEST(Shuffle, PackFollowsTheDrawsOfTheSeededSource) {
    // Worked out by hand from the generator's published algorithm for seed 1700.
    const std::vector<std::string> top13 = {" 6C", " 11D", " 3A", " 7D", " 10B", " 13D", " 8C",
                                            " 7C", " 8B",  " 7B",  " 11C", " 6D", " 1C"};
    ShuffleGame golden("08:15:17");
    shuffle(golden.g);
    const auto pack = golden.pack();
    EXPECT_EQ(std::vector<std::string>(pack.begin(), pack.begin() + 13), top13);

    for (int seconds = 0; seconds < 60; ++seconds) {
        std::string time("12:00:");
        // Tens and units are added separately to keep the leading zero: 7 seconds becomes
        // "12:00:07", seed 700.
        time += static_cast<char>('0' + seconds / 10);
        time += static_cast<char>('0' + seconds % 10);
        ShuffleGame s(time);
        shuffle(s.g);
        EXPECT_EQ(s.pack(), expectedPack(static_cast<std::uint32_t>(seconds * 100))) << time;
    }
}

}  // namespace
}  // namespace crib
