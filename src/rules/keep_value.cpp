#include "rules/keep_value.hpp"

#include "rules/hand_count.hpp"

namespace crib {

namespace {

// Fifteens, pairs and runs depend on ranks alone, so the unseen cards are taken rank by rank:
// a rank with n unseen cards stands for n turn-ups, and a set of three unseen cards of given
// ranks for as many ways as the unseen cards of those ranks can be chosen. Suits matter only
// for knobs and flushes, which are counted apart by suit.

constexpr int kRanks = 13;
constexpr int kSuits = 4;

// What is unseen by the chooser, by rank and by suit, and where each jack is.
struct Unseen {
    std::array<int, kRanks + 1> ofRank{};  // [1..13]
    std::array<int, kSuits + 1> ofSuit{};  // [1..4]
    std::array<bool, kSuits + 1> jackUnseen{};
};

Unseen unseenBy(const std::array<Card, 6>& six) {
    Unseen u;
    u.ofRank.fill(kSuits);
    u.ofSuit.fill(kRanks);
    u.jackUnseen.fill(true);
    for (const Card& c : six) {
        --u.ofRank[c.rank];
        --u.ofSuit[c.suit];
        if (c.rank == kJack) u.jackUnseen[c.suit] = false;
    }
    return u;
}

// The points of five cards of these ranks that no suit changes: fifteens, pairs and runs.
int rankPoints(int a, int b, int c, int d, int e) {
    auto card = [](int rank) { return makeCard(rank, Suit::Hearts); };
    const HandCount count = countHand({card(a), card(b), card(c), card(d), card(e)}, Flush::Never);
    return count.fifteenPoints + count.pairPoints + count.runPoints;
}

constexpr int pairsOf(int n) { return n * (n - 1) / 2; }
constexpr int triplesOf(int n) { return n * (n - 1) * (n - 2) / 6; }

bool oneSuit(std::span<const Card> cards) {
    for (const Card& c : cards)
        if (c.suit != cards[0].suit) return false;
    return true;
}

// The hand's points summed over every unseen turn-up.
int handTotal(const std::array<Card, 4>& kept, const Unseen& u, RuleSet rules) {
    int total = 0;
    for (int r = 1; r <= kRanks; ++r) {
        if (u.ofRank[r] == 0) continue;
        total +=
            u.ofRank[r] * rankPoints(kept[0].rank, kept[1].rank, kept[2].rank, kept[3].rank, r);
    }
    // Knobs: a kept jack scores with every unseen turn-up of its suit.
    for (const Card& c : kept)
        if (c.rank == kJack) total += u.ofSuit[c.suit];
    // A flush of four scores 4 with any turn-up, one more with a turn-up of its suit.
    if (flushRule(rules, false) == Flush::Hand && oneSuit(kept))
        total += 4 * kUnseenCards + u.ofSuit[kept[0].suit];
    return total;
}

// The box's points summed over every unseen turn-up and every pair of the unseen cards left.
int boxTotal(const std::array<Card, 2>& discarded, const Unseen& u, RuleSet rules) {
    const int d1 = discarded[0].rank;
    const int d2 = discarded[1].rank;
    // Each set of three unseen cards is the turn-up and the pair in three ways; fifteens,
    // pairs and runs do not tell which of the three is the turn-up.
    int triples = 0;
    for (int a = 1; a <= kRanks; ++a) {
        const int na = u.ofRank[a];
        if (na == 0) continue;
        for (int b = a; b <= kRanks; ++b) {
            const int nb = u.ofRank[b];
            if (nb == 0 || (b == a && na < 2)) continue;
            for (int c = b; c <= kRanks; ++c) {
                const int nc = u.ofRank[c];
                int ways;
                if (a == c) {
                    ways = triplesOf(na);
                } else if (a == b) {
                    ways = pairsOf(na) * nc;
                } else if (b == c) {
                    ways = na * pairsOf(nb);
                } else {
                    ways = na * nb * nc;
                }
                if (ways != 0) triples += ways * rankPoints(d1, d2, a, b, c);
            }
        }
    }
    int total = 3 * triples;

    // Knobs, suit by suit: a discarded jack scores with every turn-up of its suit and any
    // pair; an unseen jack with every other unseen turn-up of its suit and the 44 pairs that
    // hold it; a kept jack never.
    for (int s = 1; s <= kSuits; ++s) {
        const bool discardedJack =
            (d1 == kJack && discarded[0].suit == s) || (d2 == kJack && discarded[1].suit == s);
        if (discardedJack) {
            total += u.ofSuit[s] * kPairsPerTurnUp;
        } else if (u.jackUnseen[s]) {
            total += (u.ofSuit[s] - 1) * (kUnseenCards - 2);
        }
    }
    // A flush of five: the discards of one suit, the turn-up and the pair of it too.
    if (flushRule(rules, true) == Flush::Box && discarded[0].suit == discarded[1].suit) {
        const int n = u.ofSuit[discarded[0].suit];
        total += 5 * 3 * triplesOf(n);
    }
    return total;
}

}  // namespace

KeepValues keepValues(const std::array<Card, 6>& six, bool selfBox, RuleSet rules) {
    const Unseen unseen = unseenBy(six);
    KeepValues values;
    for (int p = 0; p < static_cast<int>(kKeepPatterns.size()); ++p) {
        const Keep keep = keepOf(six, p);
        KeepValue& v = values.keeps[static_cast<std::size_t>(p)];
        v.handTotal = handTotal(keep.kept, unseen, rules);
        v.boxTotal = boxTotal(keep.discarded, unseen, rules);
        v.valueTotal = v.handTotal * kPairsPerTurnUp + (selfBox ? v.boxTotal : -v.boxTotal);
        if (v.valueTotal > values.keeps[static_cast<std::size_t>(values.best)].valueTotal)
            values.best = p;
    }
    return values;
}

Keep chooseKeepByValue(const std::array<Card, 6>& six, bool selfBox, RuleSet rules) {
    return keepOf(six, keepValues(six, selfBox, rules).best);
}

}  // namespace crib
