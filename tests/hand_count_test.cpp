// The count of a hand or the box: the points of five cards kind by kind, and the count the
// computer shows of its own cards, announcement by announcement, until the space bar.

#include "rules/hand_count.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "host/host.hpp"
#include "support/rules_cards.hpp"
#include "support/scripted_host.hpp"

namespace crib {

namespace {

using test::card;

// The count done step by step as the rules read, with nothing clever: sort the five cards by
// rank, then look at every set of cards that could score. The game's own count is held to it.
HandCount literalCount(const std::array<Card, 5>& given) {
    std::array<Card, 5> s = given;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i < 4; ++i) {
            if (s[i].rank > s[i + 1].rank) {
                std::swap(s[i], s[i + 1]);
                swapped = true;
            }
        }
    }
    auto runs = [&](std::initializer_list<int> slots) {
        const int* p = slots.begin();
        for (std::size_t k = 1; k < slots.size(); ++k)
            if (s[p[k]].rank != s[p[k - 1]].rank + 1) return false;
        return true;
    };

    HandCount c;
    if (runs({0, 1, 2, 3, 4})) {
        c.runPoints = 5;
    } else {
        for (auto set : {std::initializer_list<int>{0, 1, 2, 3},
                         {0, 1, 2, 4},
                         {0, 1, 3, 4},
                         {0, 2, 3, 4},
                         {1, 2, 3, 4}})
            if (runs(set)) c.runPoints += 4;
        if (c.runPoints == 0) {
            for (auto set : {std::initializer_list<int>{0, 1, 2},
                             {0, 1, 3},
                             {0, 1, 4},
                             {0, 2, 3},
                             {0, 2, 4},
                             {0, 3, 4},
                             {1, 2, 3},
                             {1, 2, 4},
                             {1, 3, 4},
                             {2, 3, 4}})
                if (runs(set)) c.runPoints += 3;
        }
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (s[i].rank == s[j].rank) c.pairPoints += 2;
    for (int i = 0; i < 4; ++i)
        if (given[i].rank == 11 && given[i].suit == given[4].suit) c.knobPoints = 1;
    for (int set = 0; set < 32; ++set) {
        int members = 0, sum = 0;
        for (int i = 0; i < 5; ++i) {
            if (set & (1 << i)) {
                ++members;
                sum += rankValue(s[i].rank);
            }
        }
        if (members >= 2 && sum == 15) c.fifteenPoints += 2;
    }
    return c;
}

// Four hand cards, then the turn-up.
std::array<Card, 5> cardsOf(const std::array<const char*, 5>& texts) {
    std::array<Card, 5> cards;
    for (int i = 0; i < 5; ++i) cards[i] = card(texts[i]);
    return cards;
}

struct CountCase {
    const char* name;
    std::array<const char*, 5> cards;  // four hand cards, then the turn-up
    HandCount expected;                // fifteens, pairs, runs, knobs
    int total;
};

const CountCase kCases[] = {
    {"three fives, jack and the five of its suit",
     {"5H", "5C", "5D", "JS", "5S"},
     {16, 12, 0, 1},
     29},
    {"three fives, jack of another suit", {"5H", "5C", "5D", "JH", "5S"}, {16, 12, 0, 0}, 28},
    {"four fives and a turned-up jack", {"5H", "5C", "5D", "5S", "JH"}, {16, 12, 0, 0}, 28},
    {"ace to five", {"AH", "2C", "3D", "4S", "5H"}, {2, 0, 5, 0}, 7},
    {"five to ace, given downwards", {"5H", "4C", "3D", "2S", "AH"}, {2, 0, 5, 0}, 7},
    {"triple run of three", {"7H", "7C", "7D", "8S", "9H"}, {6, 6, 9, 0}, 21},
    {"double-double run", {"2H", "2C", "3D", "3S", "4H"}, {0, 4, 12, 0}, 16},
    {"double run of four", {"10H", "JC", "QD", "KS", "KH"}, {0, 2, 8, 0}, 10},
    {"no run through king and ace", {"QH", "KC", "AD", "2S", "3H"}, {4, 0, 3, 0}, 7},
    {"jack as the highest card scores knobs", {"2H", "3C", "4D", "JS", "6S"}, {4, 0, 3, 1}, 8},
    {"turned-up jack sorts first but scores nothing",
     {"QH", "KC", "QD", "KS", "JH"},
     {0, 4, 12, 0},
     16},
    // Sorted, the turned-up jack comes first and a king of its suit last: knobs looks at the
    // cards as they were given.
    {"turned-up jack with a king of its suit in the hand",
     {"QH", "KC", "QD", "KH", "JH"},
     {0, 4, 12, 0},
     16},
    {"hand jack of another suit than a turned-up jack",
     {"JC", "2D", "3S", "4H", "JH"},
     {4, 2, 3, 0},
     9},
    {"five of one suit: no flush", {"2H", "4H", "6H", "8H", "QH"}, {0, 0, 0, 0}, 0},
    {"four of one suit and a turn-up of another", {"AC", "3C", "9C", "KC", "7D"}, {0, 0, 0, 0}, 0},
    {"run of four with a stray card", {"3H", "4C", "5D", "6S", "9H"}, {4, 0, 4, 0}, 8},
    {"double run of three and fifteens", {"4H", "4C", "5D", "6S", "KH"}, {6, 2, 6, 0}, 14},
};

TEST(CountHand, ScoresEachKindOfTheTable) {
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.name);
        const auto cards = cardsOf(t.cards);
        const HandCount got = countHand(cards);
        EXPECT_EQ(got, t.expected);
        EXPECT_EQ(got.total(), t.total);
        EXPECT_EQ(literalCount(cards), t.expected) << "the reference count disagrees";
    }
}

