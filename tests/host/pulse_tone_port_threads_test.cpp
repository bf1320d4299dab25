// The tone port's thread and the game's: the audio thread never takes a signal of the game's,
// and opening the port never leaves the game's standard error pointing elsewhere, even when
// the sound server never answers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "host/pulse_tone_port.hpp"

namespace crib {
namespace {

using namespace std::chrono_literals;

class NullSink : public AudioSink {
  public:
    bool write(const std::int16_t*, std::size_t count) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(double(count) / 48000));
        return true;
    }
};

// The audio thread has every signal blocked when it first runs (the sink is opened first
// thing on it); the thread that started it keeps the mask it had.
TEST(TonePortThreads, TheAudioThreadBlocksEverySignalFromItsStart) {
    sigset_t mine, before;
    sigemptyset(&mine);
    sigaddset(&mine, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &mine, &before), 0);
    std::atomic<int> unblocked{-1};
    std::string why;
    auto port = StreamTonePort::start(
        [&](std::string*) -> std::unique_ptr<AudioSink> {
            sigset_t now;
            pthread_sigmask(SIG_SETMASK, nullptr, &now);
            int open = 0;
            for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGWINCH, SIGTSTP, SIGCONT,
                            SIGALRM, SIGCHLD, SIGUSR2})
                open += sigismember(&now, sig) ? 0 : 1;
            unblocked = open;
            return std::make_unique<NullSink>();
        },
        ToneFormat{}, 2s, &why);
    ASSERT_TRUE(port) << why;
    EXPECT_EQ(unblocked.load(), 0);
    sigset_t after;
    pthread_sigmask(SIG_SETMASK, nullptr, &after);
    for (int sig = 1; sig < NSIG; ++sig)
        EXPECT_EQ(sigismember(&after, sig), sigismember(&mine, sig)) << sig;
    port.reset();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// A sound server that takes the connection and never answers: the port gives up, and what the
// game writes to standard error afterwards still arrives, though the audio thread is still
// waiting for the server inside the sound library.
TEST(TonePortThreads, StandardErrorStaysTheGamesWhileTheServerDoesNotAnswer) {
    const std::string dir = testing::TempDir() + "crib-pulse-" + std::to_string(getpid());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST, true);
    // The folder goes with the test, whatever the library left in it.
    struct RemoveAll {
        std::string dir;
        ~RemoveAll() { std::filesystem::remove_all(dir); }
    } removeAll{dir};
    // A cookie of the test's making, which the library only reads: it would make one itself.
    const std::string cookie = dir + "/cookie";
    std::ofstream(cookie) << std::string(256, 'c');
    const std::string path = dir + "/native";
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    unlink(path.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(server, 4), 0);  // and never accepted

    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved[] = {{"CRIB_SOUND", {}}, {"PULSE_SERVER", {}},    {"PULSE_COOKIE", {}},
                     {"HOME", {}},       {"XDG_RUNTIME_DIR", {}}, {"XDG_CONFIG_HOME", {}}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;
    setenv("CRIB_SOUND", "on", 1);
    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    setenv("PULSE_COOKIE", cookie.c_str(), 1);
    setenv("HOME", dir.c_str(), 1);  // the library's settings: nowhere real
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");

    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const int realStderr = dup(STDERR_FILENO);
    dup2(err[1], STDERR_FILENO);
    std::string why;
    auto port = openTonePort(1.0 / 2250, &why);
    const char line[] = "crib: interrupted\n";
    const ssize_t wrote = write(STDERR_FILENO, line, sizeof line - 1);
    dup2(realStderr, STDERR_FILENO);
    close(realStderr);
    close(err[1]);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    char buf[256];
    const ssize_t got = read(err[0], buf, sizeof buf);
    close(err[0]);
    close(server);  // the audio thread's connection ends, and so does the thread
    unlink(path.c_str());
    for (const Saved& s : saved) s.value ? setenv(s.name, s.value->c_str(), 1) : unsetenv(s.name);

    if (why.find("libpulse-simple") != std::string::npos) GTEST_SKIP() << why;
    EXPECT_EQ(why, "silent: the sound server did not answer in time");
    EXPECT_NE(dynamic_cast<SilentTonePort*>(port.get()), nullptr);
    EXPECT_EQ(wrote, static_cast<ssize_t>(sizeof line - 1));
    EXPECT_EQ(std::string(buf, got > 0 ? static_cast<std::size_t>(got) : 0), line);
}

}  // namespace
}  // namespace crib
