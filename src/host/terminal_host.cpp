#include "host/terminal_host.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace crib {

namespace {

// What the host does to the terminal, each beside its undo.
//  - raw mode on the keyboard's terminal: saved settings put back;
//  - bracketed paste on (so a paste arrives as one key): off again;
//  - renditions and a hidden cursor from the game's stream: renditions off, cursor shown;
//  - the game's screen: the cursor parked on row 24, the row below the layout, so that the
//    final board stays in view above the shell's prompt.
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kTailWithPaste = "\x1b[0m\x1b[?25h\x1b[?2004l\x1b[24;1H";
constexpr std::string_view kTail = "\x1b[0m\x1b[?25h\x1b[24;1H";

// The state the restore needs, kept where a signal handler can reach it.
struct Session {
    int ttyFd = -1;  // the terminal in raw mode, or -1
    struct termios saved {};
    int outFd = 1;
    bool pasteOn = false;
    bool lines = false;                  // the terminal's own line ends kept, for the game's lines
    volatile sig_atomic_t active = 0;    // a host exists
    volatile sig_atomic_t raw = 0;       // the settings are changed
    volatile sig_atomic_t drew = 0;      // the screen was written to
    volatile sig_atomic_t restored = 0;  // the final restore has run
};
Session session;

volatile sig_atomic_t gotWinch = 0;
volatile sig_atomic_t gotTstp = 0;
volatile sig_atomic_t gotCont = 0;

// Signals that end the process: the terminal is restored, then the signal takes its course.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                  SIGSEGV, SIGABRT, SIGBUS, SIGFPE,  SIGILL};
// Signals the host acts on in its key read and its wait; blocked everywhere else.
constexpr int kFlagSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

// Async-signal-safe: write(2) in a loop. The screen of the game waits as long as the terminal
// takes to accept it; with `patient` false (the restore and the signal handlers) each write
// waits at most kRestorePatienceMs for the terminal to take bytes, for a few rounds at most,
// so that a terminal that takes nothing (stopped by Ctrl-S elsewhere, a dead connection) cannot
// hold the process on its way out.
constexpr int kRestorePatienceMs = 250;
constexpr int kRestoreRounds = 4;

void writeAll(int fd, const char* p, std::size_t len, bool patient = true) {
    int rounds = 0;
    while (len > 0) {
        if (!patient) {
            if (++rounds > kRestoreRounds) return;
            struct pollfd pfd = {fd, POLLOUT, 0};
            const int ready = ::poll(&pfd, 1, kRestorePatienceMs);
            if (ready == 0) return;  // the terminal takes nothing: give up
            if (ready < 0 && errno != EINTR) return;
            if (ready < 0) continue;
        }
        const ssize_t n = ::write(fd, p, len);
        if (n > 0) {
            p += n;
            len -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!patient) continue;
            struct pollfd pfd = {fd, POLLOUT, 0};
            ::poll(&pfd, 1, -1);
        } else {
            return;  // the screen is gone: nothing more can be shown
        }
    }
}

void writeAll(int fd, std::string_view s, bool patient = true) {
    writeAll(fd, s.data(), s.size(), patient);
}

// Async-signal-safe: the terminal as the user had it, for the shell or for good.
void leaveTerminal() {
    if (session.drew) {
        writeAll(session.outFd, session.pasteOn ? kTailWithPaste : kTail, false);
        session.drew = 0;
    }
    if (session.raw) {
        ::tcsetattr(session.ttyFd, TCSAFLUSH, &session.saved);
        session.raw = 0;
    }
}

void enterRaw() {
    if (session.ttyFd < 0) return;
    struct termios raw = session.saved;
    // Keys one by one, unechoed and unchanged (RETURN stays 13, Ctrl-S and Ctrl-V are keys);
    // ISIG stays on so that Ctrl-C, Ctrl-\ and Ctrl-Z still send their signals.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | INPCK | BRKINT);
    if (!session.lines) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the game writes CR LF
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(session.ttyFd, TCSANOW, &raw) == 0) session.raw = 1;
}

// The one line that tells why the game stopped, for each signal that ends it.
std::string_view endingLine(int sig) {
    switch (sig) {
        case SIGINT:
            return "crib: interrupted\n";
        case SIGTERM:
            return "crib: terminated\n";
        case SIGHUP:
            return "crib: the terminal hung up\n";
        case SIGQUIT:
            return "crib: quit\n";
        case SIGPIPE:
            return "crib: the screen's output was closed\n";
        default:
            return "crib: stopped by a fault\n";
    }
}