// Every four-card hand with every turn-up: the game's count is the literal one, kind by
// kind. The totals also show the known gaps of the count.
TEST(CountHand, AgreesWithTheLiteralCountOnEveryDeal) {
    std::array<long, 30> histogram{};
    long deals = 0, mismatches = 0;
    test::forEveryDeal([&](const std::array<Card, 5>& cards) {
        const HandCount got = countHand(cards);
        if (!(got == literalCount(cards)) && ++mismatches <= 5) {
            ADD_FAILURE() << "hand " << test::textOf(cards[0]) << ' ' << test::textOf(cards[1])
                          << ' ' << test::textOf(cards[2]) << ' ' << test::textOf(cards[3])
                          << " turn-up " << test::textOf(cards[4]);
        }
        if (got.total() < 0 || got.total() > 29) {
            ADD_FAILURE() << "a count of " << got.total();
            return false;
        }
        ++histogram[got.total()];
        ++deals;
        return true;
    });
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(deals, 12994800);
    for (int never : {19, 25, 26, 27}) EXPECT_EQ(histogram[never], 0) << never;
    EXPECT_EQ(histogram[29], 4);  // the jack of each suit with its five turned up
    EXPECT_EQ(histogram[28], 76);
}

// The order of the four hand cards does not matter; which card is the turn-up does.
TEST(CountHand, AgreesWithTheLiteralCountInAnyOrder) {
    const std::array<Card, 52> ordered = test::fullPack();
    std::mt19937 random(20240611);
    std::array<int, 52> deck;
    for (int i = 0; i < 52; ++i) deck[i] = i;
    for (int n = 0; n < 1000000; ++n) {
        for (int i = 0; i < 5; ++i) std::swap(deck[i], deck[i + random() % (52 - i)]);
        std::array<Card, 5> cards;
        for (int i = 0; i < 5; ++i) cards[i] = ordered[deck[i]];
        ASSERT_EQ(countHand(cards), literalCount(cards)) << "draw " << n;
    }
}

// The computer counting its hand on the scripted host. The user owns the box, so the hand is
// all that is counted.
class ShownCount : public ::testing::Test {
  protected:
    void SetUp() override {
        game.screen().start();
        // A short pause named before the count: the count's own messages pause long.
        game.say("", Pause::Short);
        host.clearLog();
    }

    void deal(const std::array<const char*, 5>& texts) {
        const auto cards = cardsOf(texts);
        game.record.hand[Player::Computer] =
            CardRow<6>(std::array<Card, 4>{cards[0], cards[1], cards[2], cards[3]});
        game.record.turnUp = cards[4];
        game.record.boxOwner = Player::User;
    }

