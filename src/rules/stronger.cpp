#include "rules/stronger.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "rules/box_table.hpp"
#include "rules/keep_value.hpp"
#include "rules/pegging_search.hpp"
#include "rules/play.hpp"

namespace crib {

namespace {

// How many of the other's hands a card is weighed over at most, as the strong computer does.
constexpr int kMostHands = 256;
// How much less likely a hand is for each time it held a card that scored more than the one
// the other put down.
constexpr double kPointsPassedUp = 0.25;

// The random source of the drawn hands: splitmix64, restarted from a seed made from the view.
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

// FNV-1a over what the view holds: what each still needs, the box, my cards and the play.
std::uint64_t seedOf(const TableView& v, int purpose) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto add = [&](int x) {
        hash ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
        hash *= 0x100000001b3ULL;
    };
    auto addCard = [&](Card c) { add(c.rank * 8 + c.suit); };
    add(purpose);
    add(static_cast<int>(v.rules));
    add(v.winningScore - v.myScore);
    add(v.winningScore - v.otherScore);
    add(v.myBox ? 1 : 0);
    for (Card c : v.dealt) addCard(c);
    for (Card c : v.discards) addCard(c);
    addCard(v.turnUp);
    for (const PlayEvent& e : v.play) {
        add(e.mine ? 1 : 0);
        addCard(e.card);
    }
    return hash;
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
        const int who = e.mine ? 0 : 1;
        if (e.card.rank == 0) {
            saidGo[static_cast<std::size_t>(who)] = true;
        } else {
            const int points = pegPoints(std::span<const int>(sequence.data(), sequence.size()),
                                         e.card.rank, count, rules)
                                   .total();
            if (!e.mine) out.push_back({sequence, count, points});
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

// How likely the other is to hold these cards still, beside the others it holds alike: by the
// chance a good player keeps the four it kept, and by the points they would have made where it
// put down a card that made fewer.
double likelihood(const TableView& view, const PlayState& s, const std::vector<OtherCard>& played,
                  const RankHand& h, const StrongerStyle& style) {
    double w = 1;
    if (static_cast<int>(s.otherPlayed.size()) + h.size == 4) {
        std::array<int, 4> four{};
        int n = 0;
        for (Card c : s.otherPlayed) four[static_cast<std::size_t>(n++)] = c.rank;
        for (int i = 0; i < h.size; ++i)
            four[static_cast<std::size_t>(n++)] = h.ranks[static_cast<std::size_t>(i)];
        w *= std::pow(keepOdds(view.rules, !view.myBox, four), style.oddsPower);
    }
    for (const OtherCard& o : played) {
        for (int i = 0; i < h.size; ++i) {
            const int rank = h.ranks[static_cast<std::size_t>(i)];
            if (o.count + rankValue(rank) > kPlayLimit) continue;
            const int p =
                pegPoints(std::span<const int>(o.sequence.data(), o.sequence.size()), rank,
                          o.count, view.rules)
                    .total();
            if (p > o.points) {
                w *= style.passedUp;
                break;
            }
        }
    }
    return w;
}

}  // namespace

StrongKeep strongerKeeps(const TableView& view, StrongerStyle style) {
    StrongKeep out = strongKeeps(view, style.base);
    if (!style.boxByKeep || (style.base.playToWin && endInReach(view))) return out;
    out.best = 0;
    for (int p = 0; p < static_cast<int>(kKeepPatterns.size()); ++p) {
        StrongKeepValue& k = out.keeps[static_cast<std::size_t>(p)];
        const Keep keep = keepOf(view.dealt, p);
        const double shift =
            boxShift(view.rules, view.myBox, keep.discarded[0].rank, keep.discarded[1].rank);
        k.box += shift;
        k.total += view.myBox ? shift : -shift;
        if (k.total > out.keeps[static_cast<std::size_t>(out.best)].total) out.best = p;
    }
    return out;
}

Keep chooseStrongerKeep(const TableView& view, StrongerStyle style) {
    return keepOf(view.dealt, strongerKeeps(view, style).best);
}

StrongPlay strongerPlays(const TableView& view, StrongerStyle style) {
    if (!style.readTheHand ||
        (!style.readNearTheEnd && style.base.playToWin && endInReach(view)))
        return strongPlays(view, style.base);
    const PlayState s = playState(view);
    StrongPlay out;
    Pegging base;
    std::vector<int> candidates;
    for (Card c : s.myUnplayed) {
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
    base.last = s.lastWasMine ? 0 : 1;

    const std::vector<Card> unseen = unseenCards(view, s);
    std::vector<Card> pool;
    for (Card c : unseen)
        if (cardValue(c) >= s.otherLeastValue) pool.push_back(c);
    if (static_cast<int>(pool.size()) < s.otherLeft) pool = unseen;
    const int k = std::min<int>(s.otherLeft, static_cast<int>(pool.size()));

    std::vector<RankHand> hands = rankHands(pool, k, style.mostHands);
    if (hands.empty()) {
        out.exact = false;
        Draw draw(seedOf(view, 2));
        std::vector<Card> p = pool;
        for (int n = 0; n < style.mostHands; ++n) {
            RankHand h;
            h.size = k;
            const int m = static_cast<int>(p.size());
            for (int i = 0; i < k; ++i) {
                const int j = i + draw.below(m - i);
                std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
                h.ranks[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i)].rank;
            }
            hands.push_back(h);
        }
    }
    const std::vector<OtherCard> played = otherCards(view, view.rules);
    for (RankHand& h : hands) h.weight *= likelihood(view, s, played, h, style);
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
    return out;
}

Card chooseStrongerCard(const TableView& view, StrongerStyle style) {
    const StrongPlay p = strongerPlays(view, style);
    return p.best < 0 ? Card{} : p.cards[static_cast<std::size_t>(p.best)].card;
}

}  // namespace crib