std::atomic<const char*> lastWords{nullptr};

void onEndingSignal(int sig) {
    if (!session.restored) {
        session.restored = 1;
        leaveTerminal();
        if (session.active) {
            writeAll(2, endingLine(sig), false);
            if (const char* words = lastWords.load()) writeAll(2, words, std::strlen(words), false);
        }
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
}

void onFlagSignal(int sig) {
    if (sig == SIGWINCH) gotWinch = 1;
    if (sig == SIGTSTP) gotTstp = 1;
    if (sig == SIGCONT) gotCont = 1;
}

// Called with every signal blocked, so that a signal the parent ignored is never caught in the
// moment before it is ignored again.
void install(int sig, void (*handler)(int), bool keepIgnored) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = 0;
    struct sigaction old {};
    ::sigaction(sig, &sa, &old);
    // Ignored as the parent wanted.
    if (keepIgnored && old.sa_handler == SIG_IGN) ::sigaction(sig, &old, nullptr);
}

void setDefault(int sig) {
    struct sigaction sa {};
    ::sigaction(sig, nullptr, &sa);
    if (sa.sa_handler != onEndingSignal && sa.sa_handler != onFlagSignal) return;
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    ::sigaction(sig, &sa, nullptr);
}

// The mask in force outside the key read and the wait, and the one they wait with.
sigset_t originalMask;
sigset_t waitMask;

timespec toTimespec(std::chrono::nanoseconds ns) {
    if (ns.count() < 0) ns = std::chrono::nanoseconds(0);
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns.count() / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
    return ts;
}

std::string sizeNotice(TerminalSize size) {
    std::string text = "crib needs " + std::to_string(TerminalHost::kMinCols) + "x" +
                       std::to_string(TerminalHost::kMinRows) + "; this window is " +
                       std::to_string(size.cols) + "x" + std::to_string(size.rows);
    if (size.cols >= 1 && static_cast<int>(text.size()) > size.cols) text.resize(size.cols);
    return "\x1b[0m\x1b[H\x1b[2J" + text;
}

}  // namespace

std::optional<TerminalSize> terminalSize(int fd) {
    struct winsize ws {};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
    return TerminalSize{ws.ws_col, ws.ws_row};
}

bool namesUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* name = "C";
    for (const char* given : {lcAll, lcCtype, lang}) {
        if (given != nullptr && *given != '\0') {
            name = given;
            break;
        }
    }
    const std::string_view locale(name);
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
    std::string normal;
    for (char c : codeset)
        if (std::isalnum(static_cast<unsigned char>(c)))
            normal += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return normal == "utf8";
}

GlyphStyle glyphStyleFromEnvironment() {
    GlyphStyle style;
    style.utf8 = namesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    const char* noColor = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    style.colour = !(noColor && *noColor) && !(term && std::strcmp(term, "dumb") == 0);
    return style;
}

void useLocaleForMessages() {
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
}

void setLastWords(const char* text) noexcept { lastWords.store(text); }

void restoreTerminal() noexcept {
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &old);
    if (!session.restored && session.active) {
        session.restored = 1;
        leaveTerminal();
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TerminalHost::TerminalHost(std::unique_ptr<TonePort> tones, int inFd, int outFd, Output output)
    : tones_(std::move(tones)),
      inFd_(inFd),
      outFd_(outFd),
      inIsTty_(::isatty(inFd) == 1),
      outIsTty_(::isatty(outFd) == 1),
      style_(glyphStyleFromEnvironment()),
      painter_(style_),
      decoder_(style_.utf8),
      lines_(output == Output::Lines) {
    if (session.active) throw std::logic_error("one terminal host at a time");
    if (!tones_) tones_ = std::make_unique<SilentTonePort>();

    session = Session{};
    session.outFd = outFd;
    if (inIsTty_ && ::tcgetattr(inFd, &session.saved) == 0) session.ttyFd = inFd;
    session.pasteOn = inIsTty_ && outIsTty_ && !lines_;
    session.lines = lines_;
    session.active = 1;

    static bool registered = false;
    if (!registered) {
        std::atexit([] { restoreTerminal(); });
        registered = true;
    }

    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &originalMask);
    waitMask = originalMask;
    for (int sig : kFlagSignals) sigdelset(&waitMask, sig);
    gotWinch = 0;
    gotTstp = 0;
    gotCont = 0;
    for (int sig : kEndingSignals) install(sig, onEndingSignal, true);
    install(SIGWINCH, onFlagSignal, false);
    install(SIGCONT, onFlagSignal, false);
    install(SIGTSTP, onFlagSignal, true);
    // From here the flag signals are taken only in the key read and the wait.
    sigset_t held = originalMask;
    for (int sig : kFlagSignals) sigaddset(&held, sig);
    ::pthread_sigmask(SIG_SETMASK, &held, nullptr);

    enterRaw();
    if (session.pasteOn) out_ = kPasteOn;
}

