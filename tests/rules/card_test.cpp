// The card as a value, the pack mixed from a seed, the seed read from the clock, and the
// shuffle step of the game that puts the mixed pack in the record.

#include "rules/card.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "rules/shuffle.hpp"
#include "support/rules_cards.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

using test::card;

TEST(Card, KeepsItsRankAndSuitAndCountsCourtCardsAsTen) {
    struct Case {
        int rank;
        Suit suit;
        int value;
    };
    const Case cases[] = {
        {1, Suit::Hearts, 1},  {9, Suit::Spades, 9},     {10, Suit::Diamonds, 10},
        {11, Suit::Clubs, 10}, {12, Suit::Diamonds, 10}, {13, Suit::Spades, 10},
    };
    for (const auto& c : cases) {
        const Card made = makeCard(c.rank, c.suit);
        EXPECT_EQ(made.rank, c.rank);
        EXPECT_EQ(made.suit, static_cast<int>(c.suit));
        EXPECT_EQ(cardValue(made), c.value) << c.rank;
    }
}

TEST(Card, SortByRankIsStableAndLooksAtTheRankOnly) {
    std::array<Card, 5> cards = {card("5C"), card("3H"), card("5H"), card("3D"), card("AS")};
    sortByRank(cards);
    const std::array<Card, 5> sorted = {card("AS"), card("3H"), card("3D"), card("5C"), card("5H")};
    EXPECT_EQ(cards, sorted);
}

// The random source is mt19937 on every standard library: the standard fixes its 10000th
// output from the default seed.
TEST(Shuffle, TheRandomSourceGivesTheSameRealsOnEveryLibrary) {
    RandomSource source(5489);
    double x = 0;
    for (int i = 0; i < 10000; ++i) {
        x = source.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    EXPECT_EQ(x, 4123659995.0 / 4294967296.0);
}

TEST(Shuffle, ThePackFollowsTheDrawsOfTheSeededSource) {
    // Worked out by hand from the generator's published algorithm for seed 1700, the clock's
    // seconds 17: every draw that hits a card already taken is spent and drawn again.
    const std::vector<std::string> top13 = {"6D", "JS", "3H", "7S", "10C", "KS", "8D",
                                            "7D", "8C", "7C", "JD", "6S",  "AD"};
    const Pack pack = shuffledPack(1700);
    std::vector<std::string> top;
    for (int i = 0; i < 13; ++i) top.push_back(test::textOf(pack[i]));
    EXPECT_EQ(top, top13);
}

TEST(Shuffle, EveryCardOnceInThePack) {
    for (std::uint32_t seed : {0u, 100u, 1700u, 5900u, 12345u, 4294967295u}) {
        const Pack pack = shuffledPack(seed);
        std::set<std::pair<int, int>> cards;
        for (Card c : pack) {
            EXPECT_TRUE(c.rank >= 1 && c.rank <= 13) << seed << " " << int{c.rank};
            EXPECT_TRUE(c.suit >= 1 && c.suit <= 4) << seed << " " << int{c.suit};
            cards.insert({c.rank, c.suit});
        }
        EXPECT_EQ(cards.size(), 52u) << seed;
    }
    EXPECT_NE(shuffledPack(0), shuffledPack(100));
}

// The shuffle step on the scripted host: the clock of the host gives the seed.
struct ShuffleGame {
    explicit ShuffleGame(std::string time) : host("", std::move(time)), game(host) {}
    test::ScriptedHost host;
    Game game;
};

TEST(ShuffleStep, ShowsShufflingWithThePauseAlreadySet) {
    ShuffleGame s("10:20:30");
    s.game.screen().start();
    s.game.say("", Pause::Short);
    s.host.clearLog();
    s.game.shuffle();
    EXPECT_EQ(s.host.screen().text(21, 3, 10), "SHUFFLING ");
    EXPECT_EQ(s.host.waits(), std::vector<long>{1250});
    // The shuffle names no pause of its own: the next message keeps the short one too.
    s.game.say("DEALING ");
    EXPECT_EQ(s.host.waits(), (std::vector<long>{1250, 1250}));
}

TEST(ShuffleStep, PutsThePackOfTheHostsSeedInTheRecord) {
    ShuffleGame s("08:15:17");
    // Leftovers of an earlier hand must not survive the shuffle.
    s.game.record.pack.fill(card("KS"));
    s.game.shuffle();
    EXPECT_TRUE(s.game.record.shuffled);
    EXPECT_EQ(test::textOf(s.game.record.pack[0]), "6D");
    EXPECT_EQ(test::textOf(s.game.record.pack[12]), "AD");
    EXPECT_EQ(recordProblem(s.game.record), "");
}

// Every shuffle asks the host for its seed and starts the source afresh from it.
TEST(ShuffleStep, EachShuffleStartsAfreshFromTheHostsSeed) {
    ShuffleGame a("01:02:33"), other("01:02:34");
    a.game.shuffle();
    other.game.shuffle();
    EXPECT_NE(a.game.record.pack, other.game.record.pack);
    const Pack first = a.game.record.pack;
    a.game.shuffle();
    EXPECT_EQ(a.game.record.pack, first);
}

}  // namespace
}  // namespace crib
