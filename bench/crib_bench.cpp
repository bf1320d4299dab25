// Counts every four-card hand with every turn-up through the hand scorer's count, on one
// thread, and prints one line of JSON: the number of deals, how many scored 0 to 29, the
// time taken and the time per deal. With --standard it prints two lines more, the same count
// under the standard rules for a hand and for the box.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "rules/hand_count.hpp"

namespace {

void usage(std::FILE* to) { std::fprintf(to, "usage: crib-bench [--standard] [--help]\n"); }

// Every deal counted with the flushes `flush` scores; the line of JSON names the count.
void countAll(crib::Flush flush, const char* name) {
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
                        ++histogram[crib::countHand(cards, flush).total()];
                        ++hands;
                    }
                }
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("{\"count\":\"%s\",\"hands\":%lld,\"histogram\":[", name, hands);
    for (std::size_t s = 0; s < histogram.size(); ++s) {
        std::printf("%s%lld", s == 0 ? "" : ",", histogram[s]);
    }
    std::printf("],\"seconds\":%.4f,\"ns_per_hand\":%.2f}\n", seconds,
                seconds * 1e9 / static_cast<double>(hands));
}

}  // namespace

int main(int argc, char** argv) {
    bool standard = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--standard") == 0) {
            standard = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            usage(stdout);
            std::printf(
                "Counts all 12,994,800 hands of four with a turn-up and prints the histogram.\n"
                "  --standard  also count them under the standard rules, as a hand and as the "
                "box\n"
                "  --help      this text\n");
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    countAll(crib::Flush::Never, "house");
    if (standard) {
        countAll(crib::Flush::Hand, "standard hand");
        countAll(crib::Flush::Box, "standard box");
    }
    return 0;
}
