#pragma once
// Turns the bytes a keyboard sends into the game's keys. A plain byte is its own code, 0 to
// 255. Everything a prompt cannot mean arrives as one kOtherKey: an escape sequence in any of
// its forms (ESC [ ... final byte, ESC O x, Alt with a key as ESC and that key, a bracketed
// paste from ESC [200~ to ESC [201~), a multi-byte UTF-8 character, and a lone Escape once
// no more bytes have followed it for a short time. Pure: no I/O and no clock; the caller
// waits at most timeoutMs() for more bytes and calls expire() when none came.

#include <string>
#include <string_view>
#include <vector>

namespace crib {

class KeyDecoder {
  public:
    // How long the bytes of an unfinished escape sequence or UTF-8 character may keep the
    // caller waiting for the rest: a terminal sends a sequence in one piece, a person types
    // Escape and then another key much more slowly.
    static constexpr int kEscapeTimeoutMs = 50;
    // A paste can be long and arrive in several pieces.
    static constexpr int kPasteTimeoutMs = 1000;

    // utf8: the keyboard sends UTF-8, so bytes 194 to 244 start a character of several bytes.
    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    // Decodes bytes and appends the keys they complete to keys.
    void feed(std::string_view bytes, std::vector<int>& keys);
    void feed(unsigned char byte, std::vector<int>& keys);

    // True while the bytes seen end inside a sequence or character.
    bool pending() const { return state_ != State::Ground; }
    // How long to wait for the rest of it (only meaningful while pending).
    int timeoutMs() const { return state_ == State::Paste ? kPasteTimeoutMs : kEscapeTimeoutMs; }
    // No more bytes came in time: what was started counts as one key, kOtherKey.
    void expire(std::vector<int>& keys);
    // Drops the key now started: the rest of its bytes are still read as part of it (so that
    // the digits of an escape sequence or the text of a paste never become keys), but when it
    // is complete it gives no key.
    void dropPending() { dropping_ = pending(); }

  private:
    enum class State { Ground, Escape, Csi, CsiBracket, Ss3, Utf8, Paste };

    void finish(std::vector<int>& keys);

    bool utf8_;
    State state_ = State::Ground;
    int utf8Left_ = 0;          // continuation bytes still due
    std::string params_;        // parameter bytes of a CSI sequence, to recognise a paste
    std::size_t pasteEnd_ = 0;  // bytes of the paste's end marker matched so far
    bool dropping_ = false;     // the key now started gives no key
};

}  // namespace crib
