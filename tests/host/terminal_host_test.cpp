// The terminal host on a pseudo-terminal: raw mode and its exact undo, keys decoded from the
// keyboard's bytes, Ctrl-L and resizes repainting, the end of input from a pipe; whole games
// through the host, every flush one write that brings the terminal to the shadow screen; the
// restore on a terminal that takes nothing.

#include "host/terminal_host.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ansi_terminal.hpp"
#include "support/game_flushes.hpp"

namespace crib {
namespace {

std::size_t count(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    for (auto at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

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
    std::string shown() {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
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
    constexpr std::string_view kRestore = "\x1b[0m\x1b[?25h\x1b[?2004l\x1b[24;1H";
    ASSERT_TRUE(shows(kRestore));
    const std::string out = shown();
    EXPECT_EQ(out.rfind("\x1b[?2004h", 0), 0u) << out;
    EXPECT_EQ(out.substr(out.size() - kRestore.size()), kRestore);
    EXPECT_EQ(count(out, kRestore), 1u);
    // The screen the game made stays, the cursor shown below it with the renditions off.
    test::AnsiTerminal term;
    term.feed(out);
    EXPECT_TRUE(term.errors().empty());
    EXPECT_EQ(term.at(0, 0).glyph, "X");
    EXPECT_FALSE(term.cursorHidden());
    EXPECT_EQ(term.row(), 23);
    EXPECT_EQ(term.col(), 0);
    EXPECT_FALSE(term.reverse() || term.bold() || term.red() || term.pasteMode());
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

TEST_F(PtyHost, ScreenGoesOutBeforeTheKeyRead) {
    startHost();
    host_->write("\x1bY5\"");
    host_->write("\x83 HEARTS");
    type("z");
    EXPECT_EQ(host_->readKey(), 'z');
    ASSERT_TRUE(shows("HEARTS"));
    test::AnsiTerminal term;
    term.feed(shown());
    EXPECT_EQ(term.rowText(21).substr(0, 12), "  \u2665 HEARTS");
    EXPECT_TRUE(term.at(21, 2).red);
    EXPECT_FALSE(term.at(21, 4).red);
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
    // The first flush paints the whole screen; Ctrl-L paints it whole again, though nothing
    // changed: cleared, then the row drawn again from the host's copy of the screen.
    ASSERT_TRUE(shows("CARDS", shown().find("CARDS") + 5));
    const std::string out = shown();
    EXPECT_EQ(count(out, "\x1b[2J"), 2u);
    EXPECT_EQ(count(out, "\x1b[6;10HCARDS"), 2u);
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

// The drop of keys typed ahead: the screen goes out first; keys already taken in during a
// pause and keys the terminal still holds are all thrown away, and the first key read is the
// one typed after. (The rest of a sequence begun is the decoder's, tested there.)
TEST_F(PtyHost, DroppingTypedAheadKeepsOnlyKeysTypedAfterTheScreenWentOut) {
    startHost();
    type("1\r\x1b[A");
    host_->wait(225);  // 0.1 s: the host takes the keys in while it waits
    type("2\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host_->write("\x1bY5\"PROMPT");
    host_->dropTypedAhead();
    ASSERT_TRUE(shows("PROMPT"));
    type("7");
    EXPECT_EQ(host_->readKey(), '7');
    // Keys typed ahead elsewhere still wait for the next read.
    type("8\r");
    host_->wait(225);
    EXPECT_EQ(host_->readKey(), '8');
    EXPECT_EQ(host_->readKey(), 13);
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
        host.dropTypedAhead();  // keys from a pipe were typed by nobody: all kept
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
    // No paste mode without a terminal: the whole screen at the first flush, the restore at
    // the end.
    EXPECT_EQ(out, "\x1b[0m\x1b[H\x1b[2J\x1b[?25hHELLO\x1b[1;6H\x1b[0m\x1b[?25h\x1b[24;1H");
}

// An environment for the glyphs and colours of one style, put back afterwards.
class StyleEnvironment {
  public:
    StyleEnvironment(const char* locale, const char* noColor, const char* term) {
        save("LC_ALL", locale);
        save("NO_COLOR", noColor);
        save("TERM", term);
    }
    ~StyleEnvironment() {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

  private:
    void save(const char* name, const char* value) {
        const char* old = getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The character set is read from the name of the locale, as the C library would choose it
// among the variables: the first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
TEST(TerminalHostStyle, TheLocaleNamedForTheCharacterSetSaysWhetherItIsUtf8) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        bool utf8;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},  // the C locale
        {nullptr, nullptr, "en_GB.UTF-8", true},
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "de_DE.utf8", true},
        {nullptr, nullptr, "sr_RS.UTF-8@latin", true},
        {nullptr, nullptr, "en_US", false},  // no codeset: the language's old one
        {nullptr, nullptr, "de_DE.ISO-8859-15@euro", false},
        {nullptr, nullptr, "ja_JP.eucJP", false},
        {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, "utf8", false},     // a name, not a codeset
        {"C", nullptr, "C.UTF-8", false},      // LC_ALL before LANG
        {"", nullptr, "C.UTF-8", true},        // an empty one counts as unset
        {nullptr, "C", "en_GB.UTF-8", false},  // LC_CTYPE before LANG
        {nullptr, "", "en_GB.UTF-8", true},
        {"en_GB.UTF-8", "C", "C", true},  // LC_ALL before LC_CTYPE
        {nullptr, "fr_FR.UTF-8", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") +
                     " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(namesUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
    }
}

// A player whose locale writes numbers with a comma still gets the game's numbers (the
// review's points given away, the averages) with a point: only the character set is taken
// from the locale. Skipped where no such locale is installed.
TEST(TerminalHostStyle, TheNumericLocaleLeavesTheNumbersTheirPoint) {
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
        if (locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0))) {
            freelocale(l);
            comma = name;
            break;
        }
    }
    if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    GlyphStyle style;
    std::string text(16, '\0');
    {
        StyleEnvironment environment(comma, nullptr, "xterm");
        style = glyphStyleFromEnvironment();
        useLocaleForMessages();
        text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.2f", 1.5)));
    }
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_TRUE(style.utf8);
    EXPECT_EQ(text, "1.50");
}

// What came out of a record socket since the last look: each write of the host one record.
std::vector<std::string> records(int fd) {
    std::vector<std::string> got;
    static std::vector<char> buf(1 << 20);
    for (;;) {
        const ssize_t n = recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0) break;
        got.emplace_back(buf.data(), static_cast<std::size_t>(n));
    }
    return got;
}

// Whole games through the terminal host, its screen on a socket that keeps each write a
// record of its own: for both tables, with colour, with NO_COLOR and with TERM=dumb, every
// flush is at most one write, and after it a terminal fed only the host's output shows exactly
// the shadow screen. A resize now and then repaints the whole screen over whatever another
// program left on it; the end leaves the last screen standing, the cursor below it.
TEST(TerminalHostGames, EveryFlushBringsTheTerminalToTheShadowScreenInOneWrite) {
    struct Setting {
        const char* locale;
        const char* noColor;
        const char* term;
        GlyphStyle style;
    };
    const Setting kSettings[] = {
        {"C.UTF-8", nullptr, "xterm", {true, true}},
        {"C.UTF-8", "1", "xterm", {true, false}},
        {"C", nullptr, "xterm", {false, true}},
        {"C", nullptr, "dumb", {false, false}},
    };
    for (const Setting& setting : kSettings) {
        for (std::uint32_t seed : {11u, 12u}) {
            SCOPED_TRACE(std::string(setting.locale) + (setting.style.colour ? "" : ", no colour") +
                         ", seed " + std::to_string(seed));
            const auto flushes = test::gameFlushes(seed);
            StyleEnvironment environment(setting.locale, setting.noColor, setting.term);
            int screen[2], keys[2];
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, screen), 0);
            int size = 1 << 20;
            setsockopt(screen[1], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
            ASSERT_EQ(pipe(keys), 0);
            test::AnsiTerminal term;
            VirtualTerminal shadow;
            std::size_t repaints = 0;
            {
                TerminalHost host(nullptr, keys[0], screen[1]);
                for (std::size_t i = 0; i < flushes.size(); ++i) {
                    host.write(flushes[i]);
                    shadow.feed(flushes[i]);
                    host.flush();
                    const auto written = records(screen[0]);
                    ASSERT_LE(written.size(), 1u) << "flush " << i;
                    if (!written.empty()) term.feed(written[0]);
                    ASSERT_EQ(test::differenceFrom(term, shadow, setting.style), "")
                        << "flush " << i;
                    if (i % 500 == 250) {
                        term.feed("\x1b[7;31m\x1b[5;5HSCRIBBLE\x1b[?25h");
                        // To this thread, which holds it until the wait: a signal sent to the
                        // process could be taken by another thread, and noticed too late.
                        pthread_kill(pthread_self(), SIGWINCH);
                        host.wait(1);  // the host acts on the resize in its wait
                        const auto painted = records(screen[0]);
                        ASSERT_EQ(painted.size(), 1u) << "resize at flush " << i;
                        EXPECT_NE(painted[0].find("\x1b[2J"), std::string::npos);
                        term.feed(painted[0]);
                        ASSERT_EQ(test::differenceFrom(term, shadow, setting.style), "")
                            << "resize at flush " << i;
                        ++repaints;
                    }
                }
                host.finish();
            }
            const auto tail = records(screen[0]);
            ASSERT_EQ(tail.size(), 1u);
            term.feed(tail[0]);
            EXPECT_GT(repaints, 0u);
            // The final screen stands as the game left it, the cursor shown below the layout.
            EXPECT_TRUE(term.errors().empty());
            for (int r = 0; r < 24; ++r)
                for (int c = 1; c <= 80; ++c)
                    ASSERT_TRUE(term.at(r, c - 1) ==
                                test::expectedCell(shadow.at(r, c), setting.style));
            EXPECT_FALSE(term.cursorHidden());
            EXPECT_EQ(term.row(), 23);
            EXPECT_EQ(term.col(), 0);
            EXPECT_FALSE(term.reverse() || term.bold() || term.red());
            for (int fd : {screen[0], screen[1], keys[0], keys[1]}) close(fd);
        }
    }
}

// A signal that ends the game while the terminal takes nothing (its output full, nobody
// reading): the restore gives up after a while, the one line goes out, and the signal takes
// its course, whether the output blocks or not.
TEST(TerminalHostSignals, TheRestoreGivesUpOnATerminalThatTakesNothing) {
    for (bool nonBlocking : {false, true}) {
        int screen[2], err[2], keys[2];
        ASSERT_EQ(pipe(screen), 0);
        ASSERT_EQ(pipe(err), 0);
        ASSERT_EQ(pipe(keys), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(err[1], 2);
            {
                TerminalHost host(nullptr, keys[0], screen[1]);
                host.write("\x1bx5\x1bY  SCREEN");
                host.flush();
                // Nothing reads the screen: fill it up.
                const int flags = fcntl(screen[1], F_GETFL);
                fcntl(screen[1], F_SETFL, flags | O_NONBLOCK);
                const std::string block(4096, 'x');
                while (write(screen[1], block.data(), block.size()) > 0) {
                }
                if (!nonBlocking) fcntl(screen[1], F_SETFL, flags);
                raise(SIGTERM);
            }
            _exit(3);  // not reached: SIGTERM ends the process
        }
        close(err[1]);
        close(screen[1]);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 100 && done == 0; ++i) {  // ten seconds at most
            done = waitpid(pid, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_NE(done, 0) << (nonBlocking ? "non-blocking" : "blocking")
                           << ": the restore waited for the terminal for good";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        char buf[256];
        const ssize_t n = read(err[0], buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "crib: terminated\n");
        for (int fd : {screen[0], err[0], keys[0], keys[1]}) close(fd);
    }
}

// Started under nohup (SIGHUP ignored) and with Ctrl-Z ignored by its shell, the game keeps
// them ignored and catches the rest; while it plays, the flag signals wait for the key read;
// once it is done, every signal is as the parent left it.
TEST(TerminalHostSignals, SignalsTheParentIgnoredStayIgnored) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto handler = [](int sig) {
            struct sigaction sa {};
            sigaction(sig, nullptr, &sa);
            return sa.sa_handler;
        };
        auto blocked = [](int sig) {
            sigset_t now;
            pthread_sigmask(SIG_BLOCK, nullptr, &now);
            return sigismember(&now, sig) == 1;
        };
        signal(SIGHUP, SIG_IGN);
        signal(SIGTSTP, SIG_IGN);
        int fault = 0;
        int keys[2], screen[2];
        if (pipe(keys) != 0 || pipe(screen) != 0) _exit(9);
        {
            TerminalHost host(nullptr, keys[0], screen[1]);
            if (handler(SIGHUP) != SIG_IGN) fault |= 1;
            if (handler(SIGTSTP) != SIG_IGN) fault |= 2;
            if (handler(SIGINT) == SIG_DFL || handler(SIGINT) == SIG_IGN) fault |= 4;
            if (handler(SIGWINCH) == SIG_DFL) fault |= 8;
            if (!blocked(SIGWINCH) || blocked(SIGINT) || blocked(SIGTERM)) fault |= 16;
        }
        if (handler(SIGHUP) != SIG_IGN || handler(SIGTSTP) != SIG_IGN) fault |= 32;
        if (handler(SIGINT) != SIG_DFL || handler(SIGWINCH) != SIG_DFL) fault |= 64;
        if (blocked(SIGWINCH) || blocked(SIGINT)) fault |= 128;
        _exit(fault);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the faults, as bits: " << WEXITSTATUS(status);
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
