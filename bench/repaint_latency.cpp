// Times the terminal host's answers to the keyboard and the window, with crib on a
// pseudo-terminal of 80x24 waiting at its first discard prompt:
//  - Ctrl-L: from writing 0x0c to the terminal until the whole repaint has arrived;
//  - a resize: from setting a new window size (the kernel sends SIGWINCH) until the whole
//    repaint has arrived, the size going between 100x30 and 80x24;
//  - a lone Escape: with a card chosen and "RETURN TO ACCEPT" shown, from writing ESC until
//    the game's answer (the choice cancelled, the prompt as before) arrives, that is the
//    host's time-out for the rest of a sequence and the game's answer to a key;
//  - an arrow key (ESC [ A) the same way, for comparison: it needs no time-out.
// (A wrong key at the prompt itself changes nothing on the screen, so the terminal is sent
// nothing to time.)
// Prints the least, the median and the greatest time of each, in milliseconds.
//
//   build/repaint-latency [PATH_TO_CRIB [REPAINTS [KEYS]]]   (default: build/crib, 50, 5)

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "launch.hpp"

namespace {

using Clock = std::chrono::steady_clock;

int master = -1;
std::string received;  // everything crib has written since the last clear

// Reads what crib writes until done() holds or the time is up. False on time-out.
bool readUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return false;
        struct pollfd pfd = {master, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[65536];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return false;
        received.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// Takes in whatever crib writes for the given time.
void drain(std::chrono::milliseconds time) {
    readUntil([] { return false; }, time);
}

// A whole repaint has arrived: the clear, the screen down to the message frame's last corner
// (the last thing drawn at the prompt), and the cursor put where the game left it.
bool repainted() {
    const auto clear = received.find("\x1b[H\x1b[2J");
    if (clear == std::string::npos) return false;
    const auto corner = received.find("\u255d", clear);
    if (corner == std::string::npos) return false;
    for (auto at = received.find("\x1b[", corner); at != std::string::npos;
         at = received.find("\x1b[", at + 1)) {
        std::size_t i = at + 2;
        auto digits = [&] {
            const std::size_t from = i;
            while (i < received.size() && received[i] >= '0' && received[i] <= '9') ++i;
            return i > from;
        };
        if (!digits()) continue;
        if (i < received.size() && received[i] == ';' && !(++i, digits())) continue;
        if (i < received.size() && received[i] == 'H') return true;
    }
    return false;
}

bool promptShown() { return received.find("ENTER FIRST  CARD TO DISCARD") != std::string::npos; }
bool choiceShown() { return received.find("RETURN TO ACCEPT") != std::string::npos; }
bool anything() { return !received.empty(); }

struct Figures {
    const char* what;
    std::vector<double> ms;
    std::size_t bytes = 0;
};

void print(const Figures& f) {
    if (f.ms.empty()) {
        std::printf("%-34s no samples\n", f.what);
        return;
    }
    std::vector<double> v = f.ms;
    std::sort(v.begin(), v.end());
    std::printf("%-34s %3zu samples: least %.3f ms, median %.3f ms, greatest %.3f ms", f.what,
                v.size(), v.front(), v[v.size() / 2], v.back());
    if (f.bytes) std::printf(" (%zu bytes)", f.bytes);
    std::printf("\n");
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void setSize(int cols, int rows) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &ws);
}

}  // namespace

int main(int argc, char** argv) {
    // A new game each run (--new), in a scratch home.
    const crib::bench::ScratchHome home;
    const char* crib = argc > 1 ? argv[1] : "build/crib";
    const int repaints = argc > 2 ? std::atoi(argv[2]) : 50;
    const int keys = argc > 3 ? std::atoi(argv[3]) : 5;
    // The pause after a prompt is about a second; a key read waits beyond it.
    constexpr auto kPause = std::chrono::milliseconds(1600);

    struct winsize ws {};
    ws.ws_col = 80;
    ws.ws_row = 24;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (pid == 0) {
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("CRIB_SOUND", "off", 1);
        setenv("TERM", "xterm", 1);
        execl(crib, crib, "--new", static_cast<char*>(nullptr));
        _exit(127);
    }
    auto stop = [&](int status) {
        kill(pid, SIGTERM);
        drain(std::chrono::milliseconds(100));
        waitpid(pid, nullptr, 0);
        return status;
    };

    if (!readUntil(promptShown, std::chrono::seconds(20))) {
        std::fprintf(stderr, "crib never showed the first discard prompt\n");
        return stop(1);
    }
    drain(kPause);  // now it waits for a key

    Figures ctrlL{"Ctrl-L to the whole repaint", {}};
    for (int i = 0; i < repaints; ++i) {
        received.clear();
        const auto t0 = Clock::now();
        if (write(master, "\x0c", 1) != 1) return stop(1);
        if (!readUntil(repainted, std::chrono::seconds(5))) {
            std::fprintf(stderr, "no repaint after Ctrl-L\n");
            return stop(1);
        }
        ctrlL.ms.push_back(msSince(t0));
        ctrlL.bytes = received.size();
        drain(std::chrono::milliseconds(10));
    }

    Figures resize{"resize to the whole repaint", {}};
    for (int i = 0; i < repaints; ++i) {
        received.clear();
        const auto t0 = Clock::now();
        if (i % 2 == 0)
            setSize(100, 30);
        else
            setSize(80, 24);
        if (!readUntil(repainted, std::chrono::seconds(5))) {
            std::fprintf(stderr, "no repaint after a resize\n");
            return stop(1);
        }
        resize.ms.push_back(msSince(t0));
        resize.bytes = received.size();
        drain(std::chrono::milliseconds(10));
    }
    setSize(80, 24);
    drain(std::chrono::milliseconds(100));

    Figures escape{"lone Escape to the answer", {}};
    Figures arrow{"arrow key to the answer", {}};
    for (int i = 0; i < 2 * keys; ++i) {
        Figures& f = i % 2 == 0 ? escape : arrow;
        received.clear();
        if (write(master, "a", 1) != 1) return stop(1);
        if (!readUntil(choiceShown, std::chrono::seconds(5))) {
            std::fprintf(stderr, "the letter was not taken\n");
            return stop(1);
        }
        drain(std::chrono::milliseconds(100));
        const std::string_view bytes = i % 2 == 0 ? "\x1b" : "\x1b[A";
        received.clear();
        const auto t0 = Clock::now();
        if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return stop(1);
        if (!readUntil(anything, std::chrono::seconds(5))) {
            std::fprintf(stderr, "the choice was not cancelled\n");
            return stop(1);
        }
        f.ms.push_back(msSince(t0));
        drain(kPause);
    }

    print(ctrlL);
    print(resize);
    print(escape);
    print(arrow);
    return stop(0);
}
