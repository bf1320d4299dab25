// The strong computer: what it reads from the table, its play weighed over the other's hands
// that fit what it saw, its keep, and its chance of winning.

#include "rules/strong.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "rules/keep_value.hpp"
#include "rules/pegging.hpp"
#include "rules/play_table.hpp"
#include "support/rules_cards.hpp"

namespace crib {
namespace {

using test::card;
using test::cards;

// A view in the play: my six, my two discards, the turn-up and the play so far, written as
// "m5H" (I played the five of hearts), "o10S" (the other played it), "mgo", "ogo".
TableView playView(RuleSet rules, const std::array<std::string_view, 6>& six,
                   const std::array<std::string_view, 2>& discards, std::string_view turnUp,
                   const std::vector<std::string_view>& events) {
    TableView v;
    v.rules = rules;
    v.dealt = cards<6>(six);
    v.discards = cards<2>(discards);
    v.turnUp = card(turnUp);
    for (std::string_view e : events) {
        const bool mine = e[0] == 'm';
        v.play.push_back({mine, e.substr(1) == "go" ? Card{} : card(e.substr(1))});
    }
    return v;
}

TEST(StrongView, ThePlayReadFromTheTable) {
    // The other leads a king; I play 10; it plays 9 (29); I go; it goes too: one for the
    // other, a new sequence, and its go told that its cards are worth 3 or more.
    const TableView v = playView(RuleSet::House, {"10S", "9C", "5H", "6H", "QH", "4S"},
                                 {"QH", "4S"}, "2D", {"oKD", "m10S", "o9D", "mgo", "ogo"});
    const PlayState s = playState(v);
    EXPECT_EQ(s.selfUnplayed, (std::vector<Card>{card("9C"), card("5H"), card("6H")}));
    EXPECT_EQ(s.otherPlayed, (std::vector<Card>{card("KD"), card("9D")}));
    EXPECT_EQ(s.count, 0);
    EXPECT_TRUE(s.sequence.empty());
    EXPECT_EQ(s.otherLeft, 2);
    EXPECT_EQ(s.otherLeastValue, 3);
    EXPECT_FALSE(s.lastBySelf);
    EXPECT_EQ(s.saidGo, (std::array<bool, 2>{false, false}));

    // Thirty-one starts a new sequence.
    const TableView w = playView(RuleSet::House, {"10S", "AC", "5H", "6H", "QH", "4S"},
                                 {"QH", "4S"}, "2D", {"oKD", "m10S", "oJD", "mAC", "o5D"});
    const PlayState t = playState(w);
    EXPECT_EQ(t.count, 5);
    EXPECT_EQ(t.sequence, (std::vector<Card>{card("5D")}));
    EXPECT_EQ(t.otherLeastValue, 1);
    EXPECT_EQ(t.otherLeft, 1);
    EXPECT_FALSE(t.lastBySelf);
}

// The rest of the play, card by card as the game plays it, with both players choosing their
// best: my play points less the other's. Written apart from the engine, over whole cards.
struct Literal {
    RuleSet rules;
    std::array<std::vector<Card>, 2> held;
    std::vector<int> sequence;
    int count = 0;
    std::array<bool, 2> go{};
    int turn = 0;
    int last = 0;

    int margin(int first) const {
        Literal s = *this;
        return s.step(first);
    }

    // The player on turn puts down held[turn][pick] (-1: its choice), then the game goes on.
    int step(int pick) {
        const int m = turn;
        std::vector<int> fits;
        for (int i = 0; i < static_cast<int>(held[m].size()); ++i)
            if (count + cardValue(held[m][i]) <= kPlayLimit) fits.push_back(i);
        if (fits.empty()) {
            go[m] = true;
            turn = 1 - m;
            return next();
        }
        int best = m == 0 ? -1000 : 1000;
        for (int i : fits) {
            if (pick >= 0 && i != pick) continue;
            Literal s = *this;
            const Card c = s.held[m][i];
            s.held[m].erase(s.held[m].begin() + i);
            const int points = pegPoints(s.sequence, c.rank, s.count, rules).total();
            s.sequence.push_back(c.rank);
            s.count += cardValue(c);
            s.last = m;
            if (s.count == kPlayLimit) {
                s.sequence.clear();
                s.go = {true, true};
            }
            s.turn = 1 - m;
            const int v = (m == 0 ? points : -points) + s.next();
            best = m == 0 ? std::max(best, v) : std::min(best, v);
        }
        return best;
    }

