// Time from starting crib to its first complete screen: crib runs with its output on a pipe
// and its keyboard on another pipe held open, and the clock stops when the output holds the
// message frame's last corner, the end of the start-up screen.
//
//   build/startup-time [PATH_TO_CRIB [RUNS]]      (default: build/crib, 20 runs)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A new game each run (--new), its journal in a scratch home, never in the real one.
struct ScratchHome {
    ScratchHome() {
        char pattern[] = "/tmp/crib-bench-home-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        path = pattern;
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_STATE_HOME", (path + "/state").c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
    }
    ~ScratchHome() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string path;
};

int main(int argc, char** argv) {
    const ScratchHome home;
    const char* crib = argc > 1 ? argv[1] : "build/crib";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    const std::string lastCorner = "\u255d";
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        int keys[2], screen[2];
        if (pipe(keys) != 0 || pipe(screen) != 0) return 1;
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
            execl(crib, crib, "--new", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(keys[0]);
        close(screen[1]);
        std::string out;
        char buf[4096];
        double elapsed = -1;
        for (;;) {
            const ssize_t n = read(screen[0], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
            if (out.find(lastCorner) != std::string::npos) {
                elapsed =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                break;
            }
        }
        close(keys[1]);  // end of input: crib ends
        while (read(screen[0], buf, sizeof buf) > 0) {
        }
        close(screen[0]);
        int status = 0;
        waitpid(pid, &status, 0);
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
