#pragma once
// What the game needs from the machine it runs on: a screen to write its byte stream to,
// a keyboard, a way to wait, the seeds of the shuffles and the tone port. The real terminal host
// and the scripted host of the tests both implement it; nothing in the game knows which.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace crib {

// A key that no prompt of the game accepts: an escape sequence, a multi-byte UTF-8
// character, a lone Escape. Plain bytes arrive as their codes 0 to 255.
inline constexpr int kOtherKey = 256;

// Ctrl-L: the host draws the screen again; the game never sees it.
inline constexpr int kRedrawKey = 12;

// The output port of the peg tones.
inline constexpr int kTonePort = 80;

// Thrown by readKey when there are no more keys to read: the game unwinds to main.
struct InputEnded : std::exception {
    const char* what() const noexcept override { return "input ended"; }
};

// Whether what the game takes is being kept as it goes (a saved game's journal), and if not,
// what stands in the way, in kinds a player can act on.
enum class Saving {
    kept,         // every move so far is kept (or nothing is asked to keep them)
    diskFull,     // no room on the disk
    notWritable,  // the file or its folder may not be written
    deviceError,  // the disk reports an error
    sizeLimit,    // the file has reached a limit on its size
    failed,       // anything else: the reason is said when the game ends
};

class Host {
  public:
    virtual ~Host() = default;
    // Appends to the screen byte stream; the host sends it when the game waits or reads.
    virtual void write(std::string_view bytes) = 0;
    // One key, blocking until it arrives. Throws InputEnded at the end of input.
    virtual int readKey() = 0;
    // A pause of the given number of counts: the screen is brought up to date first.
    virtual void wait(long counts) = 0;
    // A fresh seed for a shuffle.
    virtual std::uint32_t seed() = 0;
    // One tone byte to an output port of the machine.
    virtual void sendPort(int port, int value) = 0;
    // The screen brought up to date, then every key typed so far and not yet read thrown
    // away: the next key read is one pressed after what the screen now shows. For a prompt
    // that must not take a key typed ahead by accident; elsewhere keys typed ahead wait for
    // the next prompt. A host with no keyboard of its own (a script, a replay) keeps them.
    virtual void dropTypedAhead() {}
    // Sends the screen as the game has written it so far, now, where it would otherwise go at
    // the next wait or key read: for work at the boundary that can wait until the player has
    // the screen in view. A host that shows nothing as it goes has nothing to send.
    virtual void flush() {}
    // Whether the moves are being kept, as of the last key or seed taken. A host that keeps
    // nothing has nothing that can fail.
    virtual Saving saving() const { return Saving::kept; }
};

}  // namespace crib