TerminalHost::~TerminalHost() {
    finish();
    for (int sig : kEndingSignals) setDefault(sig);
    for (int sig : kFlagSignals) setDefault(sig);
    ::pthread_sigmask(SIG_SETMASK, &originalMask, nullptr);
    session.active = 0;
}

void TerminalHost::setTonePort(std::unique_ptr<TonePort> tones) {
    tones_ = tones ? std::move(tones) : std::make_unique<SilentTonePort>();
}

void TerminalHost::write(std::string_view bytes) {
    if (lines_) {
        out_ += bytes;
        return;
    }
    screen_.feed(bytes);
    dirty_ = true;
}

// While the notice of a window too small stands, nothing of the game goes out: the repaint
// when the window is large again brings the terminal up to date.
void TerminalHost::flush() {
    if (lines_) {
        if (!out_.empty() && !session.restored) writeAll(outFd_, out_);
        out_.clear();
        return;
    }
    const bool showing = !tooSmall_ && !session.restored;
    if (dirty_ && showing) painter_.update(screen_, out_);
    dirty_ = false;
    if (out_.empty()) return;
    if (showing) {
        session.drew = 1;
        writeAll(outFd_, out_);
    }
    out_.clear();
}

void TerminalHost::finish() {
    flush();
    restoreTerminal();
}

bool TerminalHost::windowTooSmall(TerminalSize& size) const {
    if (!outIsTty_ || lines_) return false;
    const auto s = terminalSize(outFd_);
    if (!s) return false;
    size = *s;
    return size.cols < kMinCols || size.rows < kMinRows;
}

// The whole screen, for a terminal whose state is not known: after a resize, a continue or
// Ctrl-L. What the game wrote since the last flush goes with it.
void TerminalHost::repaint() {
    if (session.restored || lines_) return;
    TerminalSize size;
    std::string paint = session.pasteOn ? std::string(kPasteOn) : std::string();
    out_.clear();
    tooSmall_ = windowTooSmall(size);
    if (tooSmall_) {
        paint += sizeNotice(size);
        painter_.forget();
    } else {
        painter_.paint(screen_, paint);
    }
    dirty_ = false;
    session.drew = 1;
    writeAll(outFd_, paint);
}

void TerminalHost::suspend() {
    // Ctrl-Z: the terminal goes back to the shell as it was, and the game stops.
    leaveTerminal();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, nullptr);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
    ::raise(SIGTSTP);  // stopped here until the shell continues the game
    ::pthread_sigmask(SIG_BLOCK, &tstp, nullptr);
    install(SIGTSTP, onFlagSignal, false);
    // The continue that woke the game is handled here, not once more by the next wait.
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    const timespec now{0, 0};
    ::sigtimedwait(&cont, nullptr, &now);
    gotCont = 0;
    resume();
}

void TerminalHost::resume() {
    if (session.restored) return;
    enterRaw();
    repaint();
}

// Acts on the signals that arrived since the last look. True when there were any.
bool TerminalHost::handleSignals() {
    bool any = false;
    if (gotTstp) {
        gotTstp = 0;
        suspend();
        any = true;
    }
    if (gotCont) {
        gotCont = 0;  // continued after a stop that was not Ctrl-Z's
        resume();
        any = true;
    }
    if (gotWinch) {
        gotWinch = 0;
        repaint();
        any = true;
    }
    return any;
}