    // What the count showed: each message as it stood on the message line while it paused
    // (followed by "/N" when the pause was not the long one of 2250), other waits as
    // "wait N", the keys read as "key C", and each run of peg steps as "pegs".
    std::vector<std::string> transcript() const {
        std::vector<std::string> lines;
        VirtualTerminal vt;
        for (const auto& e : host.events()) {
            const bool board = e.kind == test::Event::Tone ||
                               (e.kind == test::Event::Wait && (e.value == 60 || e.value == 200));
            if (board) {
                if (lines.empty() || lines.back() != "pegs") lines.push_back("pegs");
            } else if (e.kind == test::Event::Write) {
                vt.feed(e.bytes);
            } else if (e.kind == test::Event::Wait && e.value == 2000) {
                lines.push_back("wait 2000");
            } else if (e.kind == test::Event::Wait) {
                std::string line = vt.text(21, 3, 69);
                line.erase(line.find_last_not_of(' ') + 1);
                if (e.value != 2250) line += " /" + std::to_string(e.value);
                lines.push_back(line);
            } else if (e.kind == test::Event::Key) {
                lines.push_back("key " + std::string(1, static_cast<char>(e.value)));
            }
        }
        return lines;
    }

    test::ScriptedHost host;
    Game game{host};
};

const std::string kTotal29 = "TOTAL SCORE FOR THESE CARDS =  29   PRESS SPACE TO CONTINUE";

TEST_F(ShownCount, AnnouncesRunningTotalsThenTheTotalAndWaitsForSpace) {
    host.addKeys("x ");
    deal({"5H", "JS", "5C", "5D", "5S"});
    game.countComputerCards();

    const std::vector<std::string> expected = {
        "DRAWING TO SCREEN /1250",
        "FIFTEEN  2",
        "FIFTEEN  4",
        "FIFTEEN  6",
        "FIFTEEN  8",
        "FIFTEEN  10",
        "FIFTEEN  12",
        "FIFTEEN  14",
        "FIFTEEN  16",
        "PAIRS  28",
        "KNOBS  29",
        "wait 2000",
        kTotal29,
        "key x",
        kTotal29,
        "key  ",
        "pegs",  // the points go on the board once the space bar is pressed
    };
    EXPECT_EQ(transcript(), expected);
    EXPECT_EQ(host.keysRead(), 2);
    EXPECT_EQ(game.record.score[Player::Computer], 29);
    EXPECT_EQ(game.record.pointsFor[Player::Computer][static_cast<int>(Points::Hand)], 29);
    EXPECT_EQ(game.screen().shownScore(Player::Computer), 29);

    // The scorer's own delay is no pause setting: the count leaves the long pause behind.
    host.clearLog();
    game.say("NEXT");
    EXPECT_EQ(host.waits(), std::vector<long>{2250});
}

TEST_F(ShownCount, ShowsRunsBetweenPairsAndKnobs) {
    host.addKeys(" ");
    deal({"JH", "JC", "QD", "10S", "9C"});  // the jack of the turn-up's suit in the hand
    game.countComputerCards();
    // Fifteens none; pair of jacks 2; double run of four 8; knobs 1.
    const std::vector<std::string> expected = {
        "DRAWING TO SCREEN /1250",
        "PAIRS  2",
        "RUNS   10",
        "KNOBS  11",
        "wait 2000",
        "TOTAL SCORE FOR THESE CARDS =  11   PRESS SPACE TO CONTINUE",
        "key  ",
        "pegs",
    };
    EXPECT_EQ(transcript(), expected);
}

TEST_F(ShownCount, OnlySpaceEndsTheCount) {
    host.addKeys("\r\nAqq ");
    deal({"2H", "4H", "6H", "8H", "QH"});
    game.countComputerCards();

    const std::string total = "TOTAL SCORE FOR THESE CARDS =  0   PRESS SPACE TO CONTINUE";
    const std::vector<std::string> expected = {
        "DRAWING TO SCREEN /1250",
        "wait 2000",
        total,
        "key \r",
        total,
        "key \n",
        total,
        "key A",
        total,
        "key q",
        total,
        "key q",
        total,
        "key  ",
    };
    EXPECT_EQ(transcript(), expected);
    EXPECT_EQ(game.record.score[Player::Computer], 0);
}

TEST_F(ShownCount, EndOfInputAtTheTotalUnwindsBeforeThePointsAreAdded) {
    deal({"AH", "2C", "3D", "4S", "5H"});
    EXPECT_THROW(game.countComputerCards(), InputEnded);
    EXPECT_EQ(host.screen().text(21, 3, 59),
              "TOTAL SCORE FOR THESE CARDS =  7   PRESS SPACE TO CONTINUE ");
    EXPECT_EQ(game.record.score[Player::Computer], 0);
    EXPECT_TRUE(host.tones().empty());
}

}  // namespace
}  // namespace crib
