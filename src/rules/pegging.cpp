#include "rules/pegging.hpp"

#include <algorithm>
#include <array>

namespace crib {

namespace {

// The run of the standard rules: the longest tail of the cards c(0) .. c(n), c(n) the card
// just played, of three or more distinct ranks with no gap between the lowest and the highest.
int runInAnyOrder(std::span<const int> before, int rank) {
    const int n = static_cast<int>(before.size());
    unsigned seen = 1u << rank;
    int low = rank;
    int high = rank;
    int best = 0;
    for (int k = n - 1; k >= 0; --k) {
        const int r = before[static_cast<std::size_t>(k)];
        if ((seen & (1u << r)) != 0) break;  // a rank repeated: no longer tail can be a run
        seen |= 1u << r;
        low = std::min(low, r);
        high = std::max(high, r);
        const int length = n - k + 1;
        if (length >= 3 && high - low == length - 1) best = length;
    }
    return best;
}

// The run of the house rules: the latest cards in the order played, each one rank above the
// one before it, or each one below.
int runInOrder(std::span<const int> before, int rank) {
    const int n = static_cast<int>(before.size());
    auto at = [&](int k) { return k == n ? rank : before[static_cast<std::size_t>(k)]; };
    if (n < 2) return 0;
    const int step = at(n) - at(n - 1);
    if ((step != 1 && step != -1) || at(n - 1) - at(n - 2) != step) return 0;
    int length = 3;
    while (n - length >= 0 && at(n - length + 1) - at(n - length) == step) ++length;
    return length;
}

}  // namespace

PegPoints pegPoints(std::span<const int> before, int rank, int playCount, RuleSet rules) {
    PegPoints points;
    const int n = static_cast<int>(before.size());
    if (n == 0) return points;  // a card that opens a sequence scores nothing
    const int count = playCount + rankValue(rank);
    points.fifteen = count == 15;
    points.thirtyOne = count == kPlayLimit;

    // A run: the latest cards in the order played, each one rank above (or below) the last;
    // under the standard rules, the latest cards in any order.
    points.run =
        rules == RuleSet::Standard ? runInAnyOrder(before, rank) : runInOrder(before, rank);

    if (n >= 3 && before[n - 1] == rank && before[n - 2] == rank && before[n - 3] == rank) {
        points.pairs = 12;
    } else if (n >= 2 && before[n - 1] == rank && before[n - 2] == rank) {
        points.pairs = 6;
    } else if (before[n - 1] == rank) {
        points.pairs = 2;
    }
    return points;
}

bool anyFits(std::span<const Card> cards, int playCount) {
    for (Card c : cards)
        if (playCount + cardValue(c) <= kPlayLimit) return true;
    return false;
}

int chooseMyCard(std::span<const int> ranks, int playCount, int lastRank) {
    const int n = static_cast<int>(ranks.size());
    auto rankAt = [&](int pos) { return ranks[pos - 1]; };
    auto countWith = [&](int pos) { return playCount + rankValue(rankAt(pos)); };
    if (n == 0) return 0;
    // The first card of the hand: the first of positions 1 to 3 that is not a 5.
    if (n == 4) {
        for (int pos = 1; pos <= 3; ++pos)
            if (rankAt(pos) != 5) return pos;
        return 4;
    }
    bool fits = false;
    for (int pos = 1; pos <= n; ++pos) fits = fits || countWith(pos) <= kPlayLimit;
    if (!fits) return 0;
    // A pair with the last card of the sequence.
    if (lastRank != 0) {
        for (int pos = 1; pos <= n; ++pos) {
            if (rankAt(pos) == lastRank) {
                if (countWith(pos) <= kPlayLimit) return pos;
                break;
            }
        }
    }
    // Fifteen or thirty-one: the last such card.
    for (int pos = n; pos >= 1; --pos)
        if (countWith(pos) == 15 || countWith(pos) == kPlayLimit) return pos;
    // The last card, unless it is a 5 that makes 21.
    for (int pos = n; pos >= 1; --pos) {
        if (rankAt(pos) == 5 && countWith(pos) == 21) continue;
        if (countWith(pos) <= kPlayLimit) return pos;
        break;
    }
    // The first card that fits.
    for (int pos = 1; pos <= n; ++pos)
        if (countWith(pos) <= kPlayLimit) return pos;
    return 0;
}

int chooseMyCard(std::span<const Card> cards, int playCount, std::span<const Card> sequence) {
    std::array<int, 4> ranks{};
    for (std::size_t i = 0; i < cards.size() && i < ranks.size(); ++i) ranks[i] = cards[i].rank;
    return chooseMyCard(std::span<const int>(ranks.data(), std::min(cards.size(), ranks.size())),
                        playCount, sequence.empty() ? 0 : sequence.back().rank);
}

}  // namespace crib
