// The time to value all 15 keeps of one six-card hand, exactly, on one thread: random hands
// (a fixed seed), each timed on its own, for the house rules and the standard rules, the box
// the chooser's on every other hand. Prints one line of JSON with the median, the 99th
// centile and the longest time per hand in milliseconds.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "rules/keep_value.hpp"

namespace {

void usage(std::FILE* to) { std::fprintf(to, "usage: keep-value-bench [--hands N] [--help]\n"); }

struct Times {
    double median = 0;
    double centile99 = 0;
    double longest = 0;
};

Times timeHands(const std::vector<std::array<crib::Card, 6>>& sixes, crib::RuleSet rules,
                long& checksum) {
    std::vector<double> ms;
    ms.reserve(sixes.size());
    for (std::size_t n = 0; n < sixes.size(); ++n) {
        const auto start = std::chrono::steady_clock::now();
        const crib::KeepValues values = crib::keepValues(sixes[n], n % 2 == 0, rules);
        const auto end = std::chrono::steady_clock::now();
        checksum += values.best + values.keeps[values.best].valueTotal;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    Times t;
    t.median = ms[ms.size() / 2];
    t.centile99 = ms[ms.size() * 99 / 100];
    t.longest = ms.back();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    long hands = 5000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            usage(stdout);
            std::printf(
                "Times the exact value of all 15 keeps of random six-card hands.\n"
                "  --hands N  how many hands (default 5000)\n"
                "  --help     this text\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--hands") == 0 && i + 1 < argc) {
            char* end = nullptr;
            hands = std::strtol(argv[++i], &end, 10);
            if (*end == '\0' && hands > 0 && hands <= 10000000) continue;
        }
        usage(stderr);
        return 2;
    }

    std::mt19937 random(2024);
    std::vector<std::array<crib::Card, 6>> sixes(static_cast<std::size_t>(hands));
    for (auto& six : sixes) {
        std::array<int, 52> order;
        for (int i = 0; i < 52; ++i) order[i] = i;
        for (int i = 0; i < 6; ++i) {
            std::swap(order[i], order[i + random() % (52 - i)]);
            six[i] = crib::makeCard(order[i] % 13 + 1,
                                    crib::Suit{static_cast<std::int8_t>(order[i] / 13 + 1)});
        }
    }

    long checksum = 0;
    const Times house = timeHands(sixes, crib::RuleSet::House, checksum);
    const Times standard = timeHands(sixes, crib::RuleSet::Standard, checksum);
    std::printf(
        "{\"hands\":%ld,\"house_ms\":{\"median\":%.4f,\"p99\":%.4f,\"max\":%.4f},"
        "\"standard_ms\":{\"median\":%.4f,\"p99\":%.4f,\"max\":%.4f},\"checksum\":%ld}\n",
        hands, house.median, house.centile99, house.longest, standard.median, standard.centile99,
        standard.longest, checksum);
    return 0;
}
