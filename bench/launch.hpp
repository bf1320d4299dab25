#pragma once
// For the measuring programs that start the real binary: a scratch home for its files, and the
// time from starting it to a mark in its output.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace crib::bench {

// HOME and the XDG folders in a scratch folder for the life of the program, so that the games
// measured keep their journals there and never in the real home.
struct ScratchHome {
    ScratchHome() {
        char pattern[] = "/tmp/crib-bench-home-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        path = pattern;
        point(path);
    }
    ~ScratchHome() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    // Points HOME and the XDG folders at `home`.
    static void point(const std::string& home) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    }
    std::string path;
};

// Starts crib (with one argument, or none) with its keyboard a pipe held open and its screen a
// pipe, in UTF-8 and silent, and returns the milliseconds until its output holds `mark`, or
// -1 if it never does; then closes the keyboard, and crib ends at the end of its input.
inline double msToOutput(const char* crib, const char* arg, std::string_view mark) {
    int keys[2], screen[2];
    if (pipe(keys) != 0 || pipe(screen) != 0) std::exit(1);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(keys[0], 0);
        dup2(screen[1], 1);
        close(keys[0]);
        close(keys[1]);
        close(screen[0]);
        close(screen[1]);
        freopen("/dev/null", "w", stderr);  // its "input ended" at the close
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("CRIB_SOUND", "off", 1);
        execl(crib, crib, arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(keys[0]);
    close(screen[1]);
    std::string out;
    char buf[65536];
    double elapsed = -1;
    for (;;) {
        const ssize_t n = read(screen[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.find(mark) != std::string::npos) {
            elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            break;
        }
    }
    close(keys[1]);
    while (read(screen[0], buf, sizeof buf) > 0) {
    }
    close(screen[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return elapsed;
}

}  // namespace crib::bench
