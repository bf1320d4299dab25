#include "rules/strong.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rules/hand_count.hpp"
#include "rules/keep_value.hpp"
#include "rules/pegging.hpp"
#include "rules/pegging_search.hpp"
#include "rules/play_table.hpp"

namespace crib {

namespace {

// The chance the owner of the box wins, from the points the owner and the other still need,
// 1 to 121 each, at the start of a hand: [rules][ownerNeed - 1][otherNeed - 1], in 1/10000.
#include "rules/win_table.inc"

// How many of the other's hands a choice in the play weighs at most. When the other can hold
// more (counted by ranks, the only thing that scores in the play), this many are drawn.
constexpr int kMostHands = 256;
// The hands drawn when the end is in reach: suits count then too (flushes, knobs in the
// counting that follows), so the other's cards and its two in the box are drawn whole.
constexpr int kWinHands = 96;
// The other's hands a keep is weighed against when the end is in reach.
constexpr int kKeepWinHands = 12;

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

// FNV-1a over everything the view holds.
class Fingerprint {
  public:
    void add(int v) {
        hash_ ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
        hash_ *= 0x100000001b3ULL;
    }
    void add(Card c) { add(c.rank * 8 + c.suit); }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::uint64_t seedOf(const TableView& v, int purpose) {
    Fingerprint f;
    f.add(purpose);
    f.add(static_cast<int>(v.rules));
    // What each still needs, not the scores: the game to 61 is the game to 121 from 60 each.
    f.add(v.winningScore - v.selfScore);
    f.add(v.winningScore - v.otherScore);
    f.add(v.selfBox ? 1 : 0);
    // The cards in the order dealt, as the games this computer played were drawn: a game of
    // it taken up again replays exactly.
    for (Card c : v.dealt) f.add(c);
    for (Card c : v.discards) f.add(c);
    f.add(v.turnUp);
    for (const PlayEvent& e : v.play) {
        f.add(e.bySelf ? 1 : 0);
        f.add(e.card);
    }
    return f.value();
}

int cardIndex(Card c) { return (c.suit - 1) * 13 + (c.rank - 1); }
Card cardAt(int i) { return makeCard(i % 13 + 1, Suit{static_cast<std::int8_t>(i / 13 + 1)}); }

// The cards the player of the view has not seen: not its own six, not the turn-up once cut,
// not one the other has played.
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

constexpr int choose(int n, int k) {
    if (k < 0 || k > n) return 0;
    int r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// k cards drawn without repeats from `pool` (which this reorders).
void drawCards(std::vector<Card>& pool, int k, Draw& draw, std::vector<Card>& out) {
    out.clear();
    const int n = static_cast<int>(pool.size());
    for (int i = 0; i < k && i < n; ++i) {
        const int j = i + draw.below(n - i);
        std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(j)]);
        out.push_back(pool[static_cast<std::size_t>(i)]);
    }
}

// One hand the other may hold, by ranks, and how many ways of the unseen cards make it.
struct RankHand {
    std::array<std::int8_t, 4> ranks{};
    int size = 0;
    double weight = 1;
};

// Every hand of k cards from the pool, by ranks, with its weight; empty when there are more
// than `most` of them.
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
            int same = 0;  // cards of rank r already in the hand
            for (int i = 0; i < placed; ++i) same += h.ranks[i] == r ? 1 : 0;
            if (same >= ofRank[static_cast<std::size_t>(r)]) continue;
            h.ranks[static_cast<std::size_t>(placed)] = static_cast<std::int8_t>(r);
            // Choosing the (same+1)-th card of rank r: the ways multiply by (n - same)/(same+1).
            self(self, r, placed + 1,
                 weight * (ofRank[static_cast<std::size_t>(r)] - same) / (same + 1));
        }
    };
    visit(visit, 1, 0, 1.0);
    if (tooMany) hands.clear();
    return hands;
}

int countOf(const std::array<Card, 4>& four, Card turnUp, RuleSet rules, bool box) {
    return countHand(withTurnUp(four, turnUp), flushRule(rules, box)).total();
}

// The chance of winning for the player of the view once the play is over with these scores,
// given what each hand and the box will count: the other player of the box counts first.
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

// Self's four: the six dealt but its two discards.
std::array<Card, 4> keptCards(const TableView& v) {
    std::array<Card, 4> kept{};
    std::array<bool, 2> used{};
    int k = 0;
    for (Card c : v.dealt) {
        bool discarded = false;
        for (std::size_t d = 0; d < 2 && !discarded; ++d) {
            if (!used[d] && v.discards[d] == c) discarded = used[d] = true;
        }
        if (!discarded && k < 4) kept[static_cast<std::size_t>(k++)] = c;
    }
    return kept;
}

}  // namespace

