#pragma once
// One whole game played from a fuzzer's input, watched as it runs
// (tests/support/game_watch.hpp). Shared by the fuzz target and the program that makes its
// seed corpus.
//
// The input: byte 0 sets the clock's seconds at the first shuffle (and seeds the scripted
// user), byte 1 how the rest is read:
//   bit 1 set, the keyboard: the rest is what a keyboard sends, in pieces, through the
//         host's key decoder (bit 2 set: a keyboard that does not send UTF-8). Each piece is
//         a byte n and then n & 0x7f bytes; when n & 0x80 a pause follows the piece, which
//         ends a sequence left open. At the end of the input any open sequence is one key.
//   else, bit 0 clear, plain keys: every byte is one key, 0 to 255;
//   else, bit 0 set, the scripted user plays, and the input decides where it leans on the
//         keyboard: a byte below 0xC0 asks the user for its answer to the prompt on the
//         screen, 0xC0 to 0xFD is one key of a table of wrong keys, 0xFE takes the next byte
//         as the key itself, 0xFF is a key no prompt accepts.
// The clock moves on a second with every key, so each shuffle gets its own seed and an
// input replays exactly.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/key_decoder.hpp"
#include "support/game_runner.hpp"
#include "support/scripted_user.hpp"

namespace crib::test {

// 62 keys: every key that some prompt accepts, and some that none does.
inline constexpr std::array<int, 62> kFuzzKeys = {
    '\r', ' ',  'A', 'B', 'C', 'D', 'E', 'F', 'a', 'b', 'c', 'd',  'e',       'f', '0', '1',
    '2',  '3',  '4', '5', '6', '7', '8', '9', 'G', 'Z', 'z', '\n', '\t',      27,  0,   127,
    128,  200,  255, 8,   '[', '~', 'O', '@', '`', '/', ':', 'g',  'H',       'q', 'Q', 'Y',
    '\r', '\r', ' ', ' ', 'A', 'B', '1', '2', 3,   4,   26,  31,   kOtherKey, 1,
};

// The keys of the keyboard form, piece by piece.
class KeyboardPieces {
  public:
    KeyboardPieces(const std::uint8_t* data, std::size_t size, bool utf8)
        : data_(data), size_(size), decoder_(utf8) {}

    // The next key, or -1 at the end of the input.
    int next() {
        while (read_ >= keys_.size()) {
            keys_.clear();
            read_ = 0;
            if (pos_ >= size_) {
                decoder_.expire(keys_);
                if (keys_.empty()) return -1;
                break;
            }
            const std::uint8_t n = data_[pos_++];
            const std::size_t length = std::min<std::size_t>(n & 0x7f, size_ - pos_);
            decoder_.feed(std::string_view(reinterpret_cast<const char*>(data_ + pos_), length),
                          keys_);
            pos_ += length;
            if (n & 0x80) decoder_.expire(keys_);
        }
        return keys_[read_++];
    }
    std::size_t used() const { return pos_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    KeyDecoder decoder_;
    std::vector<int> keys_;
    std::size_t read_ = 0;
};

// Plays the game of one input; used tells how many bytes of it the game read.
inline GameResult playKeyStream(const std::uint8_t* data, std::size_t size,
                                std::size_t* used = nullptr) {
    if (size < 2) return {};
    const bool keyboard = (data[1] & 2) != 0;
    const bool assisted = (data[1] & 1) != 0;
    WatchedGame wg;
    ScriptedUser user(data[0]);
    KeyboardPieces pieces(data + 2, size - 2, (data[1] & 4) == 0);
    std::size_t pos = 2;
    auto next = [&](ScriptedHost& host) -> int {
        if (keyboard) return pieces.next();
        if (pos >= size) return -1;
        const std::uint8_t b = data[pos++];
        if (!assisted) return b;
        if (b < 0xC0) return user.nextKey(host);
        if (b == 0xFF) return kOtherKey;
        if (b == 0xFE) return pos < size ? data[pos++] : -1;
        return kFuzzKeys[b - 0xC0];
    };
    GameResult r = wg.play(data[0] % 60, next, static_cast<long>(size) * 4 + 16);
    if (used != nullptr) *used = keyboard ? pieces.used() + 2 : pos;
    return r;
}

}  // namespace crib::test
