// The expected value of each keep: cases worked by hand, and the exact totals held to a
// literal count of every turn-up and every pair the other player could send.

#include "rules/keep_value.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <string_view>
#include <vector>

#include "rules/hand_count.hpp"
#include "support/rules_cards.hpp"

namespace crib {

void PrintTo(const KeepValue& v, std::ostream* os) {
    *os << "hand " << v.handTotal << ", box " << v.boxTotal << ", value " << v.valueTotal;
}

namespace {

using test::cards;

constexpr RuleSet kBothRules[] = {RuleSet::House, RuleSet::Standard};

// The four fives, kept from the last four places: 14 ten-cards are unseen, each a turn-up
// worth 28 (the fives' 20 and four fifteens more), and the other 32 are worth the 20.
TEST(RulesKeepValue, FourFivesAreWorthTheirCountedTurnUps) {
    const auto six = cards<6>({"KS", "QH", "5S", "5H", "5D", "5C"});
    for (RuleSet rules : kBothRules) {
        for (bool myBox : {true, false}) {
            const KeepValues values = keepValues(six, myBox, rules);
            EXPECT_EQ(values.keeps[14].handTotal, 14 * 28 + 32 * 20);
            EXPECT_EQ(values.best, 14);
            const Keep keep = chooseKeepByValue(six, myBox, rules);
            EXPECT_EQ(keep.kept, (cards<4>({"5S", "5H", "5D", "5C"})));
            EXPECT_EQ(keep.discarded, (cards<2>({"KS", "QH"})));
        }
    }
}

// 2 4 6 8 of hearts add to 15 only with an odd turn-up: an ace or a 9 makes two fifteens
// (4); a 3, 5 or 7 two fifteens and a run of three (7); a 2, 4, 6 or 8 a pair (2); a ten-card
// nothing. Unseen: four each of A 3 5 7 9, three each of 2 4 6 8. The standard rules add the
// flush: 4 with every turn-up, 5 with the 9 unseen hearts.
TEST(RulesKeepValue, EvenCardsScoreOnlyWithTheTurnUpsThatCountUp) {
    const auto six = cards<6>({"2H", "4H", "6H", "8H", "KS", "QS"});
    const int house = 4 * 4 + 3 * 4 * 7 + 4 * 4 + 4 * 3 * 2;
    EXPECT_EQ(keepValues(six, true, RuleSet::House).keeps[0].handTotal, house);
    EXPECT_EQ(keepValues(six, true, RuleSet::Standard).keeps[0].handTotal, house + 46 * 4 + 9);
    EXPECT_DOUBLE_EQ(keepValues(six, true, RuleSet::House).keeps[0].hand(), 140.0 / 46);
    // The box of two spades is a flush of 5 when the turn-up and the pair are spades too:
    // 11 unseen spades make C(11,3) sets of three, each the turn-up and the pair 3 ways.
    EXPECT_EQ(keepValues(six, true, RuleSet::Standard).keeps[0].boxTotal -
                  keepValues(six, true, RuleSet::House).keeps[0].boxTotal,
              5 * 3 * 165);
}

// Two sixes of the same ranks: the discarded jack of hearts with the 7 of hearts, or with
// the 7 of diamonds. Fifteens, pairs and runs are the same; knobs and flushes are not.
TEST(RulesKeepValue, KnobsAndFlushesOfTheBoxGoBySuit) {
    const auto withSevenOfHearts = cards<6>({"2C", "3C", "4C", "5C", "JH", "7H"});
    const auto withSevenOfDiamonds = cards<6>({"2C", "3C", "4C", "5C", "JH", "7D"});
    auto box = [](const std::array<Card, 6>& six, RuleSet rules) {
        return keepValues(six, false, rules).keeps[0].boxTotal;
    };
    // Knobs, jack by jack: the discarded jack of hearts with every pair and each unseen
    // heart turned up (11 or 12 of them); an unseen jack in any of the 44 pairs beside it
    // with each other unseen card of its suit turned up.
    const int knobsHH = 11 * 990 + (8 + 12 + 12) * 44;  // clubs, diamonds, spades
    const int knobsHD = 12 * 990 + (8 + 11 + 12) * 44;
    EXPECT_EQ(box(withSevenOfDiamonds, RuleSet::House) - box(withSevenOfHearts, RuleSet::House),
              knobsHD - knobsHH);
    // Two hearts in the box and 11 unseen: a flush of 5 in 3 x C(11,3) cases.
    EXPECT_EQ(box(withSevenOfHearts, RuleSet::Standard) - box(withSevenOfHearts, RuleSet::House),
              5 * 3 * 165);
    EXPECT_EQ(box(withSevenOfDiamonds, RuleSet::Standard),
              box(withSevenOfDiamonds, RuleSet::House));
    // The four clubs kept: a flush of 4 with every turn-up, of 5 with the 9 unseen clubs.
    for (const auto& six : {withSevenOfHearts, withSevenOfDiamonds}) {
        EXPECT_EQ(keepValues(six, true, RuleSet::Standard).keeps[0].handTotal -
                      keepValues(six, true, RuleSet::House).keeps[0].handTotal,
                  46 * 4 + 9);
    }
}

// The index in kKeepPatterns of the keep with the first two cards' places swapped.
int twinOf(int p) {
    std::array<int, 4> twin = kKeepPatterns[p];
    for (int& place : twin) place = place == 0 ? 1 : place == 1 ? 0 : place;
    std::sort(twin.begin(), twin.end());
    for (int q = 0; q < 15; ++q)
        if (kKeepPatterns[q] == twin) return q;
    return -1;
}

// Two cards of one rank in spades and hearts with cards of neither suit: swapping the two
// suits leaves the six as it was, so keeping either of the two is worth the same. Where the
// best keep holds one of them, the first of the two keeps is the one chosen.
TEST(RulesKeepValue, EqualKeepsGoToTheFirstPattern) {
    struct TieCase {
        std::array<std::string_view, 6> six;
        bool myBox;
    };
    const TieCase kCases[] = {
        {{"JS", "JH", "5C", "QC", "KD", "4D"}, false},
        {{"5S", "5H", "10C", "JD", "QD", "KD"}, true},
        {{"5S", "5H", "JC", "QD", "KC", "10D"}, true},
    };
    for (const TieCase& t : kCases) {
        for (RuleSet rules : kBothRules) {
            SCOPED_TRACE(testing::Message() << t.six[0] << ' ' << t.six[2] << ' ' << t.myBox
                                            << (rules == RuleSet::House ? " house" : " standard"));
            const KeepValues values = keepValues(cards(t.six), t.myBox, rules);
            for (int p = 0; p < 15; ++p) EXPECT_EQ(values.keeps[p], values.keeps[twinOf(p)]) << p;
            const int twin = twinOf(values.best);
            ASSERT_NE(twin, values.best) << "the best keep holds only one of the two";
            EXPECT_LT(values.best, twin);
        }
    }
}

// The literal count: every turn-up and every pair of the unseen cards, counted one by one.
struct LiteralTotals {
    std::array<long, 15> hand{};
    std::array<long, 15> box{};
};

LiteralTotals literalTotals(const std::array<Card, 6>& six, RuleSet rules) {
    std::vector<Card> unseen;
    for (const Card& c : test::fullPack()) {
        bool seen = false;
        for (const Card& s : six) seen = seen || s == c;
        if (!seen) unseen.push_back(c);
    }
    const Flush handFlush = rules == RuleSet::Standard ? Flush::Hand : Flush::Never;
    const Flush boxFlush = rules == RuleSet::Standard ? Flush::Box : Flush::Never;
    LiteralTotals totals;
    for (int p = 0; p < 15; ++p) {
        std::array<Card, 4> kept;
        std::array<Card, 2> discarded;
        int k = 0, d = 0;
        for (int i = 0; i < 6; ++i) {
            bool keepIt = false;
            for (int place : kKeepPatterns[p]) keepIt = keepIt || place == i;
            if (keepIt) {
                kept[k++] = six[i];
            } else {
                discarded[d++] = six[i];
            }
        }
        for (std::size_t t = 0; t < unseen.size(); ++t) {
            totals.hand[p] +=
                countHand({kept[0], kept[1], kept[2], kept[3], unseen[t]}, handFlush).total();
            for (std::size_t i = 0; i < unseen.size(); ++i) {
                for (std::size_t j = i + 1; j < unseen.size(); ++j) {
                    if (i == t || j == t) continue;
                    totals.box[p] +=
                        countHand({discarded[0], discarded[1], unseen[i], unseen[j], unseen[t]},
                                  boxFlush)
                            .total();
                }
            }
        }
    }
    return totals;
}

std::vector<std::array<Card, 6>> sixesToCheck() {
    std::vector<std::array<Card, 6>> sixes = {
        cards<6>({"JH", "2H", "5H", "9H", "QH", "KH"}),  // one suit, a jack
        cards<6>({"JS", "JH", "5D", "5C", "JD", "JC"}),  // every jack
        cards<6>({"5S", "5H", "AD", "4D", "JD", "10S"}),
        cards<6>({"3C", "4C", "5C", "6C", "JC", "JS"}),
    };
    std::mt19937 random(14);
    for (int n = 0; n < 4; ++n) {
        std::array<Card, 52> pack = test::fullPack();
        for (int i = 0; i < 6; ++i) std::swap(pack[i], pack[i + random() % (52 - i)]);
        std::array<Card, 6> six;
        std::copy(pack.begin(), pack.begin() + 6, six.begin());
        sixes.push_back(six);
    }
    return sixes;
}

TEST(RulesKeepValue, TotalsAreTheLiteralCountOfEveryCase) {
    for (const auto& six : sixesToCheck()) {
        for (RuleSet rules : kBothRules) {
            SCOPED_TRACE(testing::Message()
                         << (rules == RuleSet::Standard ? "standard " : "house ") << six[0].rank
                         << '/' << int{six[0].suit} << ' ' << six[1].rank << '/' << int{six[1].suit}
                         << ' ' << six[2].rank << '/' << int{six[2].suit} << ' ' << six[3].rank
                         << '/' << int{six[3].suit} << ' ' << six[4].rank << '/' << int{six[4].suit}
                         << ' ' << six[5].rank << '/' << int{six[5].suit});
            const LiteralTotals literal = literalTotals(six, rules);
            for (bool myBox : {true, false}) {
                const KeepValues values = keepValues(six, myBox, rules);
                int best = 0;
                long bestValue = 0;
                for (int p = 0; p < 15; ++p) {
                    const long value =
                        literal.hand[p] * 990 + (myBox ? literal.box[p] : -literal.box[p]);
                    EXPECT_EQ(values.keeps[p].handTotal, literal.hand[p]) << p;
                    EXPECT_EQ(values.keeps[p].boxTotal, literal.box[p]) << p;
                    EXPECT_EQ(values.keeps[p].valueTotal, value) << p;
                    if (p == 0 || value > bestValue) {
                        best = p;
                        bestValue = value;
                    }
                }
                EXPECT_EQ(values.best, best);
                const Keep keep = chooseKeepByValue(six, myBox, rules);
                EXPECT_EQ(keep.kept, keepOf(six, best).kept);
                EXPECT_EQ(keep.discarded, keepOf(six, best).discarded);
            }
        }
    }
}

}  // namespace
}  // namespace crib
