// Memory stays flat over many games in one process: plays 100 whole games (watched, with
// the soak's chaotic keys), reads the peak resident size (VmHWM in /proc/self/status), plays
// on to 10,000 games and reads it again. Prints one line of JSON with both and the growth.
//   build/memory-bench [games=10000] [first=100]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/game_runner.hpp"

namespace {

long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const long games = argc > 1 ? std::atol(argv[1]) : 10000;
    const long first = argc > 2 ? std::atol(argv[2]) : 100;
    long over = 0;
    long problems = 0;
    long peakFirst = 0;
    for (long i = 0; i < games; ++i) {
        const auto seed = static_cast<std::uint32_t>(i + 1);
        const auto r = crib::test::playWholeGame({.seed = seed, .maxKeys = 20000, .chaos = true});
        over += r.over ? 1 : 0;
        if (!r.problem.empty()) {
            ++problems;
            std::fprintf(stderr, "seed %u: %s\n", seed, r.problem.c_str());
        }
        if (i + 1 == first) peakFirst = peakKiB();
    }
    const long peakLast = peakKiB();
    std::printf(
        "{\"games\":%ld,\"over\":%ld,\"problems\":%ld,\"peak_kib_after_%ld\":%ld,"
        "\"peak_kib_after_%ld\":%ld,\"growth_kib\":%ld}\n",
        games, over, problems, first, peakFirst, games, peakLast, peakLast - peakFirst);
    return problems == 0 && peakLast - peakFirst < 1024 ? 0 : 1;
}
