// The count the computer shows of its own cards, announcement by announcement, until the
// space bar, under either rules.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "host/host.hpp"
#include "support/rules_cards.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

using test::card;

constexpr Card c(int rank, Suit suit) { return makeCard(rank, suit); }

// Four hand cards, then the turn-up.
std::array<Card, 5> cardsOf(const std::array<const char*, 5>& texts) {
    std::array<Card, 5> cards;
    for (int i = 0; i < 5; ++i) cards[i] = card(texts[i]);
    return cards;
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
TEST(StandardShownCount, TheFlushComesAfterTheRunsAndBeforeKnobs) {
    // 4 5 6 of hearts and the jack of hearts, the turn-up the 9 of hearts: three fifteens
    // (4 5 6, 5 J, 6 9), a run of three, a flush of five, knobs.
    const std::array<Card, 4> hand = {c(4, Suit::Hearts), c(5, Suit::Hearts), c(6, Suit::Hearts),
                                      c(11, Suit::Hearts)};
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        test::ScriptedHost host(" ");
        Game game(host, {.rules = rules});
        game.record.boxOwner = Player::User;
        game.record.hand[Player::Computer] = CardRow<6>(hand);
        game.record.turnUp = c(9, Suit::Hearts);
        game.countComputerCards();
        std::vector<std::string> counts;
        for (const auto& m : test::messageTexts(host))
            if (m.rfind("FIFTEEN", 0) == 0 || m.rfind("RUNS", 0) == 0 || m.rfind("FLUSH", 0) == 0 ||
                m.rfind("KNOBS", 0) == 0 || m.rfind("TOTAL", 0) == 0)
                counts.push_back(m);
        const std::vector<std::string> standard = {
            "FIFTEEN  2",
            "FIFTEEN  4",
            "FIFTEEN  6",
            "RUNS   9",
            "FLUSH  14",
            "KNOBS  15",
            "TOTAL SCORE FOR THESE CARDS =  15   PRESS SPACE TO CONTINUE"};
        const std::vector<std::string> house = {
            "FIFTEEN  2", "FIFTEEN  4",
            "FIFTEEN  6", "RUNS   9",
            "KNOBS  10",  "TOTAL SCORE FOR THESE CARDS =  10   PRESS SPACE TO CONTINUE"};
        EXPECT_EQ(counts, rules == RuleSet::Standard ? standard : house);
        EXPECT_EQ(game.record.score[Player::Computer], rules == RuleSet::Standard ? 15 : 10);
    }
}
}  // namespace
}  // namespace crib
