// The terminal host on a pseudo-terminal: raw mode and its exact undo, keys decoded from the
// keyboard's bytes, Ctrl-L and resizes repainting, the end of input from a pipe.

#include "host/terminal_host.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace crib {
namespace {

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class PtyHost : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        setSize(80, 24);
        ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    }

    void TearDown() override {
        host_.reset();
        if (slave_ >= 0) close(slave_);  // the reader sees the end and stops
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) close(master_);
    }

    // The host on the pty, and a thread reading what it shows. The thread starts after the
    // host so that it blocks the signals the host waits for, as the host's thread does.
    void startHost() {
        host_ = std::make_unique<TerminalHost>(nullptr, slave_, slave_);
        reader_ = std::thread([this] {
            char buf[4096];
            for (;;) {
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n <= 0) break;
                std::lock_guard<std::mutex> lock(mutex_);
                shown_.append(buf, static_cast<std::size_t>(n));
                changed_.notify_all();
            }
        });
    }

    void setSize(int cols, int rows) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);
    }

    void type(std::string_view keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Waits (up to a few seconds) until what was shown since `from` holds text.
    bool shows(std::string_view text, std::size_t from = 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] {
            return shown_.size() >= from && shown_.find(text, from) != std::string::npos;
        });
    }
    std::size_t shownSize() {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_.size();
    }

    int master_ = -1;
    int slave_ = -1;
    termios before_{};
    std::unique_ptr<TerminalHost> host_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string shown_;
};

TEST_F(PtyHost, RawModeKeepsSignalsAndIsUndoneExactly) {
    startHost();
    termios raw{};
    ASSERT_EQ(tcgetattr(slave_, &raw), 0);
    EXPECT_FALSE(raw.c_lflag & ECHO);
    EXPECT_FALSE(raw.c_lflag & ICANON);
    EXPECT_TRUE(raw.c_lflag & ISIG);
    EXPECT_FALSE(raw.c_iflag & ICRNL);  // RETURN arrives as 13
    EXPECT_FALSE(raw.c_iflag & IXON);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);

    host_->write("\x1bx5\r\n\x1bY  X");
    host_->finish();
    host_->finish();  // twice does no harm
    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_TRUE(sameSettings(after, before_));
    // Paste mode on first, then the screen, then everything put back, once.
    EXPECT_TRUE(shows("\x1b[?2004h\x1b[?25l\r\n\x1b[1;1HX\x1b[0m\x1b[?25h\x1b[?2004l\x1b[24;1H"));
    host_.reset();
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_TRUE(sameSettings(after, before_));
}

TEST_F(PtyHost, ReadsKeysAsTheDecoderMakesThem) {
    startHost();
    type("A\x1b[Bb\xc3\xa9\r\x1bOP ");
    const int want[] = {'A', kOtherKey, 'b', kOtherKey, 13, kOtherKey, ' '};
    for (int key : want) EXPECT_EQ(host_->readKey(), key);
}

TEST_F(PtyHost, ALoneEscapeIsOneKeyAfterItsTimeOut) {
    startHost();
    type("\x1b");
    EXPECT_EQ(host_->readKey(), kOtherKey);
    type("q");
    EXPECT_EQ(host_->readKey(), 'q');
}

// Keys typed during a pause wait for the next key read, but their bytes are taken in as
// they come: an Escape and a letter typed a quarter of a second apart in the same pause are
// still a lone Escape and the letter, not Alt with the letter.
TEST_F(PtyHost, KeysTypedDuringAPauseAreTimedFromWhenTheyCame) {
    startHost();
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        type("\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        type("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        type("\x1b[A");  // a sequence in one piece stays one key
    });
    host_->wait(1350);  // 0.6 s
    user.join();
    type("z");
    std::vector<int> keys;
    while (keys.size() < 4 && (keys.empty() || keys.back() != 'z'))
        keys.push_back(host_->readKey());
    EXPECT_EQ(keys, (std::vector<int>{kOtherKey, 'a', kOtherKey, 'z'}));
}

