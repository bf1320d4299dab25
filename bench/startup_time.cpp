// Time from starting a game to its first screen, in a pseudo-terminal of 80 by 24, crib side by
// side with the curses cribbage of Debian's bsdgames (/usr/games/cribbage), the reference for
// how soon a game at the terminal should answer. They run in pairs, one after the other, in
// an order that alternates; the clock stops when the output holds the end of the first screen:
// crib's message frame's last corner, the other game's first question. Each game is then
// killed, and crib's files are taken away, so that every start of crib is a new player's first
// (its folders made, its journal created, flushed and locked before the first key).
//
//   build/startup-time [CRIB [PAIRS [OTHER]]]   (default: build/crib, 100 pairs,
//                                                /usr/games/cribbage; crib alone without it)
//
// One line each: the median, the quartiles and the extremes of each game, and the median of
// the pairs' differences (crib's time less the other's) and of their ratios.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "launch.hpp"

namespace {

struct Game {
    const char* path;
    const char* arg;  // nullptr: none
    std::string_view mark;
};

// Starts `game` on a new pseudo-terminal of 80 by 24 as the leader of its own session, and
// returns the milliseconds until its output holds the mark, or -1 when it never does within
// five seconds; the game is then killed.
double msToFirstScreen(const Game& game) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::exit(1);
    const std::string slave = ptsname(master);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int tty = open(slave.c_str(), O_RDWR);  // the session's controlling terminal
        if (tty < 0) _exit(127);
        ioctl(tty, TIOCSCTTY, 0);
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        ioctl(tty, TIOCSWINSZ, &size);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        if (tty > 2) close(tty);
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("TERM", "xterm", 1);
        setenv("CRIB_SOUND", "off", 1);
        execl(game.path, game.path, game.arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string out;
    char buf[65536];
    double elapsed = -1;
    const auto limit = t0 + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < limit) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.find(game.mark) != std::string::npos) {
            elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            break;
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return elapsed;
}

struct Summary {
    double min, lower, median, upper, max;
};

Summary summarize(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[static_cast<std::size_t>(q * double(v.size() - 1) + 0.5)]; };
    return {v.front(), at(0.25), at(0.5), at(0.75), v.back()};
}

void print(const char* name, const std::vector<double>& ms) {
    const Summary s = summarize(ms);
    std::printf("%-8s median %6.2f ms  (quartiles %.2f to %.2f, min %.2f, max %.2f)\n", name,
                s.median, s.lower, s.upper, s.min, s.max);
}

}  // namespace

int main(int argc, char** argv) {
    const crib::bench::ScratchHome home;
    const char* cribPath = argc > 1 ? argv[1] : "build/crib";
    const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const char* otherPath = argc > 3 ? argv[3] : "/usr/games/cribbage";
    const bool other = access(otherPath, X_OK) == 0;

    const Game crib{cribPath, "--new", "\u255d"};
    // Its first question, whether the player needs the instructions.
    const Game curses{otherPath, nullptr, "instructions"};
    std::vector<double> cribMs, otherMs, difference, ratio;
    for (int pair = 0; pair < pairs; ++pair) {
        double c = 0, o = 0;
        for (int turn = 0; turn < 2; ++turn) {
            // Crib first in even pairs, second in odd ones.
            if ((turn == 0) == (pair % 2 == 0)) {
                c = msToFirstScreen(crib);
                std::filesystem::remove_all(home.path + "/state");
                std::filesystem::remove_all(home.path + "/data");
            } else if (other) {
                o = msToFirstScreen(curses);
            }
        }
        if (c < 0) {
            std::fprintf(stderr, "no first screen from %s\n", cribPath);
            return 1;
        }
        if (other && o < 0) {
            std::fprintf(stderr, "no first question from %s\n", otherPath);
            return 1;
        }
        cribMs.push_back(c);
        if (other) {
            otherMs.push_back(o);
            difference.push_back(c - o);
            ratio.push_back(c / o);
        }
    }

    std::printf("start to the first screen in a pseudo-terminal of 80x24, %d %s\n", pairs,
                other ? "pairs" : "runs (no other game to compare with)");
    print("crib", cribMs);
    if (!other) return 0;
    print("cribbage", otherMs);
    std::printf("crib less cribbage, median of the pairs: %+.2f ms; crib / cribbage: %.2f\n",
                summarize(difference).median, summarize(ratio).median);
    return 0;
}
