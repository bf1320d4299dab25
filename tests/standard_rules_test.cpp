// The standard rules where they differ from the house rules, step by step: the flush in the
// count shown, his heels and the cut whoever owns the box, and the cut for the first box.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "rules/shuffle.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

constexpr Card c(int rank, Suit suit) { return makeCard(rank, suit); }

// A scripted host whose shuffles take the seeds given, in order.
class SeedsHost : public test::ScriptedHost {
  public:
    SeedsHost(std::string keys, std::deque<std::uint32_t> seeds)
        : ScriptedHost(std::move(keys)), seeds_(std::move(seeds)) {}
    std::uint32_t seed() override {
        const std::uint32_t s = seeds_.front();
        seeds_.pop_front();
        return s;
    }

  private:
    std::deque<std::uint32_t> seeds_;
};

TEST(StandardRules, TheCountShowsTheFlushAfterTheRunsAndBeforeKnobs) {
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

// A jack turned up: 2 for the owner of the box (his heels) under the standard rules, for the
// other player under the house rules; the cut is the other player's under the standard rules,
// the owner's under the house rules.
TEST(StandardRules, HisHeelsAndTheCutWhoeverOwnsTheBox) {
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
        r.hand[Player::User] = CardRow<6>(
            std::array<Card, 6>{c(2, Suit::Clubs), c(3, Suit::Hearts), c(5, Suit::Spades),
                                c(9, Suit::Diamonds), c(12, Suit::Hearts), c(13, Suit::Clubs)});
        r.box = CardRow<4>(std::array<Card, 2>{c(1, Suit::Spades), c(4, Suit::Spades)});
        r.turnUp = c(11, Suit::Diamonds);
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

// The first cards of two packs: the seed of a pack whose two cut cards are of one rank, and of
// one where the user's is lower, and one where it is higher.
std::uint32_t seedWhere(bool (*fits)(Card yours, Card mine)) {
    for (std::uint32_t s = 0;; ++s) {
        const Pack pack = shuffledPack(s);
        if (fits(pack[0], pack[26])) return s;
    }
}

TEST(StandardRules, TheLowerCutHasTheFirstBoxAndEqualRanksCutAgain) {
    const std::uint32_t equal = seedWhere([](Card y, Card m) { return y.rank == m.rank; });
    const std::uint32_t lower = seedWhere([](Card y, Card m) { return y.rank < m.rank; });
    const std::uint32_t higher = seedWhere([](Card y, Card m) { return y.rank > m.rank; });
    for (const bool yoursLower : {true, false}) {
        SeedsHost host("  ", {equal, yoursLower ? lower : higher});
        Game game(host, {.rules = RuleSet::Standard});
        game.cutForFirstBox();
        const auto shown = test::messageTexts(host);
        const std::vector<std::string> expected = {
            "PRESS SPACE BAR TO CUT FOR THE FIRST BOX",
            "EQUAL CARDS - CUT AGAIN",
            "PRESS SPACE BAR TO CUT FOR THE FIRST BOX",
            yoursLower ? "YOUR CARD IS LOWER - THE FIRST BOX IS YOURS"
                       : "MY CARD IS LOWER - THE FIRST BOX IS MINE",
        };
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(game.record.boxOwner, yoursLower ? Player::User : Player::Computer);
    }
}

// The score line names no owner of the box while the players cut for the first box: a blank
// of the owner's width, in the score line's rendition, until the cut decides; then the owner.
TEST(StandardRules, TheScoreLineNamesNoOwnerOfTheBoxUntilTheCut) {
    const std::uint32_t equal = seedWhere([](Card y, Card m) { return y.rank == m.rank; });
    const std::uint32_t lower = seedWhere([](Card y, Card m) { return y.rank < m.rank; });
    const std::uint32_t higher = seedWhere([](Card y, Card m) { return y.rank > m.rank; });
    for (const bool yoursLower : {true, false}) {
        SeedsHost host("", {equal, yoursLower ? lower : higher});
        std::vector<std::string> owners;  // at each press of the space bar to cut
        host.onKey = [&](test::ScriptedHost& h) {
            if (owners.size() == 2) return -1;
            owners.push_back(h.screen().text(0, 35, 5));
            for (int col = 35; col < 40; ++col) {
                EXPECT_TRUE(h.screen().at(0, col).reverse) << col;
                EXPECT_TRUE(h.screen().at(0, col).emphasis) << col;
            }
            return static_cast<int>(' ');
        };
        Game game(host, {.rules = RuleSet::Standard});
        game.screen().start();
        game.cutForFirstBox();
        EXPECT_EQ(owners, (std::vector<std::string>{"     ", "     "}));
        EXPECT_EQ(host.screen().text(0, 35, 5), yoursLower ? "YOURS" : "MINE ");
        // The owner stands from the message that tells who has the box.
        const std::string out = host.output();
        const std::size_t told = out.find(yoursLower ? "YOUR CARD IS LOWER" : "MY CARD IS LOWER");
        ASSERT_NE(told, std::string::npos);
        EXPECT_LT(out.rfind(yoursLower ? "YOURS" : "MINE ", told), told);
        EXPECT_EQ(out.find(yoursLower ? "YOURS" : "MINE "),
                  out.rfind(yoursLower ? "YOURS" : "MINE ", told));
    }
}

}  // namespace
}  // namespace crib