PlayState playState(const TableView& view) {
    PlayState s;
    for (Card c : keptCards(view)) s.selfUnplayed.push_back(c);
    for (const PlayEvent& e : view.play) {
        const int who = e.bySelf ? 0 : 1;
        if (e.card.rank == 0) {
            // A go: the player holds no card that fits.
            if (!e.bySelf && s.otherLeft > 0)
                s.otherLeastValue = std::max(s.otherLeastValue, kPlayLimit - s.count + 1);
            s.saidGo[static_cast<std::size_t>(who)] = true;
        } else {
            if (e.bySelf) {
                auto it = std::find(s.selfUnplayed.begin(), s.selfUnplayed.end(), e.card);
                if (it != s.selfUnplayed.end()) s.selfUnplayed.erase(it);
            } else {
                s.otherPlayed.push_back(e.card);
                s.otherLeft = std::max(0, s.otherLeft - 1);
            }
            s.lastBySelf = e.bySelf;
            s.sequence.push_back(e.card);
            s.count += cardValue(e.card);
            if (s.count == kPlayLimit) {
                s.sequence.clear();
                s.saidGo = {true, true};
            }
        }
        if (s.saidGo[0] && s.saidGo[1]) {
            s.sequence.clear();
            s.count = 0;
            s.saidGo = {};
        }
    }
    return s;
}

bool endInReach(const TableView& view) {
    return view.winningScore - view.selfScore <= kEndInReach ||
           view.winningScore - view.otherScore <= kEndInReach;
}

double chanceToWin(RuleSet rules, int selfNeed, int otherNeed, bool selfBox) {
    if (selfNeed <= 0) return 1;
    if (otherNeed <= 0) return 0;
    auto at = [&](int ownerNeed, int otherNeedOf) {
        const int o = std::min(ownerNeed, kWinTableSide) - 1;
        const int p = std::min(otherNeedOf, kWinTableSide) - 1;
        return kWinTable[static_cast<std::size_t>(rules == RuleSet::Standard ? 1 : 0)]
                        [static_cast<std::size_t>(o)][static_cast<std::size_t>(p)] /
               10000.0;
    };
    return selfBox ? at(selfNeed, otherNeed) : 1 - at(otherNeed, selfNeed);
}