    int next() {
        const int lastPoint = count != kPlayLimit ? (last == 0 ? 1 : -1) : 0;
        if (held[0].empty() && held[1].empty()) return lastPoint;
        if (go[0] && go[1]) {
            sequence.clear();
            count = 0;
            go = {};
            return lastPoint + step(-1);
        }
        return step(-1);
    }
};

// Whether the other could have held `hand` (its unplayed cards) through the play of the view:
// at each of its goes, none of them fitted.
bool fits(const TableView& v, const std::vector<Card>& hand) {
    int count = 0;
    std::array<bool, 2> go{};
    std::vector<Card> held = hand;
    for (auto it = v.play.rbegin(); it != v.play.rend(); ++it)
        if (!it->bySelf && it->card.rank != 0) held.push_back(it->card);
    for (const PlayEvent& e : v.play) {
        if (e.card.rank == 0) {
            if (!e.bySelf)
                for (Card c : held)
                    if (count + cardValue(c) <= kPlayLimit) return false;
            go[e.bySelf ? 0 : 1] = true;
        } else {
            if (!e.bySelf) held.erase(std::find(held.begin(), held.end(), e.card));
            count += cardValue(e.card);
            if (count == kPlayLimit) go = {true, true};
        }
        if (go[0] && go[1]) {
            count = 0;
            go = {};
        }
    }
    return true;
}

struct PlayCase {
    const char* name;
    RuleSet rules;
    std::array<std::string_view, 6> six;
    std::array<std::string_view, 2> discards;
    std::string_view turnUp;
    std::vector<std::string_view> events;
};

const PlayCase kPlays[] = {
    {"I lead a new sequence against one card",
     RuleSet::House,
     {"7H", "KC", "3S", "4D", "QH", "2C"},
     {"QH", "2C"},
     "8S",
     {"o5S", "m3S", "o9D", "m4D", "o10C"}},
    {"the same under the standard rules",
     RuleSet::Standard,
     {"7H", "KC", "3S", "4D", "QH", "2C"},
     {"QH", "2C"},
     "8S",
     {"o5S", "m3S", "o9D", "m4D", "o10C"}},
    {"after the other's go: its cards are worth 3 or more",
     RuleSet::House,
     {"10S", "9C", "5H", "6H", "QH", "4S"},
     {"QH", "4S"},
     "2D",
     {"m10S", "o8D", "m9C", "o2S", "mgo", "ogo"}},
    {"a run in any order to be had",
     RuleSet::Standard,
     {"4H", "6C", "9S", "KD", "QH", "2C"},
     {"QH", "2C"},
     "JS",
     {"o5S", "m4H", "o7D"}},
};

TEST(StrongPlay, MarginsAreTheAverageOverEveryHandTheOtherCanHold) {
    for (const PlayCase& c : kPlays) {
        SCOPED_TRACE(c.name);
        const TableView v = playView(c.rules, c.six, c.discards, c.turnUp, c.events);
        const PlayState s = playState(v);
        const StrongPlay play = strongPlays(v, {true, false});
        ASSERT_TRUE(play.exact);
        ASSERT_FALSE(play.cards.empty());

        // Every set of the other's unplayed cards among those I have not seen.
        std::vector<Card> unseen;
        for (Card x : test::fullPack()) {
            bool seen =
                x == v.turnUp || std::find(v.dealt.begin(), v.dealt.end(), x) != v.dealt.end();
            for (const PlayEvent& e : v.play) seen = seen || e.card == x;
            if (!seen) unseen.push_back(x);
        }
        Literal start{c.rules, {s.selfUnplayed, {}}, {}, s.count, s.saidGo,
                      0,       s.lastBySelf ? 0 : 1};
        for (Card x : s.sequence) start.sequence.push_back(x.rank);
        std::vector<long> sums(play.cards.size(), 0);
        long hands = 0;
        const int n = static_cast<int>(unseen.size());
        std::vector<int> pick(static_cast<std::size_t>(s.otherLeft));
        auto visit = [&](auto&& self, int from, int placed) -> void {
            if (placed == s.otherLeft) {
                std::vector<Card> hand;
                for (int i : pick) hand.push_back(unseen[static_cast<std::size_t>(i)]);
                if (!fits(v, hand)) return;
                ++hands;
                Literal l = start;
                l.held[1] = hand;
                for (std::size_t k = 0; k < play.cards.size(); ++k) {
                    const auto at =
                        std::find(l.held[0].begin(), l.held[0].end(), play.cards[k].card);
                    sums[k] += l.margin(static_cast<int>(at - l.held[0].begin()));
                }
                return;
            }
            for (int i = from; i < n; ++i) {
                pick[static_cast<std::size_t>(placed)] = i;
                self(self, i + 1, placed + 1);
            }
        };
        visit(visit, 0, 0);
        ASSERT_GT(hands, 0);
        int best = 0;
        for (std::size_t k = 0; k < play.cards.size(); ++k) {
            EXPECT_NEAR(play.cards[k].margin, static_cast<double>(sums[k]) / hands, 1e-9)
                << cardName(play.cards[k].card);
            if (sums[k] > sums[static_cast<std::size_t>(best)]) best = static_cast<int>(k);
        }
        EXPECT_EQ(play.best, best);
        EXPECT_EQ(chooseStrongCard(v, {true, false}),
                  play.cards[static_cast<std::size_t>(best)].card);
    }
}

TEST(StrongPlay, AGoWhenNoCardFitsAndOnlyCardsThatFit) {
    // At 27 the five and the six do not fit; the ace does.
    const TableView none = playView(RuleSet::House, {"10S", "9C", "5H", "6H", "QH", "4S"},
                                    {"QH", "4S"}, "2D", {"m10S", "o8D", "m9C"});
    EXPECT_EQ(chooseStrongCard(none), Card{}) << "count 27 with 5 and 6";
    const TableView one = playView(RuleSet::House, {"10S", "9C", "AH", "6H", "QH", "4S"},
                                   {"QH", "4S"}, "2D", {"m10S", "o8D", "m9C"});
    const StrongPlay p = strongPlays(one);
    ASSERT_EQ(p.cards.size(), 1u);
    EXPECT_EQ(p.cards[0].card, card("AH"));
}

// The same view gives the same choice, also where the other's hands are too many to take one
// by one and are drawn; a view that differs in what was seen may choose otherwise, but the
// drawing never makes the choice differ from one call to the next.
TEST(StrongPlay, TheSameViewTheSameChoice) {
    std::mt19937 random(7);
    for (int n = 0; n < 40; ++n) {
        std::array<Card, 52> pack = test::fullPack();
        std::shuffle(pack.begin(), pack.end(), random);
        TableView v;
        v.rules = n % 2 == 0 ? RuleSet::House : RuleSet::Standard;
        std::copy(pack.begin(), pack.begin() + 6, v.dealt.begin());
        v.discards = {v.dealt[4], v.dealt[5]};
        v.turnUp = pack[6];
        v.selfBox = n % 4 < 2;
        if (v.selfBox) v.play.push_back({false, pack[7]});
        v.selfScore = n % 3 == 0 ? 100 : 10;  // some in reach of the end
        const StrongPlay a = strongPlays(v);
        const StrongPlay b = strongPlays(TableView(v));
        ASSERT_EQ(a.cards.size(), b.cards.size());
        EXPECT_EQ(a.best, b.best);
        for (std::size_t k = 0; k < a.cards.size(); ++k) {
            EXPECT_EQ(a.cards[k].margin, b.cards[k].margin);
            EXPECT_EQ(a.cards[k].chance, b.cards[k].chance);
        }
        EXPECT_FALSE(a.exact) << "four unseen cards of the other's";
    }
}

TEST(StrongPlay, NearTheEndItTakesTheCardThatWins) {
    // I need 2; the other needs 1 and leads. Fifteen with the 6 wins the game at once, where the
    // points might rather keep the 6 back.
    TableView v = playView(RuleSet::House, {"6H", "10C", "8S", "7D", "QH", "4S"}, {"QH", "4S"},
                           "2D", {"o9S"});
    v.selfScore = 119;
    v.otherScore = 120;
    const StrongPlay p = strongPlays(v);
    ASSERT_EQ(p.cards.size(), 4u);
    const auto six = std::find_if(p.cards.begin(), p.cards.end(),
                                  [](const StrongCardValue& c) { return c.card.rank == 6; });
    EXPECT_EQ(six->chance, 1.0);
    EXPECT_EQ(p.cards[static_cast<std::size_t>(p.best)].card.rank, 6);
}

TEST(StrongKeep, WithoutThePlayItIsTheKeepOfBestValue) {
    std::mt19937 random(11);
    for (int n = 0; n < 60; ++n) {
        std::array<Card, 52> pack = test::fullPack();
        std::shuffle(pack.begin(), pack.end(), random);
        TableView v;
        v.rules = n % 2 == 0 ? RuleSet::House : RuleSet::Standard;
        std::copy(pack.begin(), pack.begin() + 6, v.dealt.begin());
        v.selfBox = n % 4 < 2;
        const KeepValues values = keepValues(v.dealt, v.selfBox, v.rules);
        const StrongKeep plain = strongKeeps(v, {false, false});
        EXPECT_EQ(plain.best, values.best);
        const StrongKeep strong = strongKeeps(v);
        for (std::size_t p = 0; p < kKeepPatterns.size(); ++p) {
            const auto& k = strong.keeps[p];
            EXPECT_DOUBLE_EQ(k.total, values.keeps[p].value() + k.playSelf - k.playOther);
            EXPECT_GT(k.playSelf + k.playOther, 1.0) << "the last card alone scores one";
            EXPECT_LT(k.total, strong.keeps[static_cast<std::size_t>(strong.best)].total + 1e-12);
        }
    }
}

TEST(StrongKeep, TheFourRanksIndexTheTableOnceEach) {
    std::vector<bool> used(kRankFours, false);
    for (int a = 1; a <= 13; ++a)
        for (int b = a; b <= 13; ++b)
            for (int c = b; c <= 13; ++c)
                for (int d = c; d <= 13; ++d) {
                    const int i = rankFourIndex({a, b, c, d});
                    ASSERT_GE(i, 0);
                    ASSERT_LT(i, kRankFours);
                    EXPECT_FALSE(used[static_cast<std::size_t>(i)]);
                    used[static_cast<std::size_t>(i)] = true;
                    EXPECT_EQ(rankFourIndex({d, b, a, c}), i);
                }
}

TEST(StrongWinTable, TheFirstDealerWinsAboutFiftySixInAHundred) {
    // Between equal players the dealer of the first hand wins 55.5 to 56 % of games.
    EXPECT_NEAR(chanceToWin(RuleSet::Standard, 121, 121, true), 0.558, 0.015);
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        for (int need = 1; need <= 116; need += 5) {
            for (bool box : {true, false}) {
                // Needing less is never worth less (within the table's own noise).
                EXPECT_GE(chanceToWin(rules, need, need + 5, box) + 0.01,
                          chanceToWin(rules, need + 5, need + 5, box));
                EXPECT_LE(chanceToWin(rules, need + 5, need, box),
                          chanceToWin(rules, need + 5, need + 5, box) + 0.01);
            }
        }
        // Near the end the box is no help: the other counts first. Needing 6 each, the owner of
        // the box wins well under half the games.
        EXPECT_LT(chanceToWin(rules, 6, 6, true), 0.4);
        EXPECT_EQ(chanceToWin(rules, 0, 5, false), 1.0);
        EXPECT_EQ(chanceToWin(rules, 5, 0, true), 0.0);
    }
}

}  // namespace
}  // namespace crib
