#pragma once
// The host on a real terminal: raw keys from standard input, the game's stream translated for
// a modern terminal on standard output, waits slept on the clock, tones to a tone port. The
// host keeps the screen the game's stream makes and, at each flush, sends the terminal only
// what changed since the last one, in one write.
//
// It changes the terminal (raw mode, bracketed paste, hidden cursor) and undoes all of it in
// restoreTerminal(), which runs on every way out: from main, at exit, and from the handlers
// of the signals that end the process. Ctrl-Z gives the terminal back while the game is
// stopped; a resize, a continue and Ctrl-L repaint the screen whole from the host's own copy.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.hpp"
#include "host/key_decoder.hpp"
#include "host/terminal_painter.hpp"
#include "host/tone_port.hpp"
#include "host/virtual_terminal.hpp"

namespace crib {

struct TerminalSize {
    int cols = 0;
    int rows = 0;
};

// The size of the terminal on fd; nothing when fd is no terminal or does not know its size.
std::optional<TerminalSize> terminalSize(int fd);

// Whether the locale the environment names for the character set (LC_ALL, else LC_CTYPE,
// else LANG, each only when set and not empty) has UTF-8 for its codeset: the part of the name
// after the dot and before any '@', case and punctuation aside ("en_GB.UTF-8", "C.utf8").
bool namesUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The glyphs and colours the environment asks for: UTF-8 when the locale it names is a UTF-8
// one, red suits unless NO_COLOR is set or the terminal is "dumb". It reads only the
// environment, so that the first screen waits for no file of the locale's.
GlyphStyle glyphStyleFromEnvironment();

// Takes the character set and the language of the system's own words in a message (why a
// file could not be written) from the player's locale; the numbers the game prints keep their
// point whatever the numeric locale says. The game calls it once its first screen is out.
void useLocaleForMessages();

// Puts the terminal back as it was before the host changed it: settings, renditions off,
// cursor shown and parked below the game's layout. Safe to call any number of times, from
// anywhere (at exit, from a signal handler); only the first call does anything.
void restoreTerminal() noexcept;

// Text for standard error after the line of a signal that ends the process (what the game has
// to say about its files), or nullptr for none. The text must stay valid while it is set.
void setLastWords(const char* text) noexcept;

class TerminalHost : public Host {
  public:
    // A wait of 2250 counts lasts one second.
    static constexpr std::chrono::nanoseconds tick(long counts) {
        return std::chrono::nanoseconds(counts * 4'000'000LL / 9);  // 10^9 / 2250 per count
    }
    // The smallest window the game's layout fits.
    static constexpr int kMinCols = 80;
    static constexpr int kMinRows = 24;

    // What the host sends: the game's screen, translated and painted, or the game's lines as
    // they are written (see LineHost).
    enum class Output { Screen, Lines };

    // One terminal host per process. Keys come from inFd, the screen goes to outFd.
    explicit TerminalHost(std::unique_ptr<TonePort> tones = nullptr, int inFd = 0, int outFd = 1,
                          Output output = Output::Screen);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    void write(std::string_view bytes) override;
    int readKey() override;
    void wait(long counts) override;
    std::uint32_t seed() override;
    void sendPort(int port, int value) override;
    // Sends what the game has written, then discards what the keyboard has sent and the game
    // has not read: the keys decoded, the key whose bytes have only begun to come, and what
    // the terminal holds. Keys from a file or a pipe are kept: nobody typed them ahead.
    void dropTypedAhead() override;

    // Where the tone bytes of port 80 go (nullptr: nowhere).
    void setTonePort(std::unique_ptr<TonePort> tones);
    // Sends what the game has written and not yet sent.
    void flush() override;
    // The end of the session: flush, then restoreTerminal().
    void finish();

  protected:
    // The lines' own keys: answer(key) is the text a key says at once, without the game, or
    // empty for a key of the game's.
    void answerKeys(std::function<std::string(int)> answer) { answer_ = std::move(answer); }
    // What the game has written and not yet sent, dropped.
    void dropWritten() { out_.clear(); }

  private:
    bool handleSignals();
    void suspend();
    void resume();
    void repaint();
    void awaitInput();
    void takeInput();
    void expireInput();
    bool windowTooSmall(TerminalSize& size) const;

    std::unique_ptr<TonePort> tones_;
    int inFd_;
    int outFd_;
    bool inIsTty_;
    bool outIsTty_;
    GlyphStyle style_;
    VirtualTerminal screen_;   // the screen the game has made
    TerminalPainter painter_;  // what the terminal was last sent, and the way to the new screen
    KeyDecoder decoder_;
    std::string out_;       // bytes of the host's own not yet written (bracketed paste on)
    bool dirty_ = false;    // the game has written since the last flush
    std::deque<int> keys_;  // decoded keys not yet read
    bool inputEnded_ = false;
    bool tooSmall_ = false;     // the window cannot hold the layout: a notice stands instead
    bool lines_ = false;        // the game's lines go out as written
    bool afterReturn_ = false;  // the last byte was a carriage return
    std::function<std::string(int)> answer_;
};

}  // namespace crib
