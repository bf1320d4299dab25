#include "rules/table_rules.hpp"

#include <gtest/gtest.h>

namespace crib {
namespace {

constexpr Player kMe = Player::Computer;
constexpr Player kYou = Player::User;

// The two rule sets part on who cuts for the turn-up and who scores for a jack turned up, and
// each answer follows the box from one owner to the other.
TEST(TableRules, TheCutAndTheTurnedJackFollowTheBoxByTheRules) {
    struct Case {
        RuleSet rules;
        Player boxOwner;
        Player cutter;
        Player jackScorer;
    };
    const Case cases[] = {
        {RuleSet::House, kMe, kMe, kYou},
        {RuleSet::House, kYou, kYou, kMe},
        {RuleSet::Standard, kMe, kYou, kMe},
        {RuleSet::Standard, kYou, kMe, kYou},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(turnUpCutter(c.rules, c.boxOwner), c.cutter);
        EXPECT_EQ(turnedJackScorer(c.rules, c.boxOwner), c.jackScorer);
    }
    EXPECT_FALSE(cutForFirstBox(RuleSet::House));
    EXPECT_TRUE(cutForFirstBox(RuleSet::Standard));
}

TEST(TableRules, TheLowerCutHasTheFirstBoxAceLow) {
    EXPECT_EQ(lowerCut(1, 13), kYou);
    EXPECT_EQ(lowerCut(13, 1), kMe);
    EXPECT_EQ(lowerCut(6, 7), kYou);
    EXPECT_EQ(lowerCut(7, 7), std::nullopt);
}

}  // namespace
}  // namespace crib
