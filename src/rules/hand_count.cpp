#include "rules/hand_count.hpp"

#include <bit>
#include <cstdint>

namespace crib {

namespace {

// Sixteen 4-bit lanes of one 64-bit word: lane s holds the number of sets of the cards seen
// so far whose values add to s. Every value is at least 1, so of two sets with the same sum
// neither holds the other; no more than C(5,2) = 10 of the 32 sets of five cards can then
// share a sum, and a lane never carries into the next.
using SumLanes = std::uint64_t;

}  // namespace

HandCount countHand(const std::array<Card, 5>& cards, Flush flush) {
    SumLanes ways = 1;             // the empty set adds to 0
    std::uint64_t rankCounts = 0;  // 4 bits per rank, ranks 1 to 13
    unsigned rankSet = 0;          // bit r set when rank r is present
    int pairs = 0;
    for (const Card& c : cards) {
        const unsigned rank = static_cast<unsigned>(c.rank);
        // Adding a card of value v: every set so far, with the card, adds to v more.
        // Lanes pushed past 15 fall off the top of the word.
        ways += ways << (4 * rankValue(c.rank));
        const unsigned shift = 4 * rank;
        pairs += static_cast<int>((rankCounts >> shift) & 15);  // one pair per earlier match
        rankCounts += std::uint64_t{1} << shift;
        rankSet |= 1u << rank;
    }

    HandCount count;
    count.fifteenPoints = 2 * static_cast<int>(ways >> 60);
    count.pairPoints = 2 * pairs;

    // Five cards hold at most one stretch of three or more consecutive ranks. It scores its
    // length once for every way of taking one card of each of its ranks: the run of five
    // alone, else every run of four, else every run of three.
    const unsigned run3 = rankSet & (rankSet >> 1) & (rankSet >> 2);
    if (run3 != 0) {
        const unsigned run4 = run3 & (rankSet >> 3);
        const unsigned run5 = run4 & (rankSet >> 4);
        const int length = run5 != 0 ? 5 : run4 != 0 ? 4 : 3;
        std::uint64_t counts = rankCounts >> (4 * std::countr_zero(run3));
        int choices = 1;
        for (int k = 0; k < length; ++k, counts >>= 4) choices *= static_cast<int>(counts & 15);
        count.runPoints = length * choices;
    }

    const Card& turnUp = cards[4];
    for (int i = 0; i < 4; ++i) {
        if (cards[i].rank == kJack && cards[i].suit == turnUp.suit) count.knobPoints = 1;
    }

    if (flush != Flush::Never) {
        const int suit = cards[0].suit;
        if (cards[1].suit == suit && cards[2].suit == suit && cards[3].suit == suit) {
            if (turnUp.suit == suit) {
                count.flushPoints = 5;
            } else if (flush == Flush::Hand) {
                count.flushPoints = 4;
            }
        }
    }
    return count;
}

}  // namespace crib
