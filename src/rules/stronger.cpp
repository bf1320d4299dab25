#include "rules/stronger.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "rules/box_table.hpp"
#include "rules/hand_count.hpp"
#include "rules/keep_value.hpp"
#include "rules/pegging.hpp"
#include "rules/pegging_search.hpp"
#include "rules/play_table.hpp"

namespace crib {

namespace {

// [rules: house, standard][self's box: no, yes][rankFourIndex][self, other], in 1/1000 points:
// the play of a keep against the other's fours by the chance a good player keeps each.
#include "rules/play_table_kept.inc"

// More hands than the other can hold by ranks: four of the thirteen ranks, 1,820 at most.
constexpr int kAllHands = 4096;
// How many of the other's hands a card is weighed over at most, as the strong computer does.
constexpr int kMostHands = 256;
// How much less likely a hand is for each time it held a card that scored more than the one
// the other put down.
constexpr double kPointsPassedUp = 0.25;
// The whole hands the chance of winning of a card is weighed over near the end, as the strong
// computer does; and the other's hands a keep's chance is weighed over (the strong: 12).
constexpr int kWinHands = 96;
constexpr int kKeepWinHands = 48;

// The random source of the hands drawn near the end: splitmix64 from a seed of the view.
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>((next() >> 11) % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t state_;
};

// FNV-1a over what the view holds: what each still needs, the box, self's cards and the play.
std::uint64_t seedOf(const TableView& v, int purpose) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto add = [&](int x) {
        hash ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
        hash *= 0x100000001b3ULL;
    };
    auto addCard = [&](Card c) { add(c.rank * 8 + c.suit); };
    add(purpose);
    add(static_cast<int>(v.rules));
    add(v.winningScore - v.selfScore);
    add(v.winningScore - v.otherScore);
    add(v.selfBox ? 1 : 0);
    // The cards as a set: the order they lie in the hand is no part of the position, so that
    // the analyser, which is given the cards in any order, draws as the hint does.
    auto byCard = [](Card a, Card b) { return a.rank * 8 + a.suit < b.rank * 8 + b.suit; };
    std::array<Card, 6> dealt = v.dealt;
    std::sort(dealt.begin(), dealt.end(), byCard);
    std::array<Card, 2> discards = v.discards;
    std::sort(discards.begin(), discards.end(), byCard);
    for (Card c : dealt) addCard(c);
    for (Card c : discards) addCard(c);
    addCard(v.turnUp);
    for (const PlayEvent& e : v.play) {
        add(e.bySelf ? 1 : 0);
        addCard(e.card);
    }
    return hash;
}

int countOf(const std::array<Card, 4>& four, Card turnUp, RuleSet rules, bool box) {
    return countHand(withTurnUp(four, turnUp), flushRule(rules, box)).total();
}

// Self's four: the six dealt but its two discards.
std::array<Card, 4> keptCards(const TableView& v) {
    std::array<Card, 4> kept{};
    std::array<bool, 2> used{};
    int k = 0;
    for (Card c : v.dealt) {
        bool discarded = false;
        for (std::size_t d = 0; d < 2 && !discarded; ++d)
            if (!used[d] && v.discards[d] == c) discarded = used[d] = true;
        if (!discarded && k < 4) kept[static_cast<std::size_t>(k++)] = c;
    }
    return kept;
}

// The chance of winning for the player of the view once the play is over with these scores,
// the other player of the box counting first.
double chanceAfterThePlay(const TableView& v, int selfs, int others, int selfHand, int otherHand,
                          int box) {
    const int goal = v.winningScore;
    if (v.selfBox) {
        others += otherHand;
        if (others >= goal) return 0;
        selfs += selfHand + box;
        if (selfs >= goal) return 1;
    } else {
        selfs += selfHand;
        if (selfs >= goal) return 1;
        others += otherHand + box;
        if (others >= goal) return 0;
    }
    return chanceToWin(v.rules, goal - selfs, goal - others, !v.selfBox);
}

int cardIndex(Card c) { return (c.suit - 1) * 13 + (c.rank - 1); }
Card cardAt(int i) { return makeCard(i % 13 + 1, Suit{static_cast<std::int8_t>(i / 13 + 1)}); }

std::vector<Card> unseenCards(const TableView& v, const PlayState& s) {
    std::array<bool, 52> seen{};
    for (Card c : v.dealt)
        if (c.rank != 0) seen[static_cast<std::size_t>(cardIndex(c))] = true;
    if (v.turnUp.rank != 0) seen[static_cast<std::size_t>(cardIndex(v.turnUp))] = true;
    for (Card c : s.otherPlayed) seen[static_cast<std::size_t>(cardIndex(c))] = true;
    std::vector<Card> unseen;
    for (int i = 0; i < 52; ++i)
        if (!seen[static_cast<std::size_t>(i)]) unseen.push_back(cardAt(i));
    return unseen;
}

struct RankHand {
    std::array<std::int8_t, 4> ranks{};
    int size = 0;
    double weight = 1;
};

// Every hand of k cards from the pool by ranks, each by the ways the pool makes it; empty when
// there are more than `most`.
std::vector<RankHand> rankHands(const std::vector<Card>& pool, int k, int most) {
    std::array<int, 14> ofRank{};
    for (Card c : pool) ++ofRank[static_cast<std::size_t>(c.rank)];
    std::vector<RankHand> hands;
    RankHand h;
    h.size = k;
    bool tooMany = false;
    auto visit = [&](auto&& self, int from, int placed, double weight) -> void {
        if (tooMany) return;
        if (placed == k) {
            h.weight = weight;
            hands.push_back(h);
            if (static_cast<int>(hands.size()) > most) tooMany = true;
            return;
        }
        for (int r = from; r <= 13; ++r) {
            int same = 0;
            for (int i = 0; i < placed; ++i) same += h.ranks[static_cast<std::size_t>(i)] == r;
            if (same >= ofRank[static_cast<std::size_t>(r)]) continue;
            h.ranks[static_cast<std::size_t>(placed)] = static_cast<std::int8_t>(r);
            self(self, r, placed + 1,
                 weight * (ofRank[static_cast<std::size_t>(r)] - same) / (same + 1));
        }
    };
    visit(visit, 1, 0, 1.0);
    if (tooMany) hands.clear();
    return hands;
}

// A card the other put down, and what the play stood at before it.
struct OtherCard {
    std::vector<int> sequence;
    int count = 0;
    int points = 0;  // what the card scored
};

std::vector<OtherCard> otherCards(const TableView& view, RuleSet rules) {
    std::vector<OtherCard> out;
    std::vector<int> sequence;
    int count = 0;
    std::array<bool, 2> saidGo{};
    for (const PlayEvent& e : view.play) {
        const int who = e.bySelf ? 0 : 1;
        if (e.card.rank == 0) {
            saidGo[static_cast<std::size_t>(who)] = true;
        } else {
            const int points = pegPoints(std::span<const int>(sequence.data(), sequence.size()),
                                         e.card.rank, count, rules)
                                   .total();
            if (!e.bySelf) out.push_back({sequence, count, points});
            sequence.push_back(e.card.rank);
            count += cardValue(e.card);
            if (count == kPlayLimit) {
                sequence.clear();
                saidGo = {true, true};
            }
        }
        if (saidGo[0] && saidGo[1]) {
            sequence.clear();
            count = 0;
            saidGo = {};
        }
    }
    return out;
}

// n hands taken from `hands` in proportion to their weights, evenly spaced along them in order;
// a hand taken twice counts twice (its weight is the times taken).
std::vector<RankHand> takeByWeight(const std::vector<RankHand>& hands, int n) {
    double all = 0;
    for (const RankHand& h : hands) all += h.weight;
    std::vector<RankHand> taken;
    if (all <= 0 || n <= 0) return taken;
    const double step = all / n;
    double next = step / 2;
    double upTo = 0;
    int count = 0;
    for (const RankHand& h : hands) {
        upTo += h.weight;
        int times = 0;
        while (next < upTo && count < n) {
            ++times;
            ++count;
            next += step;
        }
        if (times > 0) {
            taken.push_back(h);
            taken.back().weight = times;
        }
    }
    return taken;
}

// How likely the other is to hold these cards still, beside the others it holds alike: by the
// chance a good player keeps the four it kept, and by the points they would have made where it
// put down a card that made fewer.
double likelihood(const TableView& view, const PlayState& s, const std::vector<OtherCard>& played,
                  const RankHand& h) {
    double w = 1;
    if (static_cast<int>(s.otherPlayed.size()) + h.size == 4) {
        std::array<int, 4> four{};
        int n = 0;
        for (Card c : s.otherPlayed) four[static_cast<std::size_t>(n++)] = c.rank;
        for (int i = 0; i < h.size; ++i)
            four[static_cast<std::size_t>(n++)] = h.ranks[static_cast<std::size_t>(i)];
        w *= keepOdds(view.rules, !view.selfBox, four);
    }
    for (const OtherCard& o : played) {
        for (int i = 0; i < h.size; ++i) {
            const int rank = h.ranks[static_cast<std::size_t>(i)];
            if (o.count + rankValue(rank) > kPlayLimit) continue;
            const int p = pegPoints(std::span<const int>(o.sequence.data(), o.sequence.size()),
                                    rank, o.count, view.rules)
                              .total();
            if (p > o.points) {
                w *= kPointsPassedUp;
                break;
            }
        }
    }
    return w;
}

}  // namespace

