// Runs in the play: in the order played under the house rules, in any order under the
// standard rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "rules/pegging.hpp"

namespace crib {
namespace {

// The standard rule read literally: the longest tail of three or more of the latest cards
// that holds each of the ranks m, m + 1 ... m + length - 1 once.
int literalRun(std::span<const int> ranks) {
    const int n = static_cast<int>(ranks.size());
    for (int length = n; length >= 3; --length) {
        std::array<int, 15> held{};  // how many of each rank the tail holds
        int lowest = 13;
        for (int k = n - length; k < n; ++k) {
            ++held[static_cast<std::size_t>(ranks[static_cast<std::size_t>(k)])];
            lowest = std::min(lowest, ranks[static_cast<std::size_t>(k)]);
        }
        bool run = lowest + length - 1 <= 13;
        for (int r = lowest; run && r < lowest + length; ++r)
            run = held[static_cast<std::size_t>(r)] == 1;
        if (run) return length;
    }
    return 0;
}

// Every set of 3 to 7 ranks that can stand in one sequence (at most four of a rank, adding to
// 31 or less), in every order: each card's run against the literal count.
TEST(PlayRuns, StandardRunsInEveryOrderOfEverySequence) {
    long sequences = 0;
    long runs = 0;
    std::vector<int> ranks;
    // The sets as rising ranks, built one rank at a time.
    auto visit = [&](auto&& self, int from, int count) -> void {
        if (ranks.size() >= 3) {
            std::vector<int> order = ranks;  // sorted: next_permutation gives every order once
            do {
                ++sequences;
                std::array<int, 8> played{};
                std::size_t n = 0;
                int playCount = 0;
                for (int rank : order) {
                    const PegPoints p = pegPoints(std::span<const int>(played.data(), n), rank,
                                                  playCount, RuleSet::Standard);
                    played[n++] = rank;
                    playCount += rankValue(rank);
                    const int expected = literalRun(std::span<const int>(played.data(), n));
                    runs += expected != 0 ? 1 : 0;
                    if (p.run != expected) {
                        std::string text;
                        for (std::size_t i = 0; i < n; ++i) text += std::to_string(played[i]) + " ";
                        FAIL() << "after " << text << "run " << p.run << ", expected " << expected;
                    }
                }
            } while (std::next_permutation(order.begin(), order.end()));
        }
        if (ranks.size() == 7) return;
        for (int r = from; r <= 13; ++r) {
            if (count + rankValue(r) > kPlayLimit) break;
            if (std::count(ranks.begin(), ranks.end(), r) == 4) continue;
            ranks.push_back(r);
            self(self, r, count + rankValue(r));
            ranks.pop_back();
        }
    };
    visit(visit, 1, 0);
    EXPECT_EQ(sequences, 3950395);  // the number of such orders, so that none is skipped
    EXPECT_GT(runs, 0);
}

struct RunCase {
    const char* name;
    std::vector<int> ranks;  // played in this order from the start of a sequence
    std::vector<int> house;  // the run each card completes under the house rules
    std::vector<int> standard;
};

const RunCase kRuns[] = {
    {"six, eight, seven, then five", {6, 8, 7, 5}, {0, 0, 0, 0}, {0, 0, 3, 4}},
    {"three, five, two, four", {3, 5, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 4}},
    {"in order either way", {3, 4, 5, 6}, {0, 0, 3, 4}, {0, 0, 3, 4}},
    {"falling", {9, 8, 7}, {0, 0, 3}, {0, 0, 3}},
    {"four, six, five", {4, 6, 5}, {0, 0, 0}, {0, 0, 3}},
    {"a pair breaks the run", {4, 5, 5, 6}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"the run after a pair", {5, 5, 4, 6}, {0, 0, 0, 0}, {0, 0, 0, 3}},
    {"the longest tail, not the first", {2, 1, 3, 4, 6, 5}, {0, 0, 0, 0, 0, 0}, {0, 0, 3, 4, 0, 6}},
    {"a gap is no run", {2, 4, 6, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"no wrap from king to ace", {12, 13, 1}, {0, 0, 0}, {0, 0, 0}},
    {"ace to seven, mixed", {1, 3, 2, 5, 4, 7, 6}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 3, 0, 5, 0, 7}},
};

TEST(PlayRuns, HouseInOrderStandardInAnyOrder) {
    for (const RunCase& c : kRuns) {
        SCOPED_TRACE(c.name);
        std::vector<int> before;
        int count = 0;
        for (std::size_t i = 0; i < c.ranks.size(); ++i) {
            SCOPED_TRACE("card " + std::to_string(i + 1));
            EXPECT_EQ(pegPoints(before, c.ranks[i], count).run, c.house[i]);
            EXPECT_EQ(pegPoints(before, c.ranks[i], count, RuleSet::House).run, c.house[i]);
            EXPECT_EQ(pegPoints(before, c.ranks[i], count, RuleSet::Standard).run, c.standard[i]);
            before.push_back(c.ranks[i]);
            count += rankValue(c.ranks[i]);
        }
    }
}

}  // namespace
}  // namespace crib
