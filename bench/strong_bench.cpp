// The time of every choice of the strong computer and of every hint, on one thread: the views
// of every keep and every card of whole games of the strong computer against itself (to 121,
// under each rule set, the end of each game included), each choice timed on its own. Prints
// one line of JSON with the median, the 99th centile and the longest time in milliseconds, for
// the keeps and for the cards (a hint asks the same functions, so it takes the same time).
//   build/strong-bench [--games N] [--engine strong|stronger]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "table_sim.hpp"

namespace {

using namespace crib;

struct Times {
    double median = 0;
    double centile99 = 0;
    double longest = 0;
    long n = 0;
};

Times timesOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Times t;
    t.n = static_cast<long>(ms.size());
    if (ms.empty()) return t;
    t.median = ms[ms.size() / 2];
    t.centile99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    t.longest = ms.back();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int games = 40;
    bool stronger = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            games = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--engine") == 0 && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "strong") == 0 ||
                    std::strcmp(argv[i + 1], "stronger") == 0)) {
            stronger = std::strcmp(argv[++i], "stronger") == 0;
        } else {
            std::fputs("usage: strong-bench [--games N] [--engine strong|stronger]\n", stderr);
            return 2;
        }
    }
    const sim::Chooser engine = stronger ? sim::Chooser::strongerOne() : sim::Chooser::strong();
    std::vector<TableView> keeps;
    std::vector<TableView> plays;
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        sim::Table table(rules, 121, {engine, engine});
        table.onChoice = [&](const TableView& v, bool keep) {
            (keep ? keeps : plays).push_back(v);
        };
        for (int g = 0; g < games; ++g) table.game(static_cast<std::uint64_t>(g) + 1);
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> keepMs;
    std::vector<double> playMs;
    double sink = 0;
    for (const TableView& v : keeps) {
        const auto t0 = Clock::now();
        sink += (stronger ? strongerKeeps(v) : strongKeeps(v)).keeps[0].total;
        keepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    long inReach = 0;
    for (const TableView& v : plays) {
        const auto t0 = Clock::now();
        const StrongPlay p = stronger ? strongerPlays(v) : strongPlays(v);
        playMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        sink += p.cards.empty() ? 0 : p.cards[0].margin;
        inReach += endInReach(v) ? 1 : 0;
    }
    const Times k = timesOf(keepMs);
    const Times p = timesOf(playMs);
    std::printf(
        "{\"engine\":\"%s\",\"games\":%d,\"keeps\":{\"n\":%ld,\"median_ms\":%.3f,\"p99_ms\":%.3f,"
        "\"max_ms\":%.3f},"
        "\"cards\":{\"n\":%ld,\"in_reach_of_the_end\":%ld,\"median_ms\":%.3f,\"p99_ms\":%.3f,"
        "\"max_ms\":%.3f},\"checksum\":%.3f}\n",
        stronger ? "stronger" : "strong", 2 * games, k.n, k.median, k.centile99, k.longest, p.n,
        inReach, p.median, p.centile99, p.longest, sink);
}