// Reads what the keyboard has sent and decodes it: from a terminal whatever has arrived; from
// a file or a pipe one byte at a time, so that nothing past the last key the game reads is
// taken from it. At the end of input what was started counts as a key.
void TerminalHost::takeInput() {
    char buf[256];
    std::vector<int> keys;
    const ssize_t n = ::read(inFd_, buf, inIsTty_ ? sizeof buf : 1);
    if (n > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), keys);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
    } else {
        decoder_.expire(keys);  // end of input, or a read error
        inputEnded_ = true;
    }
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// No more bytes came in time: what was started is one key.
void TerminalHost::expireInput() {
    std::vector<int> keys;
    decoder_.expire(keys);
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// Blocks until a key's bytes arrive, a signal needs acting on, or the time for the rest of
// an unfinished sequence runs out.
void TerminalHost::awaitInput() {
    struct pollfd pfd = {inFd_, POLLIN, 0};
    timespec limit{};
    const timespec* timeout = nullptr;
    if (decoder_.pending()) {
        limit = toTimespec(std::chrono::milliseconds(decoder_.timeoutMs()));
        timeout = &limit;
    }
    const int ready = ::ppoll(&pfd, 1, timeout, &waitMask);
    if (ready < 0) {
        if (errno != EINTR && errno != EAGAIN) inputEnded_ = true;
    } else if (ready == 0) {
        expireInput();
    } else if (pfd.revents & POLLNVAL) {
        inputEnded_ = true;  // standard input is closed
    } else {
        takeInput();
    }
}

int TerminalHost::readKey() {
    for (;;) {
        while (!keys_.empty()) {
            const int key = keys_.front();
            keys_.pop_front();
            if (key == kRedrawKey) {  // the screen drawn again, not a key for the game
                repaint();
                continue;
            }
            if (tooSmall_) continue;  // keys typed blind while the notice stands
            if (lines_) {
                // A line end is RETURN, also from a file or a pipe, and CR LF is one.
                const bool wasReturn = afterReturn_;
                afterReturn_ = key == '\r';
                if (key == '\n' && wasReturn) continue;
                const int k = key == '\n' ? '\r' : key;
                if (answer_) {
                    if (const std::string text = answer_(k); !text.empty()) {
                        out_ += text;
                        flush();
                        continue;
                    }
                }
                return k;
            }
            return key;
        }
        if (inputEnded_) throw InputEnded();
        flush();
        if (handleSignals()) continue;
        awaitInput();
    }
}

// The pause sleeps in pselect until the time is due, so that a tool that speeds up the clock
// for a test (faketime) speeds up the pauses too. The signals the host acts on are let in
// only during the sleep: one that comes cuts it short, is acted on, and the rest of the
// pause is slept. Keys typed meanwhile wait for the next key read, but the bytes from a
// terminal are taken in as they come, so that a lone Escape is told from the start of a
// sequence by when its bytes came, not by when the game got round to reading them.
void TerminalHost::wait(long counts) {
    // The lines keep no one waiting, and go out together at the next key read: one write for
    // all that happened since the last.
    if (lines_) return;
    flush();
    if (counts <= 0) return;
    const auto now = [] {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    };
    const auto due = now() + tick(counts);
    for (;;) {
        if (handleSignals()) continue;
        auto left = due - now();
        if (left.count() <= 0) return;
        const bool watch = inIsTty_ && !inputEnded_ && inFd_ < FD_SETSIZE;
        bool forSequence = false;
        if (watch && decoder_.pending() && std::chrono::milliseconds(decoder_.timeoutMs()) < left) {
            left = std::chrono::milliseconds(decoder_.timeoutMs());
            forSequence = true;
        }
        fd_set in;
        FD_ZERO(&in);
        if (watch) FD_SET(inFd_, &in);
        const timespec timeout = toTimespec(left);
        const int ready = ::pselect(watch ? inFd_ + 1 : 0, watch ? &in : nullptr, nullptr, nullptr,
                                    &timeout, &waitMask);
        if (ready > 0) {
            takeInput();
        } else if (ready == 0 && forSequence) {
            expireInput();
        } else if (ready < 0 && errno != EINTR) {
            if (!watch) return;  // no sleep to be had: the pause is over
            inputEnded_ = true;  // the keyboard is gone
        }
    }
}

// The operating system's randomness: every one of the 2^32 seeds, and so of the packs they
// mix, is as likely as any other.
std::uint32_t TerminalHost::seed() {
    std::uint32_t value = 0;
    for (;;) {
        const ssize_t n = ::getrandom(&value, sizeof value, 0);
        if (n == static_cast<ssize_t>(sizeof value)) return value;
        if (n < 0 && errno != EINTR) return std::random_device{}();
    }
}

void TerminalHost::dropTypedAhead() {
    flush();
    if (!inIsTty_) return;
    keys_.clear();
    decoder_.dropPending();
    ::tcflush(inFd_, TCIFLUSH);
}

void TerminalHost::sendPort(int port, int value) {
    if (port == kTonePort) tones_->send(value);
}

}  // namespace crib
