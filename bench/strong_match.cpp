// The strong computer against the game's own computer, in duplicate: every pair of games is
// dealt from the same seeds, the seats swapped, so that each side has the same cards once.
// Prints one line of JSON: the share of games the strong computer wins with its 95 % interval
// (over the pairs), the hands per game and the points per hand of each side by kind.
//   build/strong-match [--pairs N] [--threads N] [--standard] [--short]
//                      [--engine strong|stronger] [--against fair|looking|strong]
//                      [--without keep|play|win|read|kept|sooner] [--with box]
// --engine: the computer measured, the strong one (the default) or the stronger one.
// --against fair: the game's computer with --fair (the keep of best value, its rule of play);
// looking: its default keep, which looks at the turn-up; strong: the strong computer, whole,
// as the reference the stronger one is measured against. --without switches off one part of
// the computer measured: its keep (the fair keep instead), its play (the game's rule of play
// instead), playing to win near the end, or, of the stronger one, the other's hand read from
// its keep and its plays (read), its keep's play against the fours the other keeps (kept), or
// playing to win from further off the end (sooner). --with box: the stronger one values the
// box by what the other throws into it. The result does
// not depend on the number of threads: pair i is dealt from seed i alone and the totals are whole
// numbers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "table_sim.hpp"

namespace {

using namespace crib;

void usage() {
    std::fputs(
        "usage: strong-match [--pairs N] [--threads N] [--standard] [--short] "
        "[--engine strong|stronger] [--against fair|looking|strong] "
        "[--without keep|play|win|read|kept|sooner] [--with box]\n",
        stderr);
}

struct PairResult {
    int strongWins = 0;  // 0, 1 or 2
    int hands = 0;
    std::array<std::array<long, sim::kKinds>, 2> points{};  // [strong, other][kind]
};

}  // namespace

int main(int argc, char** argv) {
    long pairs = 1000;
    int threads = 1;
    RuleSet rules = RuleSet::House;
    int goal = 121;
    std::string against = "fair";
    std::string without = "none";
    std::string engine = "strong";
    std::string with = "none";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--pairs" && hasValue) {
            pairs = std::atol(argv[++i]);
        } else if (a == "--threads" && hasValue) {
            threads = std::atoi(argv[++i]);
        } else if (a == "--standard") {
            rules = RuleSet::Standard;
        } else if (a == "--short") {
            goal = 61;
        } else if (a == "--against" && hasValue) {
            against = argv[++i];
        } else if (a == "--engine" && hasValue) {
            engine = argv[++i];
        } else if (a == "--with" && hasValue) {
            with = argv[++i];
        } else if (a == "--without" && hasValue) {
            without = argv[++i];
        } else {
            usage();
            return 2;
        }
    }
    const bool stronger = engine == "stronger";
    if (pairs < 1 || threads < 1 || (engine != "strong" && !stronger) ||
        (against != "fair" && against != "looking" && against != "strong") ||
        (without != "none" && without != "keep" && without != "play" && without != "win" &&
         ((without != "read" && without != "kept" && without != "sooner") || !stronger)) ||
        (with != "none" && (with != "box" || !stronger))) {
        usage();
        return 2;
    }
    sim::Chooser strong = stronger ? sim::Chooser::strongerOne() : sim::Chooser::strong();
    if (without == "keep") strong.strongKeep = false;
    if (without == "play") strong.strongPlay = false;
    if (without == "win") strong.style.playToWin = false;
    if (without == "read") strong.better.readTheHand = false;
    if (without == "kept") strong.better.playAgainstKept = false;
    if (without == "sooner") strong.better.playsToWinFrom = kEndInReach;
    if (with == "box") strong.better.boxByKeep = true;
    const sim::Chooser other = against == "fair"      ? sim::Chooser::fair()
                               : against == "looking" ? sim::Chooser::looking()
                                                      : sim::Chooser::strong();

    std::vector<PairResult> results(static_cast<std::size_t>(pairs));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            sim::Table strongFirst(rules, goal, {strong, other});
            sim::Table strongSecond(rules, goal, {other, strong});
            for (long i = t; i < pairs; i += threads) {
                PairResult& r = results[static_cast<std::size_t>(i)];
                const auto seed = static_cast<std::uint64_t>(i) + 1;
                for (int seat = 0; seat < 2; ++seat) {
                    const sim::GameResult g = (seat == 0 ? strongFirst : strongSecond).game(seed);
                    r.strongWins += g.winner == seat ? 1 : 0;
                    r.hands += g.hands;
                    for (int k = 0; k < sim::kKinds; ++k) {
                        r.points[0][static_cast<std::size_t>(k)] +=
                            g.points[static_cast<std::size_t>(seat)][static_cast<std::size_t>(k)];
                        r.points[1][static_cast<std::size_t>(k)] +=
                            g.points[static_cast<std::size_t>(1 - seat)]
                                    [static_cast<std::size_t>(k)];
                    }
                }
            }
        });
    }
    for (auto& w : workers) w.join();

    long wins = 0;
    long hands = 0;
    double sumSquares = 0;
    std::array<std::array<long, sim::kKinds>, 2> points{};
    for (const PairResult& r : results) {
        wins += r.strongWins;
        hands += r.hands;
        sumSquares += (r.strongWins / 2.0) * (r.strongWins / 2.0);
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < sim::kKinds; ++k)
                points[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] +=
                    r.points[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
    }
    const double n = static_cast<double>(pairs);
    const double p = static_cast<double>(wins) / (2 * n);
    // The pairs are the independent trials: the spread of a pair's share of wins.
    const double variance = (sumSquares / n - p * p) * n / (n - 1 > 0 ? n - 1 : 1);
    const double half = 1.96 * std::sqrt(variance / n);
    auto side = [&](int s) {
        const auto& q = points[static_cast<std::size_t>(s)];
        const double h = static_cast<double>(hands);
        char text[200];
        std::snprintf(text, sizeof text, "{\"play\":%.3f,\"hand\":%.3f,\"box\":%.3f,\"jack\":%.3f}",
                      q[sim::kPlay] / h, q[sim::kHand] / h, q[sim::kBox] / h,
                      q[sim::kJackTurned] / h);
        return std::string(text);
    };
    std::printf(
        "{\"engine\":\"%s\",\"rules\":\"%s\",\"goal\":%d,\"against\":\"%s\",\"without\":\"%s\","
        "\"with\":\"%s\","
        "\"pairs\":%ld,"
        "\"strong_wins\":%.4f,\"interval\":[%.4f,%.4f],\"hands_per_game\":%.3f,"
        "\"strong_per_hand\":%s,\"other_per_hand\":%s}\n",
        engine.c_str(), rules == RuleSet::Standard ? "standard" : "house", goal, against.c_str(),
        without.c_str(), with.c_str(), pairs, p, p - half, p + half,
        static_cast<double>(hands) / (2 * n), side(0).c_str(), side(1).c_str());
}