TEST_F(PtyHost, ScreenGoesOutBeforeTheKeyReadInOneTranslatedPiece) {
    startHost();
    host_->write("\x1bY5\"");
    host_->write("\x83 HEARTS");
    type("z");
    EXPECT_EQ(host_->readKey(), 'z');
    EXPECT_TRUE(shows("\x1b[22;3H\x1b[31m\u2665\x1b[39m HEARTS"));
}

TEST_F(PtyHost, CtrlLRepaintsAndIsNoKey) {
    startHost();
    host_->write(
        "\x1bY\x25\x29"
        "CARDS");  // row 5, column 10
    type(
        "\x0c"
        "k");
    EXPECT_EQ(host_->readKey(), 'k');
    ASSERT_TRUE(shows("CARDS"));
    // The paint: cleared, then the row drawn again from the host's copy of the screen.
    EXPECT_TRUE(shows("\x1b[2J\x1b[6;10HCARDS"));
}

TEST_F(PtyHost, TooSmallAWindowShowsANoticeAndDropsKeysUntilItIsLargeAgain) {
    startHost();
    host_->write(
        "\x1bY\x25\x29"
        "CARDS");
    type("a");
    EXPECT_EQ(host_->readKey(), 'a');
    ASSERT_TRUE(shows("CARDS"));

    bool noticed = false, repainted = false;
    std::thread user([&] {  // while the game waits for its next key
        setSize(60, 20);
        kill(getpid(), SIGWINCH);
        noticed = shows("crib needs 80x24; this window is 60x20");
        type("b");  // typed blind: dropped
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::size_t mark = shownSize();
        setSize(80, 24);
        kill(getpid(), SIGWINCH);
        repainted = shows("\x1b[6;10HCARDS", mark);
        type("c");
    });
    EXPECT_EQ(host_->readKey(), 'c');
    user.join();
    EXPECT_TRUE(noticed);
    EXPECT_TRUE(repainted);
}

TEST(PipeHost, ReadsKeysFromAPipeAndThrowsAtItsEnd) {
    int keys[2], screen[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(pipe(screen), 0);
    ASSERT_EQ(write(keys[1], "x\x1b[Ay\x1b", 6), 6);
    close(keys[1]);
    {
        TerminalHost host(nullptr, keys[0], screen[1]);
        host.write("HELLO");
        EXPECT_EQ(host.readKey(), 'x');
        EXPECT_EQ(host.readKey(), kOtherKey);
        EXPECT_EQ(host.readKey(), 'y');
        EXPECT_EQ(host.readKey(), kOtherKey);  // the Escape cut short by the end
        EXPECT_THROW(host.readKey(), InputEnded);
        EXPECT_THROW(host.readKey(), InputEnded);
        host.finish();
    }
    close(screen[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(screen[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    close(keys[0]);
    close(screen[0]);
    // No paste mode without a terminal; the restore all the same.
    EXPECT_EQ(out, "HELLO\x1b[0m\x1b[?25h\x1b[24;1H");
}

TEST(TerminalHostClock, TwentyTwoHundredFiftyCountsAreOneSecond) {
    EXPECT_EQ(TerminalHost::tick(2250), std::chrono::seconds(1));
    EXPECT_EQ(TerminalHost::tick(900), std::chrono::milliseconds(400));
    EXPECT_EQ(TerminalHost::tick(0), std::chrono::nanoseconds(0));
}

// Seeds come from the operating system, not the clock: many drawn at once are all different
// (the clock's seconds gave at most 60).
TEST(TerminalHostSeeds, SeedsDrawnTogetherDiffer) {
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    {
        TerminalHost host(nullptr, keys[0], keys[1]);
        std::set<std::uint32_t> seeds;
        for (int i = 0; i < 200; ++i) seeds.insert(host.seed());
        EXPECT_EQ(seeds.size(), 200u);
    }
    close(keys[0]);
    close(keys[1]);
}

}  // namespace
}  // namespace crib