StrongKeep strongerKeeps(const TableView& view, StrongerStyle style) {
    StrongStyle byPoints = style.base;
    byPoints.playToWin = false;
    StrongKeep out = strongKeeps(view, byPoints);
    out.best = 0;
    for (int p = 0; p < static_cast<int>(kKeepPatterns.size()); ++p) {
        StrongKeepValue& k = out.keeps[static_cast<std::size_t>(p)];
        const Keep keep = keepOf(view.dealt, p);
        if (style.boxByKeep) {
            const double shift =
                boxShift(view.rules, view.selfBox, keep.discarded[0].rank, keep.discarded[1].rank);
            k.box += shift;
            k.total += view.selfBox ? shift : -shift;
        }
        if (style.playAgainstKept && style.base.keepForThePlay) {
            const auto& e =
                kPlayTableKept[view.rules == RuleSet::Standard ? 1 : 0][view.selfBox ? 1 : 0]
                              [static_cast<std::size_t>(
                                  rankFourIndex({keep.kept[0].rank, keep.kept[1].rank,
                                                 keep.kept[2].rank, keep.kept[3].rank}))];
            k.total -= k.playSelf - k.playOther;
            k.playSelf = e[0] / 1000.0;
            k.playOther = e[1] / 1000.0;
            k.total += k.playSelf - k.playOther;
        }
        if (k.total > out.keeps[static_cast<std::size_t>(out.best)].total) out.best = p;
    }
    if (!(style.base.playToWin && endInReach(view))) return out;

    // Near the end: the chance of winning of each keep, over every turn-up and hands the other
    // may have kept, each by the chance a good player keeps it, with the play and the box at
    // what they are worth on average.
    std::vector<Card> unseen;
    {
        std::array<bool, 52> seen{};
        for (Card c : view.dealt) seen[static_cast<std::size_t>(cardIndex(c))] = true;
        for (int i = 0; i < 52; ++i)
            if (!seen[static_cast<std::size_t>(i)]) unseen.push_back(cardAt(i));
    }
    Draw draw(seedOf(view, 1));
    std::vector<std::array<Card, 4>> others;
    std::vector<double> otherWeights;
    std::vector<Card> pool = unseen;
    for (int n = 0; n < kKeepWinHands; ++n) {
        std::array<Card, 4> o{};
        const int m = static_cast<int>(pool.size());
        for (int i = 0; i < 4; ++i) {
            const int j = i + draw.below(m - i);
            std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(j)]);
            o[static_cast<std::size_t>(i)] = pool[static_cast<std::size_t>(i)];
        }
        others.push_back(o);
        otherWeights.push_back(
            style.readTheHand
                ? keepOdds(view.rules, !view.selfBox, {o[0].rank, o[1].rank, o[2].rank, o[3].rank})
                : 1.0);
    }
    const int heelsTo =
        view.rules == RuleSet::Standard ? (view.selfBox ? 0 : 1) : (view.selfBox ? 1 : 0);
    for (int p = 0; p < static_cast<int>(kKeepPatterns.size()); ++p) {
        StrongKeepValue& k = out.keeps[static_cast<std::size_t>(p)];
        const Keep keep = keepOf(view.dealt, p);
        const int playSelf = static_cast<int>(std::lround(k.playSelf));
        const int playOther = static_cast<int>(std::lround(k.playOther));
        const int box = static_cast<int>(std::lround(k.box));
        double sum = 0;
        double cases = 0;
        for (Card t : unseen) {
            const int selfHand = countOf(keep.kept, t, view.rules, false);
            int selfs = view.selfScore;
            int theirs = view.otherScore;
            if (t.rank == kJack) (heelsTo == 0 ? selfs : theirs) += 2;
            for (std::size_t n = 0; n < others.size(); ++n) {
                const auto& o = others[n];
                if (std::find(o.begin(), o.end(), t) != o.end()) continue;
                const double w = otherWeights[n];
                cases += w;
                if (selfs >= view.winningScore) {
                    sum += w;
                    continue;
                }
                if (theirs >= view.winningScore) continue;
                // The play's points come before the counting; the one who does not own the
                // box leads and is counted to get there first.
                const int m = selfs + playSelf;
                const int o2 = theirs + playOther;
                if ((!view.selfBox || o2 < view.winningScore) && m >= view.winningScore) {
                    sum += w;
                    continue;
                }
                if (o2 >= view.winningScore) continue;
                sum += w * chanceAfterThePlay(view, m, o2, selfHand,
                                              countOf(o, t, view.rules, false), box);
            }
        }
        k.chance = cases == 0 ? 0 : sum / cases;
    }
    out.best = 0;
    for (int p = 1; p < static_cast<int>(kKeepPatterns.size()); ++p) {
        const auto& a = out.keeps[static_cast<std::size_t>(p)];
        const auto& b = out.keeps[static_cast<std::size_t>(out.best)];
        if (a.chance > b.chance + 1e-12 ||
            (std::abs(a.chance - b.chance) <= 1e-12 && a.total > b.total))
            out.best = p;
    }
    return out;
}

