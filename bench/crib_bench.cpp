// Counts every four-card hand with every turn-up through the hand scorer's count, on one
// thread, and prints one line of JSON: the number of deals, how many scored 0 to 29, the
// time taken and the time per deal.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "rules/hand_count.hpp"

int main() {
    using crib::Card;
    std::array<Card, 52> deck;
    for (int i = 0; i < 52; ++i) {
        deck[i] = {static_cast<std::int8_t>(i % 13 + 1), static_cast<std::int8_t>(i / 13 + 1)};
    }

    std::array<long long, 30> histogram{};
    long long hands = 0;
    const auto start = std::chrono::steady_clock::now();
    std::array<Card, 5> cards;
    for (int a = 0; a < 52; ++a) {
        cards[0] = deck[a];
        for (int b = a + 1; b < 52; ++b) {
            cards[1] = deck[b];
            for (int c = b + 1; c < 52; ++c) {
                cards[2] = deck[c];
                for (int d = c + 1; d < 52; ++d) {
                    cards[3] = deck[d];
                    for (int t = 0; t < 52; ++t) {
                        if (t == a || t == b || t == c || t == d) continue;
                        cards[4] = deck[t];
                        ++histogram[crib::countHand(cards).total()];
                        ++hands;
                    }
                }
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("{\"hands\":%lld,\"histogram\":[", hands);
    for (std::size_t s = 0; s < histogram.size(); ++s) {
        std::printf("%s%lld", s == 0 ? "" : ",", histogram[s]);
    }
    std::printf("],\"seconds\":%.4f,\"ns_per_hand\":%.2f}\n", seconds,
                seconds * 1e9 / static_cast<double>(hands));
    return 0;
}