StrongKeep strongKeeps(const TableView& view, StrongStyle style) {
    const KeepValues values = keepValues(view.dealt, view.selfBox, view.rules);
    StrongKeep out;
    for (int p = 0; p < static_cast<int>(kKeepPatterns.size()); ++p) {
        const KeepValue& kv = values.keeps[static_cast<std::size_t>(p)];
        StrongKeepValue& k = out.keeps[static_cast<std::size_t>(p)];
        k.pattern = p;
        k.hand = kv.hand();
        k.box = kv.box();
        if (style.keepForThePlay) {
            const Keep keep = keepOf(view.dealt, p);
            const ExpectedPlay e = expectedPlay(view.rules, view.selfBox, keep.kept);
            k.playSelf = e.self;
            k.playOther = e.other;
        }
        k.total = kv.value() + k.playSelf - k.playOther;
        if (k.total > out.keeps[static_cast<std::size_t>(out.best)].total) out.best = p;
    }
    if (!(style.playToWin && endInReach(view))) return out;

    // Near the end: the chance of winning of each keep, over every turn-up and a few hands the
    // other may keep, with the play and the box at what they are worth on average.
    std::vector<Card> unseen;
    {
        std::array<bool, 52> seen{};
        for (Card c : view.dealt) seen[static_cast<std::size_t>(cardIndex(c))] = true;
        for (int i = 0; i < 52; ++i)
            if (!seen[static_cast<std::size_t>(i)]) unseen.push_back(cardAt(i));
    }
    Draw draw(seedOf(view, 1));
    std::vector<std::array<Card, 4>> others;
    std::vector<Card> pool = unseen;
    std::vector<Card> drawn;
    for (int s = 0; s < kKeepWinHands; ++s) {
        drawCards(pool, 4, draw, drawn);
        others.push_back({drawn[0], drawn[1], drawn[2], drawn[3]});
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
        int cases = 0;
        for (Card t : unseen) {
            const int selfHand = countOf(keep.kept, t, view.rules, false);
            int selfs = view.selfScore;
            int theirs = view.otherScore;
            if (t.rank == kJack) (heelsTo == 0 ? selfs : theirs) += 2;
            for (const auto& o : others) {
                if (std::find(o.begin(), o.end(), t) != o.end()) continue;
                ++cases;
                if (selfs >= view.winningScore) {
                    sum += 1;
                    continue;
                }
                if (theirs >= view.winningScore) continue;
                // The play's points come before the counting; the one who does not own the
                // box leads and is counted to get there first.
                const int m = selfs + playSelf;
                const int o2 = theirs + playOther;
                if (!view.selfBox && m >= view.winningScore) {
                    sum += 1;
                    continue;
                }
                if (o2 >= view.winningScore) continue;
                if (m >= view.winningScore) {
                    sum += 1;
                    continue;
                }
                sum += chanceAfterThePlay(view, m, o2, selfHand, countOf(o, t, view.rules, false),
                                          box);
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

Keep chooseStrongKeep(const TableView& view, StrongStyle style) {
    return keepOf(view.dealt, strongKeeps(view, style).best);
}

StrongPlay strongPlays(const TableView& view, StrongStyle style) {
    const PlayState s = playState(view);
    StrongPlay out;
    Pegging base;
    std::vector<int> candidates;  // positions in ranks[0] that fit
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
    std::vector<Card> pool;  // the cards the other can still hold, after what its goes told
    for (Card c : unseen)
        if (cardValue(c) >= s.otherLeastValue) pool.push_back(c);
    if (static_cast<int>(pool.size()) < s.otherLeft) pool = unseen;  // a view that does not add up
    const int k = std::min<int>(s.otherLeft, static_cast<int>(pool.size()));

    // The margin over the rest of the play, every card against every hand the other can hold.
    std::vector<RankHand> hands = rankHands(pool, k, kMostHands);
    if (hands.empty()) {
        out.exact = false;
        Draw draw(seedOf(view, 2));
        std::vector<Card> p = pool;
        std::vector<Card> drawn;
        for (int n = 0; n < kMostHands; ++n) {
            drawCards(p, k, draw, drawn);
            RankHand h;
            h.size = k;
            for (int i = 0; i < k; ++i)
                h.ranks[static_cast<std::size_t>(i)] = drawn[static_cast<std::size_t>(i)].rank;
            hands.push_back(h);
        }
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
        out.cards[c].margin = margin[c] / totalWeight;
    out.best = 0;
    for (std::size_t c = 1; c < candidates.size(); ++c)
        if (out.cards[c].margin > out.cards[static_cast<std::size_t>(out.best)].margin)
            out.best = static_cast<int>(c);

    if (!(style.playToWin && endInReach(view))) return out;

    // Near the end: the chance of winning, over hands drawn whole (the other's cards and the
    // two it put in the box), the play and then the counting in order.
    Draw draw(seedOf(view, 3));
    std::array<Card, 4> kept = keptCards(view);
    const int selfHand = countOf(kept, view.turnUp, view.rules, false);
    std::vector<double> chance(candidates.size(), 0.0);
    std::vector<Card> handPool = pool;
    std::vector<Card> drawn;
    for (int n = 0; n < kWinHands; ++n) {
        drawCards(handPool, k, draw, drawn);
        std::array<Card, 4> otherFour{};
        int f = 0;
        for (Card c : s.otherPlayed)
            if (f < 4) otherFour[static_cast<std::size_t>(f++)] = c;
        for (Card c : drawn)
            if (f < 4) otherFour[static_cast<std::size_t>(f++)] = c;
        // The other's two in the box, from what is left unseen.
        std::vector<Card> rest;
        for (Card c : unseen)
            if (std::find(drawn.begin(), drawn.end(), c) == drawn.end()) rest.push_back(c);
        std::vector<Card> two;
        drawCards(rest, 2, draw, two);
        const std::array<Card, 4> boxFour = {view.discards[0], view.discards[1], two[0], two[1]};
        const int otherHand = countOf(otherFour, view.turnUp, view.rules, false);
        const int box = countOf(boxFour, view.turnUp, view.rules, true);
        Pegging g = base;
        g.left[1] = 0;
        for (Card c : drawn) g.ranks[1][static_cast<std::size_t>(g.left[1]++)] = c.rank;
        PlayEnd end;
        end.need = {view.winningScore - view.selfScore, view.winningScore - view.otherScore};
        end.worth = [&](int a, int b) {
            return chanceAfterThePlay(view, view.selfScore + a, view.otherScore + b, selfHand,
                                      otherHand, box);
        };
        for (std::size_t c = 0; c < candidates.size(); ++c)
            chance[c] += playOut(g, view.rules, end, candidates[c]).value;
    }
    for (std::size_t c = 0; c < candidates.size(); ++c) out.cards[c].chance = chance[c] / kWinHands;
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

Card chooseStrongCard(const TableView& view, StrongStyle style) {
    const StrongPlay p = strongPlays(view, style);
    return p.best < 0 ? Card{} : p.cards[static_cast<std::size_t>(p.best)].card;
}

}  // namespace crib
