// The strong computer's figures by value, against the plain reference of tests/support: the
// margin of each card in the play, its chance of winning near the end, the chance of each keep
// near the end, the entries of the play table and of the table of chances. Where the engine
// draws hands, it must agree within four standard errors of its draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "rules/keep.hpp"
#include "rules/strong.hpp"
#include "support/reference_engine.hpp"
#include "support/rules_cards.hpp"

namespace crib {
namespace {

using test::card;
using test::cards;

// A position in the play: self's six and its two in the box, the turn-up, the play so far as
// "s5H" (self played the five of hearts), "o10S" (the other), "sgo", "ogo", and the scores.
struct Position {
    const char* name;
    RuleSet rules;
    bool selfBox;
    int selfScore;
    int otherScore;
    std::array<std::string_view, 6> six;
    std::array<std::string_view, 2> discards;
    std::string_view turnUp;
    std::vector<std::string_view> events;
};

TableView viewOf(const Position& p) {
    TableView v;
    v.rules = p.rules;
    v.selfBox = p.selfBox;
    v.selfScore = p.selfScore;
    v.otherScore = p.otherScore;
    v.dealt = cards<6>(p.six);
    v.discards = cards<2>(p.discards);
    v.turnUp = card(p.turnUp);
    for (std::string_view e : p.events)
        v.play.push_back({e[0] == 's', e.substr(1) == "go" ? Card{} : card(e.substr(1))});
    return v;
}

constexpr RuleSet H = RuleSet::House;
constexpr RuleSet S = RuleSet::Standard;

// Far from the end the margins alone; in reach of the end (either within 30 of 121) the chances
// as well. Every kind: both rule sets, either seat, self holding one to four cards, after a go
// and after 31, each side a few points from the goal, a jack turned up.
const Position kPositions[] = {
    // The margins.
    {"house, other's box, after 31 self leads with two",
     H,
     false,
     40,
     52,
     {"7H", "KC", "3S", "4D", "QH", "2C"},
     {"QH", "2C"},
     "8S",
     {"s7H", "o5S", "sKC", "o9D"}},
    {"standard, the same",
     S,
     false,
     40,
     52,
     {"7H", "KC", "3S", "4D", "QH", "2C"},
     {"QH", "2C"},
     "8S",
     {"s7H", "o5S", "sKC", "o9D"}},
    {"house, self's box, three against two",
     H,
     true,
     10,
     20,
     {"4H", "6C", "9S", "KD", "QH", "2C"},
     {"QH", "2C"},
     "JS",
     {"o5S", "s4H", "o7D"}},
    {"standard, self's box, a run in any order to be had",
     S,
     true,
     10,
     20,
     {"4H", "6C", "9S", "KD", "QH", "2C"},
     {"QH", "2C"},
     "JS",
     {"o5S", "s4H", "o7D"}},
    {"house, after the other's go: its cards worth 3 or more",
     H,
     false,
     0,
     0,
     {"10S", "9C", "5H", "6H", "QH", "4S"},
     {"QH", "4S"},
     "2D",
     {"s10S", "o8D", "s9C", "o2S", "sgo", "ogo"}},
    {"standard, after 31, self to play two against one",
     S,
     true,
     60,
     70,
     {"8H", "7C", "5S", "AD", "KH", "2C"},
     {"KH", "2C"},
     "JD",
     {"oKS", "s8H", "o6D", "s7C", "oQC"}},
    {"house, self's last card against the other's last",
     H,
     false,
     30,
     30,
     {"8H", "7C", "5S", "3D", "KH", "2C"},
     {"KH", "2C"},
     "9D",
     {"s8H", "oKS", "s7C", "o6D", "s5S", "oQC"}},
    {"house, self's box, four cards against three",
     H,
     true,
     0,
     0,
     {"5H", "5S", "JD", "4C", "6D", "KS"},
     {"6D", "KS"},
     "3C",
     {"o10H"}},

    // Near the end.
    {"house, self needs 2, the other needs 1 and led",
     H,
     true,
     119,
     120,
     {"6H", "10C", "8S", "7D", "QH", "4S"},
     {"QH", "4S"},
     "2D",
     {"o9S", "s10C", "o2H"}},
    {"standard, self needs 3 without the box, counts first",
     S,
     false,
     118,
     117,
     {"5H", "5C", "9S", "KD", "QH", "2C"},
     {"QH", "2C"},
     "JD",
     {"s9S", "oKS", "sKD", "ogo", "sgo", "o4C"}},
    {"house, the other needs 4 with the box, self holds one",
     H,
     false,
     112,
     117,
     {"8H", "7C", "5S", "3D", "KH", "2C"},
     {"KH", "2C"},
     "9D",
     {"s8H", "oKS", "s7C", "o6D", "s5S", "oQC"}},
    {"standard, self's box, both a few points short",
     S,
     true,
     115,
     116,
     {"8H", "7C", "5S", "AD", "KH", "2C"},
     {"KH", "2C"},
     "JD",
     {"oKS", "s8H", "o6D", "s7C", "oQC"}},
    {"house, self's box, after a go, the other holds one",
     H,
     true,
     110,
     113,
     {"10S", "9C", "5H", "6H", "QH", "4S"},
     {"QH", "4S"},
     "2D",
     {"o8D", "s10S", "o2S", "s9C", "ogo", "sgo", "o3C"}},
    {"standard, the end out of reach in this hand: the next box decides",
     S,
     false,
     96,
     98,
     {"8H", "7C", "5S", "3D", "KH", "2C"},
     {"KH", "2C"},
     "9D",
     {"s8H", "oKS", "s7C", "o6D", "s5S", "oQC"}},
    {"house, the same with self's box",
     H,
     true,
     96,
     98,
     {"8H", "7C", "5S", "AD", "KH", "2C"},
     {"KH", "2C"},
     "JD",
     {"oKS", "s8H", "o6D", "s7C", "oQC"}},
    {"standard, self needs 1 and a go wins it",
     S,
     false,
     120,
     110,
     {"KH", "QC", "5S", "AD", "6H", "2C"},
     {"6H", "2C"},
     "4D",
     {"sKH", "oJS", "s5S", "o6D"}},
};

// Whether the play of a position could have happened, ending with self on turn: each in turn,
// every card within 31, a go only from who holds no card that fits, the one after the last
// card's player leading anew.
bool couldHappen(const TableView& v) {
    std::vector<Card> held(v.dealt.begin(), v.dealt.end());
    for (Card d : v.discards) held.erase(std::find(held.begin(), held.end(), d));
    int count = 0;
    int turn = v.selfBox ? 1 : 0;
    int last = -1;
    std::array<bool, 2> go{};
    for (const PlayEvent& e : v.play) {
        const int who = e.bySelf ? 0 : 1;
        if (who != turn) return false;
        if (e.card.rank == 0) {
            if (who == 0)
                for (Card c : held)
                    if (count + cardValue(c) <= 31) return false;
            go[static_cast<std::size_t>(who)] = true;
            if (go[0] && go[1]) {
                count = 0;
                go = {};
                turn = 1 - last;
            } else {
                turn = 1 - who;
            }
            continue;
        }
        if (who == 0) {
            const auto at = std::find(held.begin(), held.end(), e.card);
            if (at == held.end()) return false;
            held.erase(at);
        }
        count += cardValue(e.card);
        if (count > 31) return false;
        if (count == 31) {
            count = 0;
            go = {};
        }
        last = who;
        turn = 1 - who;
    }
    return turn == 0 && !held.empty();
}

bool inReach(const TableView& v) {
    return v.winningScore - v.selfScore <= 30 || v.winningScore - v.otherScore <= 30;
}

TEST(StrongReference, EveryCardOfEveryPositionAsTheReferenceHasIt) {
    int compared = 0;
    double largest = 0;
    for (const Position& p : kPositions) {
        SCOPED_TRACE(p.name);
        const TableView v = viewOf(p);
        ASSERT_TRUE(couldHappen(v));
        const StrongPlay engine = strongPlays(v);
        const reference::PlayFigures ref = reference::playFigures(v, inReach(v));
        ASSERT_GT(ref.hands, 0);
        ASSERT_EQ(engine.cards.size(), ref.cards.size());
        int best = 0;
        for (std::size_t k = 0; k < ref.cards.size(); ++k) {
            const auto& e = engine.cards[k];
            const auto& r = ref.cards[k];
            SCOPED_TRACE(cardName(r.card));
            ASSERT_EQ(e.card, r.card);
            const double marginError =
                engine.exact ? 1e-9 : 4 * r.marginSpread / std::sqrt(engine.hands) + 1e-9;
            EXPECT_NEAR(e.margin, r.margin, marginError);
            largest = std::max(largest, engine.exact ? std::abs(e.margin - r.margin) : 0.0);
            ++compared;
            if (inReach(v)) {
                // The engine draws 96 hands of the other's, with the box, for the chances.
                const double chanceError = 4 * r.chanceSpread / std::sqrt(96.0) + 1e-9;
                EXPECT_NEAR(e.chance, r.chance, chanceError);
                if (r.chance > ref.cards[static_cast<std::size_t>(best)].chance)
                    best = static_cast<int>(k);
            } else {
                EXPECT_EQ(e.chance, -1);
                if (r.margin > ref.cards[static_cast<std::size_t>(best)].margin)
                    best = static_cast<int>(k);
            }
        }
        // The same card is best, where the reference's best stands clear of the others.
        const auto& b = ref.cards[static_cast<std::size_t>(best)];
        bool clear = true;
        for (std::size_t k = 0; k < ref.cards.size(); ++k) {
            if (static_cast<int>(k) == best) continue;
            const auto& r = ref.cards[k];
            clear = clear && (inReach(v) ? b.chance - r.chance > 0.1 : b.margin - r.margin > 0.2);
        }
        if (clear) {
            EXPECT_EQ(engine.best, best);
        }
    }
    RecordProperty("cards_compared", compared);
    RecordProperty("largest_exact_margin_difference", std::to_string(largest));
}

// The chance from the start of a hand, as the game reads its data: the next box passed, the
// rules' own table.
TEST(StrongReference, TheChanceFromTheStartOfAHandReadsTheRightTable) {
    for (RuleSet rules : {H, S}) {
        for (int a : {1, 2, 5, 9, 17, 30, 61, 121}) {
            for (int b : {1, 3, 6, 12, 25, 40, 121}) {
                SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
                EXPECT_DOUBLE_EQ(chanceToWin(rules, a, b, true),
                                 reference::shippedChance(rules, a, b));
                EXPECT_DOUBLE_EQ(chanceToWin(rules, a, b, false),
                                 1 - reference::shippedChance(rules, b, a));
            }
        }
    }
}

// A keep's chance near the end, where it does not hang on what the other's hand counts: the
// jack turned up, the play's points, the one without the box counting first.
struct KeepCase {
    const char* name;
    RuleSet rules;
    bool selfBox;
    int selfScore;
    int otherScore;
    std::array<std::string_view, 6> six;
};

const KeepCase kKeeps[] = {
    {"standard, the other's box: a jack turned up wins it for the other",
     S,
     false,
     119,
     119,
     {"5H", "5S", "JD", "4C", "6D", "KS"}},
    {"house, the other's box: the jack is self's",
     H,
     false,
     119,
     119,
     {"5H", "5S", "JD", "4C", "6D", "KS"}},
    {"standard, self's box: the jack is self's, the other plays out first",
     S,
     true,
     119,
     119,
     {"2H", "7S", "9D", "KC", "QD", "AS"}},
    {"house, self's box: the jack is the other's",
     H,
     true,
     119,
     119,
     {"2H", "7S", "9D", "KC", "QD", "AS"}},
    {"standard, self counts first and needs its hand",
     S,
     false,
     105,
     117,
     {"5H", "5S", "JD", "4C", "6D", "KS"}},
    {"house, self counts first and needs its hand",
     H,
     false,
     107,
     118,
     {"7H", "8S", "9D", "2C", "KD", "QS"}},
    {"standard, self's box, the other needs 1: lost but for the jack",
     S,
     true,
     119,
     120,
     {"5H", "5S", "JD", "4C", "6D", "KS"}},
};

TEST(StrongReference, TheKeepsNearTheEnd) {
    int compared = 0;
    for (const KeepCase& c : kKeeps) {
        SCOPED_TRACE(c.name);
        TableView v;
        v.rules = c.rules;
        v.selfBox = c.selfBox;
        v.selfScore = c.selfScore;
        v.otherScore = c.otherScore;
        v.dealt = cards<6>(c.six);
        const StrongKeep engine = strongKeeps(v);
        int decided = 0;
        for (std::size_t p = 0; p < kKeepPatterns.size(); ++p) {
            const StrongKeepValue& k = engine.keeps[p];
            const Keep keep = keepOf(v.dealt, static_cast<int>(p));
            const auto r = reference::keepChance(v, keep.kept, k.playSelf, k.playOther, k.box);
            if (!r) continue;
            ++decided;
            // The engine takes every turn-up against twelve hands of the other's, leaving out
            // the pairs where the two meet; a turn-up then weighs 8 to 12 in place of the same, a
            // tenth of the figure at most.
            EXPECT_NEAR(k.chance, *r, 0.01 + 0.1 * std::min(*r, 1 - *r))
                << cardName(keep.kept[0]) << cardName(keep.kept[1]) << cardName(keep.kept[2])
                << cardName(keep.kept[3]);
        }
        EXPECT_GT(decided, 0) << "a position the reference can take";
        compared += decided;
    }
    RecordProperty("keeps_compared", compared);
}

// The play table's entries, recomputed for sampled keeps: what the keeper makes less what the
// other makes, either seat, each rule set. The table holds each in thousandths.
TEST(StrongReference, ThePlayTableForSampledKeeps) {
    struct Entry {
        RuleSet rules;
        bool selfBox;
        std::array<int, 4> ranks;
    };
    const Entry entries[] = {{H, false, {5, 5, 11, 4}},
                             {H, true, {1, 2, 3, 13}},
                             {S, false, {7, 8, 8, 9}},
                             {S, true, {5, 5, 11, 4}}};
    for (const Entry& e : entries) {
        const auto& f = e.ranks;
        SCOPED_TRACE(std::to_string(f[0]) + " " + std::to_string(f[1]) + " " +
                     std::to_string(f[2]) + " " + std::to_string(f[3]) +
                     (e.selfBox ? " with the box" : " without") +
                     (e.rules == H ? ", house" : ", standard"));
        TableView v;
        v.rules = e.rules;
        v.selfBox = e.selfBox;
        v.dealt = {makeCard(f[0], Suit::Hearts), makeCard(f[1], Suit::Spades),
                   makeCard(f[2], Suit::Clubs),  makeCard(f[3], Suit::Diamonds),
                   makeCard(13, Suit::Clubs),    makeCard(12, Suit::Diamonds)};
        const StrongKeepValue k = strongKeeps(v).keeps[0];  // the first four kept
        // Each of the two figures is held in thousandths.
        EXPECT_NEAR(k.playSelf - k.playOther, reference::playTableMargin(e.rules, e.selfBox, f),
                    0.0011);
    }
}

// The table of chances against its definition, from hands of the strong computer against
// itself far from the end: the first to reach the goal within a hand wins, else the next hand
// decides, the box passed. Both are drawn: the table from 40,000 hands, these from fewer.
TEST(StrongReference, TheTableOfChancesAgainstItsDefinition) {
    constexpr int kHands = 150;
    constexpr int kSide = 8;
    for (RuleSet rules : {H, S}) {
        SCOPED_TRACE(rules == H ? "house" : "standard");
        std::mt19937 random(rules == H ? 41 : 43);
        std::vector<std::vector<reference::Score>> hands;
        for (int n = 0; n < kHands; ++n) hands.push_back(reference::selfPlayHand(rules, random));
        const auto w = reference::chancesFrom(hands, kSide);
        for (const auto& [o, p] : std::vector<std::pair<int, int>>{
                 {1, 1}, {2, 1}, {1, 3}, {3, 3}, {6, 2}, {4, 8}, {8, 8}}) {
            SCOPED_TRACE(std::to_string(o) + " and " + std::to_string(p));
            const double mine = w[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(p - 1)];
            const double sigma = std::sqrt(std::max(mine * (1 - mine), 0.01) / kHands);
            EXPECT_NEAR(chanceToWin(rules, o, p, true), mine, 4 * sigma);
        }
    }
}

}  // namespace
}  // namespace crib
