// The stronger computer: its play weighed over the other's hands by how likely its keep and
// its plays make each, checked against a plain count over every hand of cards; the same view,
// the same choice; near the end, the card that wins.

#include "rules/stronger.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "rules/box_table.hpp"
#include "rules/pegging.hpp"
#include "support/reference_engine.hpp"
#include "support/rules_cards.hpp"

namespace crib {
namespace {

using test::card;
using test::cards;

TableView playView(RuleSet rules, bool selfBox, const std::array<std::string_view, 6>& six,
                   const std::array<std::string_view, 2>& discards, std::string_view turnUp,
                   const std::vector<std::string_view>& events) {
    TableView v;
    v.rules = rules;
    v.selfBox = selfBox;
    v.dealt = cards<6>(six);
    v.discards = cards<2>(discards);
    v.turnUp = card(turnUp);
    for (std::string_view e : events) {
        const bool mine = e[0] == 'm';
        v.play.push_back({mine, e.substr(1) == "go" ? Card{} : card(e.substr(1))});
    }
    return v;
}

// The rest of the play card by card, both choosing their best: my points less the other's.
struct Literal {
    RuleSet rules;
    std::array<std::vector<Card>, 2> held;
    std::vector<int> sequence;
    int count = 0;
    std::array<bool, 2> go{};
    int turn = 0;
    int last = 0;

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

// How likely the other is to have held `hand` (the cards it has not played) through the play of
// the view: none of them fitted at its goes (else never); a good player keeps its four with the
// chance the keep odds give; each time one of them would have scored more than the card it put
// down, a quarter as likely.
double likelihoodOf(const TableView& v, const std::vector<Card>& hand) {
    std::vector<Card> played;
    for (const PlayEvent& e : v.play)
        if (!e.bySelf && e.card.rank != 0) played.push_back(e.card);
    std::array<int, 4> four{};
    std::size_t n = 0;
    for (Card c : played) four[n++] = c.rank;
    for (Card c : hand) four[n++] = c.rank;
    double w = keepOdds(v.rules, !v.selfBox, four);
    std::vector<int> sequence;
    int count = 0;
    std::array<bool, 2> go{};
    for (const PlayEvent& e : v.play) {
        if (e.card.rank == 0) {
            if (!e.bySelf)
                for (Card c : hand)
                    if (count + cardValue(c) <= kPlayLimit) return 0;
            go[e.bySelf ? 0 : 1] = true;
        } else {
            if (!e.bySelf) {
                const int took = pegPoints(sequence, e.card.rank, count, v.rules).total();
                for (Card c : hand)
                    if (count + cardValue(c) <= kPlayLimit &&
                        pegPoints(sequence, c.rank, count, v.rules).total() > took) {
                        w *= 0.25;
                        break;
                    }
            }
            sequence.push_back(e.card.rank);
            count += cardValue(e.card);
            if (count == kPlayLimit) {
                sequence.clear();
                go = {true, true};
            }
        }
        if (go[0] && go[1]) {
            sequence.clear();
            count = 0;
            go = {};
        }
    }
    return w;
}

struct PlayCase {
    const char* name;
    RuleSet rules;
    bool selfBox;
    std::array<std::string_view, 6> six;
    std::array<std::string_view, 2> discards;
    std::string_view turnUp;
    std::vector<std::string_view> events;
};

const PlayCase kPlays[] = {
    {"one card left to the other, which led",
     RuleSet::House,
     true,
     {"7H", "KC", "3S", "4D", "QH", "2C"},
     {"QH", "2C"},
     "8S",
     {"o5S", "m3S", "o9D", "m4D", "o10C"}},
    {"it took no fifteen for its eight: its tens and picture cards less likely",
     RuleSet::Standard,
     false,
     {"5H", "6C", "9S", "4D", "QH", "2C"},
     {"QH", "2C"},
     "JS",
     {"m5H", "o8D", "m4D", "o2S"}},
    {"after its go its cards are worth 3 or more",
     RuleSet::House,
     true,
     {"10S", "9C", "5H", "6H", "QH", "4S"},
     {"QH", "4S"},
     "2D",
     {"m10S", "o8D", "m9C", "o2S", "mgo", "ogo"}},
    {"a run to be had, under the standard rules",
     RuleSet::Standard,
     false,
     {"4H", "6C", "9S", "KD", "QH", "2C"},
     {"QH", "2C"},
     "JS",
     {"m4H", "o5S", "m6C", "o7D"}},
};

TEST(StrongerPlay, MarginsAreTheAverageOverTheOthersHandsByHowLikelyEachIs) {
    for (const PlayCase& c : kPlays) {
        SCOPED_TRACE(c.name);
        const TableView v = playView(c.rules, c.selfBox, c.six, c.discards, c.turnUp, c.events);
        const PlayState s = playState(v);
        StrongerStyle style;
        style.base.playToWin = false;
        const StrongPlay play = strongerPlays(v, style);
        ASSERT_TRUE(play.exact);
        ASSERT_FALSE(play.cards.empty());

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
        std::vector<double> sums(play.cards.size(), 0);
        double all = 0;
        const int n = static_cast<int>(unseen.size());
        std::vector<int> pick(static_cast<std::size_t>(s.otherLeft));
        auto visit = [&](auto&& self, int from, int placed) -> void {
            if (placed == s.otherLeft) {
                std::vector<Card> hand;
                for (int i : pick) hand.push_back(unseen[static_cast<std::size_t>(i)]);
                const double w = likelihoodOf(v, hand);
                if (w == 0) return;
                all += w;
                Literal l = start;
                l.held[1] = hand;
                for (std::size_t k = 0; k < play.cards.size(); ++k) {
                    const auto at =
                        std::find(l.held[0].begin(), l.held[0].end(), play.cards[k].card);
                    Literal m = l;
                    sums[k] += w * m.step(static_cast<int>(at - l.held[0].begin()));
                }
                return;
            }
            for (int i = from; i < n; ++i) {
                pick[static_cast<std::size_t>(placed)] = i;
                self(self, i + 1, placed + 1);
            }
        };
        visit(visit, 0, 0);
        ASSERT_GT(all, 0);
        int best = 0;
        for (std::size_t k = 0; k < play.cards.size(); ++k) {
            EXPECT_NEAR(play.cards[k].margin, sums[k] / all, 1e-9) << cardName(play.cards[k].card);
            if (sums[k] > sums[static_cast<std::size_t>(best)]) best = static_cast<int>(k);
        }
        EXPECT_EQ(play.best, best);
    }
}

// The reading changes margins: the other kept its four for a reason.
TEST(StrongerPlay, TheReadingMovesTheMargins) {
    const PlayCase& c = kPlays[1];
    const TableView v = playView(c.rules, c.selfBox, c.six, c.discards, c.turnUp, c.events);
    StrongerStyle plain;
    plain.readTheHand = false;
    plain.base.playToWin = false;
    StrongerStyle reading;
    reading.base.playToWin = false;
    const StrongPlay a = strongerPlays(v, plain);
    const StrongPlay b = strongerPlays(v, reading);
    ASSERT_EQ(a.cards.size(), b.cards.size());
    double moved = 0;
    for (std::size_t k = 0; k < a.cards.size(); ++k)
        moved = std::max(moved, std::abs(a.cards[k].margin - b.cards[k].margin));
    EXPECT_GT(moved, 0.05);
}

TEST(StrongerPlay, TheSameViewTheSameChoice) {
    std::mt19937 random(5);
    int drawn = 0;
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
        const StrongPlay a = strongerPlays(v);
        const StrongPlay b = strongerPlays(TableView(v));
        ASSERT_EQ(a.cards.size(), b.cards.size());
        EXPECT_EQ(a.best, b.best);
        for (std::size_t k = 0; k < a.cards.size(); ++k) {
            EXPECT_EQ(a.cards[k].margin, b.cards[k].margin);
            EXPECT_EQ(a.cards[k].chance, b.cards[k].chance);
            EXPECT_EQ(a.cards[k].chance >= 0, v.selfScore == 100);
        }
        drawn += a.exact ? 0 : 1;
        const StrongKeep k = strongerKeeps(v);
        EXPECT_EQ(k.best, strongerKeeps(TableView(v)).best);
    }
    EXPECT_GT(drawn, 0) << "some views with more hands than are weighed";
}

TEST(StrongerPlay, NearTheEndItTakesTheCardThatWins) {
    TableView v = playView(RuleSet::House, false, {"6H", "10C", "8S", "7D", "QH", "4S"},
                           {"QH", "4S"}, "2D", {"o9S"});
    v.selfScore = 119;
    v.otherScore = 120;
    const StrongPlay p = strongerPlays(v);
    ASSERT_EQ(p.cards.size(), 4u);
    const auto six = std::find_if(p.cards.begin(), p.cards.end(),
                                  [](const StrongCardValue& c) { return c.card.rank == 6; });
    EXPECT_EQ(six->chance, 1.0);
    EXPECT_EQ(p.cards[static_cast<std::size_t>(p.best)].card.rank, 6);
}

// Near the end each card's chance of winning against a plain weighing of every hand the other
// can hold, by how likely each is, with every two cards it can have put in the box, the rest of
// the hand played out and counted in order. The engine weighs a draw of 96 hands with their box
// cards, so it must agree within four standard errors of that draw (of fewer, where a few hands
// hold most of the weight).
struct EndCase {
    PlayCase play;
    int selfScore;
    int otherScore;
};

const EndCase kEnds[] = {
    {{"the house rules, my box, one card left to the other, I am near",
      RuleSet::House,
      true,
      {"7H", "KC", "3S", "4D", "QH", "2C"},
      {"QH", "2C"},
      "8S",
      {"o5S", "m3S", "o9D", "m4D", "o10C"}},
     99,
     96},
    {{"the standard rules, its box, two cards left to it, it is near",
      RuleSet::Standard,
      false,
      {"5H", "6C", "9S", "4D", "QH", "2C"},
      {"QH", "2C"},
      "JS",
      {"m5H", "o8D", "m4D", "o2S"}},
     90,
     104},
    {{"the house rules, its box after a go, both near",
      RuleSet::House,
      false,
      {"10S", "9C", "5H", "6H", "QH", "4S"},
      {"QH", "4S"},
      "2D",
      {"m10S", "o8D", "m9C", "o2S", "mgo", "ogo"}},
     101,
     103},
    {{"the standard rules, my box, two left to each, I am near",
      RuleSet::Standard,
      true,
      {"4H", "6C", "9S", "KD", "QH", "2C"},
      {"QH", "2C"},
      "JS",
      {"o5S", "m4H", "oAD", "m6C", "oAH"}},
     100,
     88},
    {{"the standard rules, its box, two cards left to it, it needs its hand",
      RuleSet::Standard,
      false,
      {"5H", "6C", "9S", "4D", "QH", "2C"},
      {"QH", "2C"},
      "JS",
      {"m5H", "o8D", "m4D", "o2S"}},
     106,
     112},
    {{"the house rules, my box after a go, it needs its hand",
      RuleSet::House,
      true,
      {"10S", "9C", "5H", "6H", "QH", "4S"},
      {"QH", "4S"},
      "2D",
      {"oKD", "m10S", "o8D", "mgo", "ogo"}},
     104,
     111},
};

TEST(StrongerPlay, NearTheEndChancesAreTheWeighedAverageOverHandsAndBoxes) {
    double worst = 0;
    for (const EndCase& e : kEnds) {
        const PlayCase& c = e.play;
        SCOPED_TRACE(c.name);
        TableView v = playView(c.rules, c.selfBox, c.six, c.discards, c.turnUp, c.events);
        v.selfScore = e.selfScore;
        v.otherScore = e.otherScore;
        const StrongPlay engine = strongerPlays(v);
        // The weight of each hand by its ranks: the engine draws the suits and the box cards once
        // for each such hand it takes, however many of its 96 it stands for, so a few heavy
        // hands make a smaller draw.
        std::map<std::vector<int>, double> byRanks;
        double all = 0;
        const reference::PlayFigures ref =
            reference::playFigures(v, true, [&](const std::vector<Card>& hand) {
                const double w = likelihoodOf(v, hand);
                std::vector<int> ranks;
                for (Card x : hand) ranks.push_back(x.rank);
                std::sort(ranks.begin(), ranks.end());
                byRanks[ranks] += w;
                all += w;
                return w;
            });
        ASSERT_GT(ref.hands, 0);
        double squares = 0;
        for (const auto& [ranks, w] : byRanks) squares += (w / all) * (w / all);
        const double draws = std::min(96.0, 1 / squares);
        ASSERT_EQ(engine.cards.size(), ref.cards.size());
        bool between = false;
        for (const reference::CardFigure& r : ref.cards) {
            const auto at =
                std::find_if(engine.cards.begin(), engine.cards.end(),
                             [&](const StrongCardValue& x) { return x.card == r.card; });
            ASSERT_NE(at, engine.cards.end()) << cardName(r.card);
            const double error = r.chanceSpread / std::sqrt(draws);
            EXPECT_NEAR(at->chance, r.chance, 4 * error + 1e-9) << cardName(r.card);
            if (error > 0) worst = std::max(worst, std::abs(at->chance - r.chance) / error);
            between = between || (r.chance > 0.02 && r.chance < 0.98);
        }
        EXPECT_TRUE(between) << "a position whose chances are not all settled";
    }
    RecordProperty("largestStandardErrors", std::to_string(worst));
}

// The box by what the other throws: a keep's box moves by the table's shift for its two, its
// hand stays as the strong computer counts it.
TEST(StrongerKeep, TheBoxMovesByWhatTheOtherThrows) {
    TableView v;
    v.rules = RuleSet::Standard;
    v.dealt = cards<6>({"5H", "5S", "10D", "KC", "2H", "9S"});
    for (bool selfBox : {false, true}) {
        v.selfBox = selfBox;
        StrongerStyle byTheBox;
        byTheBox.boxByKeep = true;
        const StrongKeep a = strongerKeeps(v);
        const StrongKeep b = strongerKeeps(v, byTheBox);
        for (std::size_t p = 0; p < a.keeps.size(); ++p) {
            const Keep keep = keepOf(v.dealt, static_cast<int>(p));
            EXPECT_EQ(a.keeps[p].hand, b.keeps[p].hand);
            EXPECT_NEAR(b.keeps[p].box - a.keeps[p].box,
                        boxByPairs(v.rules, selfBox ? BoxThrow::OwnersGiven : BoxThrow::OthersGiven,
                                   keep.discarded[0].rank, keep.discarded[1].rank) -
                            boxByPairs(v.rules, BoxThrow::AnyTwo, keep.discarded[0].rank,
                                       keep.discarded[1].rank),
                        1e-9);
        }
        // Two fives are worth less in the dealer's box than in any box (the non-dealer keeps its
        // own fives), and more in the non-dealer's view of it (the dealer throws its own).
        const int fives = 14;  // keep 10D KC 2H 9S, both fives out
        EXPECT_EQ(keepOf(v.dealt, fives).discarded[0], card("5H"));
        EXPECT_EQ(selfBox ? b.keeps[fives].box < a.keeps[fives].box
                          : b.keeps[fives].box > a.keeps[fives].box,
                  true);
    }
}

}  // namespace
}  // namespace crib
