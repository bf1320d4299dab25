// Makes src/rules/win_table.inc: the chance that the owner of the box wins the game, from the
// points the owner and the other still need at the start of a hand (1 to 121 each), under each
// rule set. The hands are played by the strong computer against itself, far from the end (where
// it plays for points and never looks at the score), every score kept in the order it came;
// the chance from each pair of needs is then exact over those hands: the first to reach the
// goal within a hand wins, else the game goes on from the next hand, the box passed.
//
// Since the hands never look at the score, the chance depends only on what each player still
// needs: the same table serves the game to 121 and the game to 61.
//   build/win-table [--hands N] [--threads N] > src/rules/win_table.inc
//   build/win-table --show     the table built into the game at a few scores, as JSON
// The result does not depend on the number of threads: hand i is dealt from seed i alone.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "table_sim.hpp"

namespace {

using namespace crib;

constexpr int kSide = 121;

struct HandScores {
    std::vector<sim::Score> scores;
    int owner = 0;  // total to the owner of the box
    int other = 0;
};

std::vector<HandScores> playHands(RuleSet rules, int hands, int threads) {
    std::vector<HandScores> out(static_cast<std::size_t>(hands));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            sim::Table table(rules, 1000, {sim::Chooser::strong(), sim::Chooser::strong()});
            for (int i = t; i < hands; i += threads) {
                HandScores& h = out[static_cast<std::size_t>(i)];
                h.scores = table.handFromScratch(sim::Table::handSeed(0x5eed, i), i % 2);
                for (const sim::Score& s : h.scores) (s.toOwner ? h.owner : h.other) += s.points;
            }
        });
    }
    for (auto& w : workers) w.join();
    return out;
}

// table[o][p]: the owner of the box needs o + 1, the other p + 1.
using Table = std::vector<std::array<double, kSide>>;

Table chances(const std::vector<HandScores>& hands) {
    Table t(kSide);
    for (int sum = 2; sum <= 2 * kSide; ++sum) {
        for (int o = std::max(1, sum - kSide); o <= std::min(kSide, sum - 1); ++o) {
            const int p = sum - o;
            double wins = 0;
            for (const HandScores& h : hands) {
                if (h.owner < o && h.other < p) {
                    // Nobody reaches the goal: the other owns the next box.
                    wins += 1 - t[static_cast<std::size_t>(p - h.other - 1)]
                                 [static_cast<std::size_t>(o - h.owner - 1)];
                    continue;
                }
                int ownerNeeds = o;
                int otherNeeds = p;
                for (const sim::Score& s : h.scores) {
                    (s.toOwner ? ownerNeeds : otherNeeds) -= s.points;
                    if (ownerNeeds <= 0) {
                        wins += 1;
                        break;
                    }
                    if (otherNeeds <= 0) break;
                }
            }
            t[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(p - 1)] =
                wins / static_cast<double>(hands.size());
        }
    }
    return t;
}

}  // namespace

// The chances of the table in the game at a few scores, for the player named first.
void show() {
    struct Position {
        const char* name;
        int mine;
        int others;
        bool myBox;
    };
    const Position positions[] = {
        {"0-0 with the box", 0, 0, true},         {"0-0 without the box", 0, 0, false},
        {"100-100 with the box", 100, 100, true}, {"100-100 without the box", 100, 100, false},
        {"115-120 with the box", 115, 120, true}, {"115-120 without the box", 115, 120, false},
        {"120-115 with the box", 120, 115, true}, {"120-115 without the box", 120, 115, false},
    };
    std::printf("{");
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        std::printf("%s\"%s\":{", rules == RuleSet::House ? "" : ",",
                    rules == RuleSet::House ? "house" : "standard");
        bool first = true;
        for (const Position& p : positions) {
            std::printf("%s\"%s\":%.4f", first ? "" : ",", p.name,
                        chanceToWin(rules, 121 - p.mine, 121 - p.others, p.myBox));
            first = false;
        }
        std::printf(",\"61: 0-0 with the box\":%.4f}", chanceToWin(rules, 61, 61, true));
    }
    std::printf("}\n");
}

int main(int argc, char** argv) {
    int hands = 40000;
    int threads = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show") == 0) {
            show();
            return 0;
        } else if (std::strcmp(argv[i], "--hands") == 0 && i + 1 < argc) {
            hands = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else {
            std::fputs("usage: win-table [--hands N] [--threads N]\n", stderr);
            return 2;
        }
    }
    if (hands < 2 || threads < 1) {
        std::fputs("usage: win-table [--hands N] [--threads N]\n", stderr);
        return 2;
    }
    std::printf(
        "// Made by build/win-table (bench/win_table.cpp) from %d hands of the strong computer\n"
        "// against itself under each rule set: the chance, in 1/10000, that the owner of the box\n"
        "// wins from the points it and the other still need at the start of a hand.\n"
        "// Regenerate: build/win-table --hands %d --threads 6 > src/rules/win_table.inc\n"
        "constexpr int kWinTableSide = %d;\n"
        "constexpr std::uint16_t kWinTable[2][%d][%d] = {\n",
        hands, hands, kSide, kSide, kSide);
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        const Table t = chances(playHands(rules, hands, threads));
        std::printf("{\n");
        for (int o = 0; o < kSide; ++o) {
            std::printf("{");
            for (int p = 0; p < kSide; ++p)
                std::printf(
                    "%ld,%s",
                    std::lround(10000 *
                                t[static_cast<std::size_t>(o)][static_cast<std::size_t>(p)]),
                    p % 20 == 19 ? "\n" : "");
            std::printf("},\n");
        }
        std::printf("},\n");
    }
    std::printf("};\n");
    std::fprintf(stderr, "done\n");
}
