// Makes src/rules/play_table.inc: for every set of four ranks a player may keep, the points it
// and the other player make on average in the play that follows, under each rule set, with the
// box or without it. The other's four are every four of the 48 cards left, each set of ranks by
// the number of ways the cards make it; both play their best with every card face up.
//   build/play-table [--threads N] > src/rules/play_table.inc
//   build/play-table --kept [--threads N] > src/rules/play_table_kept.inc
// With --kept, the other's four are weighed also by the chance a good player keeps them (the
// keep odds of src/rules/box_table.inc): the table the stronger computer keeps by.
// The result does not depend on the number of threads: each entry is made alone, in one order.
#include "rules/play_table.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "rules/box_table.hpp"
#include "rules/pegging_search.hpp"

namespace {

using namespace crib;

struct Entry {
    long self = 0;
    long other = 0;
};

std::vector<std::array<int, 4>> allFours() {
    std::vector<std::array<int, 4>> fours;
    for (int a = 1; a <= 13; ++a)
        for (int b = a; b <= 13; ++b)
            for (int c = b; c <= 13; ++c)
                for (int d = c; d <= 13; ++d) fours.push_back({a, b, c, d});
    return fours;
}

Entry entryFor(const std::array<int, 4>& mine, RuleSet rules, bool selfBox, bool kept) {
    std::array<int, 14> left{};
    for (int r = 1; r <= 13; ++r) left[r] = 4;
    for (int r : mine) --left[r];
    Pegging start;
    for (int i = 0; i < 4; ++i) start.ranks[0][i] = static_cast<std::int8_t>(mine[i]);
    start.left = {4, 4};
    start.turn = selfBox ? 1 : 0;  // the one who does not own the box leads
    start.last = 1 - start.turn;
    const PlayEnd byPoints;
    double sumMine = 0;
    double sumOther = 0;
    double ways = 0;
    std::array<int, 4> other{};
    auto visit = [&](auto&& self, int from, int placed, double weight) -> void {
        if (placed == 4) {
            Pegging g = start;
            for (int i = 0; i < 4; ++i) g.ranks[1][i] = static_cast<std::int8_t>(other[i]);
            if (kept) weight *= keepOdds(rules, !selfBox, other);
            const PlayOutcome o = playOut(g, rules, byPoints);
            sumMine += weight * o.points[0];
            sumOther += weight * o.points[1];
            ways += weight;
            return;
        }
        for (int r = from; r <= 13; ++r) {
            int same = 0;
            for (int i = 0; i < placed; ++i) same += other[i] == r ? 1 : 0;
            if (same >= left[r]) continue;
            other[placed] = r;
            self(self, r, placed + 1, weight * (left[r] - same) / (same + 1));
        }
    };
    visit(visit, 1, 0, 1.0);
    return {std::lround(1000 * sumMine / ways), std::lround(1000 * sumOther / ways)};
}

}  // namespace

int main(int argc, char** argv) {
    int threads = 1;
    bool kept = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--kept") == 0) {
            kept = true;
        } else {
            std::fputs("usage: play-table [--kept] [--threads N]\n", stderr);
            return 2;
        }
    }
    if (threads < 1) threads = 1;
    const auto fours = allFours();
    const int n = static_cast<int>(fours.size());
    std::vector<Entry> entries(4 * static_cast<std::size_t>(n));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int j = t; j < 4 * n; j += threads) {
                const RuleSet rules = j / (2 * n) == 1 ? RuleSet::Standard : RuleSet::House;
                const bool selfBox = (j / n) % 2 == 1;
                entries[static_cast<std::size_t>(j)] =
                    entryFor(fours[static_cast<std::size_t>(j % n)], rules, selfBox, kept);
            }
        });
    }
    for (auto& w : workers) w.join();
    if (kept) {
        std::printf(
            "// Made by build/play-table --kept (bench/play_table.cpp): for each rule set (house,\n"
            "// standard), without the box and with it, and each set of four ranks kept (lowest\n"
            "// first, in order), the points the keeper and the other make in the play, the\n"
            "// other's four by the chance a good player keeps them, in 1/1000 points.\n"
            "// Regenerate (after the box table): build/play-table --kept --threads 6 > "
            "src/rules/play_table_kept.inc\n"
            "constexpr std::int32_t kPlayTableKept[2][2][%d][2] = {\n",
            n);
    } else {
        std::printf(
            "// Made by build/play-table (bench/play_table.cpp): for each rule set (house, "
            "standard),\n"
            "// without the box and with it, and each set of four ranks kept (lowest first, in "
            "order),\n"
            "// the points the keeper and the other make in the play, in 1/1000 points.\n"
            "// Regenerate: build/play-table --threads 6 > src/rules/play_table.inc\n"
            "constexpr std::int32_t kPlayTable[2][2][%d][2] = {\n",
            n);
    }
    for (int j = 0; j < 4 * n; ++j) {
        if (j % n == 0) std::printf("%s{", j % (2 * n) == 0 ? "{" : "");
        const Entry& e = entries[static_cast<std::size_t>(j)];
        std::printf("{%ld,%ld},%s", e.self, e.other, (j % n) % 8 == 7 ? "\n" : "");
        if (j % n == n - 1) std::printf("}%s\n", j % (2 * n) == 2 * n - 1 ? "}," : ",");
    }
    std::printf("};\n");
}
