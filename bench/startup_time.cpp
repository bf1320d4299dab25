// Time from starting crib to its first complete screen: crib runs with its output on a pipe
// and its keyboard on another pipe held open, and the clock stops when the output holds the
// message frame's last corner, the end of the start-up screen.
//
//   build/startup-time [PATH_TO_CRIB [RUNS]]      (default: build/crib, 20 runs)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "launch.hpp"

int main(int argc, char** argv) {
    // A new game each run (--new), in a scratch home.
    const crib::bench::ScratchHome home;
    const char* crib = argc > 1 ? argv[1] : "build/crib";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    const std::string lastCorner = "\u255d";
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const double elapsed = crib::bench::msToOutput(crib, "--new", lastCorner);
        if (elapsed < 0) {
            std::fprintf(stderr, "no complete screen from %s\n", crib);
            return 1;
        }
        ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "start to first complete screen over %d runs: min %.2f ms, median %.2f ms, max %.2f ms\n",
        runs, ms.front(), ms[ms.size() / 2], ms.back());
    return 0;
}
