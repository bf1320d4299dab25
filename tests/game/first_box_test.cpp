// The cut for the first box under the standard rules: the lower card has it, equal ranks cut
// again, and the score line names no owner of the box until the cut decides.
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
