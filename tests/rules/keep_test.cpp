// The computer's keep with the real turn-up, under either rule set.

#include "rules/keep.hpp"

#include <gtest/gtest.h>

#include <array>

#include "support/rules_cards.hpp"

namespace crib {
namespace {

using test::card;
using test::cards;

// Every card here has an even value, so nothing makes fifteen; with the king of diamonds
// turned up the only points of the house rules are the pair of kings, first found in the
// first keep. The standard rules score four hearts as a flush of 4 and keep them.
TEST(RulesKeep, CountsTheFlushOnlyUnderTheStandardRules) {
    const auto six = cards<6>({"KS", "2H", "4H", "QC", "6H", "8H"});
    const Card turnUp = card("KD");

    const Keep house = chooseKeep(six, turnUp);
    EXPECT_EQ(house.kept, (cards<4>({"KS", "2H", "4H", "QC"})));
    EXPECT_EQ(house.discarded, (cards<2>({"6H", "8H"})));
    const Keep alsoHouse = chooseKeep(six, turnUp, RuleSet::House);
    EXPECT_EQ(alsoHouse.kept, house.kept);

    const Keep standard = chooseKeep(six, turnUp, RuleSet::Standard);
    EXPECT_EQ(standard.kept, (cards<4>({"2H", "4H", "6H", "8H"})));
    EXPECT_EQ(standard.discarded, (cards<2>({"KS", "QC"})));
}

TEST(RulesKeep, KeepOfAPatternTakesItsPositionsInTheOrderDealt) {
    const auto six = cards<6>({"AH", "2C", "3D", "4S", "5H", "6C"});
    const Keep first = keepOf(six, 0);
    EXPECT_EQ(first.kept, (cards<4>({"AH", "2C", "3D", "4S"})));
    EXPECT_EQ(first.discarded, (cards<2>({"5H", "6C"})));
    const Keep middle = keepOf(six, 7);  // positions 0, 2, 3, 5
    EXPECT_EQ(middle.kept, (cards<4>({"AH", "3D", "4S", "6C"})));
    EXPECT_EQ(middle.discarded, (cards<2>({"2C", "5H"})));
    const Keep last = keepOf(six, 14);
    EXPECT_EQ(last.kept, (cards<4>({"3D", "4S", "5H", "6C"})));
    EXPECT_EQ(last.discarded, (cards<2>({"AH", "2C"})));
}

}  // namespace
}  // namespace crib
