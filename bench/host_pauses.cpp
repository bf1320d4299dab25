// The terminal host's pauses: how long they last against the clock, how much processor time
// they use, and how many writes each flush makes (run under strace -e trace=write to count).
//
//   build/host-pauses [MESSAGE_PAUSES [PEG_STEPS]] > /dev/null
//
// Each message pause is the game's 900 setting (2250 counts, about one second); each peg
// step is 12 tone waits of 60 counts and one step wait of 200, as the board moves a peg.
// Every pause follows a little screen output and flushes: one write when the screen changed
// (each message, each step's peg), none when it did not (the peg written again at each tone).

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/terminal_host.hpp"

namespace {

double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int messages = argc > 1 ? std::atoi(argv[1]) : 3;
    const int pegSteps = argc > 2 ? std::atoi(argv[2]) : 20;
    long counts = 0;
    int flushes = 0;
    double cpu0 = 0;
    auto t0 = std::chrono::steady_clock::now();
    {
        crib::TerminalHost host;
        host.write(
            "\x1b"
            "E\r\n");
        cpu0 = cpuSeconds();
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < messages; ++i) {
            host.write("\x1bY5\"MESSAGE " + std::to_string(i) + "\r\n");
            host.wait(2250);
            counts += 2250;
            ++flushes;
        }
        for (int step = 0; step < pegSteps; ++step) {
            for (int tone = 0; tone < 12; ++tone) {
                host.write("\x1bY\x22\x25\x81\r\n");  // a peg at row 2
                host.wait(60);
                counts += 60;
                ++flushes;
            }
            host.write("\x1bY\x22\x25\x80\r\n");
            host.wait(200);
            counts += 200;
            ++flushes;
        }
        host.finish();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    const double expected = static_cast<double>(counts) / 2250.0;
    std::fprintf(stderr,
                 "pauses: %d message, %d peg steps; %ld counts = %.3f s expected\n"
                 "wall %.3f s (%.1f%% of expected), cpu %.4f s (%.3f%% of wall), "
                 "%d flushes\n",
                 messages, pegSteps, counts, expected, wall, 100.0 * wall / expected, cpu,
                 100.0 * cpu / wall, flushes);
    return 0;
}