Keep chooseStrongerKeep(const TableView& view, StrongerStyle style) {
    return keepOf(view.dealt, strongerKeeps(view, style).best);
}

StrongPlay strongerPlays(const TableView& view, StrongerStyle style) {
    if (!style.readTheHand) return strongPlays(view, style.base);
    const PlayState s = playState(view);
    StrongPlay out;
    Pegging base;
    std::vector<int> candidates;
    for (Card c : s.selfUnplayed) {
        const int i = base.left[0]++;
        base.ranks[0][static_cast<std::size_t>(i)] = c.rank;
        if (s.count + cardValue(c) <= kPlayLimit) {
            candidates.push_back(i);
            out.cards.push_back({c, 0, -1});
        }
    }
    if (candidates.empty()) return out;
    for (Card c : s.sequence) base.sequence[static_cast<std::size_t>(base.length++)] = c.rank;
    base.count = s.count;
    base.saidGo = s.saidGo;
    base.turn = 0;
    base.last = s.lastBySelf ? 0 : 1;

    const std::vector<Card> unseen = unseenCards(view, s);
    std::vector<Card> pool;
    for (Card c : unseen)
        if (cardValue(c) >= s.otherLeastValue) pool.push_back(c);
    if (static_cast<int>(pool.size()) < s.otherLeft) pool = unseen;
    const int k = std::min<int>(s.otherLeft, static_cast<int>(pool.size()));

    // Every hand the other can hold, by ranks, each by the ways the unseen cards make it and by
    // how likely its keep and its plays make it. When they are more than the most weighed, that
    // many are taken in proportion to their weights, evenly spaced along the hands in order (a
    // hand taken twice counts twice): the likely hands all weighed, the unlikely by a few.
    std::vector<RankHand> hands = rankHands(pool, k, kAllHands);
    const std::vector<OtherCard> played = otherCards(view, view.rules);
    for (RankHand& h : hands) h.weight *= likelihood(view, s, played, h);
    if (static_cast<int>(hands.size()) > kMostHands) {
        out.exact = false;
        hands = takeByWeight(hands, kMostHands);
    }
    out.hands = static_cast<int>(hands.size());
    const PlayEnd byPoints;
    double totalWeight = 0;
    std::vector<double> margin(candidates.size(), 0.0);
    for (const RankHand& h : hands) {
        Pegging g = base;
        g.ranks[1] = h.ranks;
        g.left[1] = h.size;
        totalWeight += h.weight;
        for (std::size_t c = 0; c < candidates.size(); ++c)
            margin[c] += h.weight * playOut(g, view.rules, byPoints, candidates[c]).value;
    }
    for (std::size_t c = 0; c < candidates.size(); ++c)
        out.cards[c].margin = totalWeight > 0 ? margin[c] / totalWeight : 0;
    out.best = 0;
    for (std::size_t c = 1; c < candidates.size(); ++c)
        if (out.cards[c].margin > out.cards[static_cast<std::size_t>(out.best)].margin)
            out.best = static_cast<int>(c);

    const bool inReach = view.winningScore - view.selfScore <= style.playsToWinFrom ||
                         view.winningScore - view.otherScore <= style.playsToWinFrom;
    if (!(style.base.playToWin && inReach)) return out;

    // Near the end: the chance of winning, over whole hands taken from the hands the other is
    // likely to hold (the suits of each drawn from the unseen cards of its ranks, the other's
    // two in the box from the rest), the play and then the counting in order.
    Draw draw(seedOf(view, 3));
    const std::array<Card, 4> kept = keptCards(view);
    const int selfHand = countOf(kept, view.turnUp, view.rules, false);
    std::vector<double> chance(candidates.size(), 0.0);
    double weighed = 0;
    for (const RankHand& h : takeByWeight(hands, kWinHands)) {
        std::vector<Card> rest = unseen;
        std::vector<Card> drawn;
        for (int i = 0; i < h.size; ++i) {
            std::vector<std::size_t> ofRank;
            for (std::size_t j = 0; j < rest.size(); ++j)
                if (rest[j].rank == h.ranks[static_cast<std::size_t>(i)]) ofRank.push_back(j);
            if (ofRank.empty()) continue;
            const std::size_t j =
                ofRank[static_cast<std::size_t>(draw.below(static_cast<int>(ofRank.size())))];
            drawn.push_back(rest[j]);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(j));
        }
        std::array<Card, 4> otherFour{};
        int f = 0;
        for (Card c : s.otherPlayed)
            if (f < 4) otherFour[static_cast<std::size_t>(f++)] = c;
        for (Card c : drawn)
            if (f < 4) otherFour[static_cast<std::size_t>(f++)] = c;
        std::array<Card, 2> two{};
        for (Card& c : two) {
            const int j = draw.below(static_cast<int>(rest.size()));
            c = rest[static_cast<std::size_t>(j)];
            rest.erase(rest.begin() + j);
        }
        const std::array<Card, 4> boxFour = {view.discards[0], view.discards[1], two[0], two[1]};
        const int otherHand = countOf(otherFour, view.turnUp, view.rules, false);
        const int box = countOf(boxFour, view.turnUp, view.rules, true);
        Pegging g = base;
        g.ranks[1] = h.ranks;
        g.left[1] = h.size;
        PlayEnd end;
        end.need = {view.winningScore - view.selfScore, view.winningScore - view.otherScore};
        end.worth = [&](int a, int b) {
            return chanceAfterThePlay(view, view.selfScore + a, view.otherScore + b, selfHand,
                                      otherHand, box);
        };
        for (std::size_t c = 0; c < candidates.size(); ++c)
            chance[c] += h.weight * playOut(g, view.rules, end, candidates[c]).value;
        weighed += h.weight;
    }
    for (std::size_t c = 0; c < candidates.size(); ++c)
        out.cards[c].chance = weighed > 0 ? chance[c] / weighed : 0;
    out.best = 0;
    for (std::size_t c = 1; c < candidates.size(); ++c) {
        const auto& a = out.cards[c];
        const auto& b = out.cards[static_cast<std::size_t>(out.best)];
        if (a.chance > b.chance + 1e-12 ||
            (std::abs(a.chance - b.chance) <= 1e-12 && a.margin > b.margin))
            out.best = static_cast<int>(c);
    }
    return out;
}

Card chooseStrongerCard(const TableView& view, StrongerStyle style) {
    const StrongPlay p = strongerPlays(view, style);
    return p.best < 0 ? Card{} : p.cards[static_cast<std::size_t>(p.best)].card;
}

}  // namespace crib
