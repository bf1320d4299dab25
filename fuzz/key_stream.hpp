#pragma once
// One whole game played from a fuzzer's input, watched as it runs
// (tests/support/game_watch.hpp). Shared by the fuzz target and the program that makes its
// seed corpus.
//
// The input: byte 0 sets the clock's seconds at the first shuffle (and seeds the scripted
// user), byte 1 how the rest is read:
//   even: every byte is one key, 0 to 255;
//   odd:  the scripted user plays, and the input decides where it leans on the keyboard:
//         a byte below 0xC0 asks the user for its answer to the prompt on the screen,
//         0xC0 to 0xFD is one key of a table of wrong keys, 0xFE takes the next byte as the
//         key itself, 0xFF is a key no prompt accepts.
// The clock moves on a second with every key, so each shuffle gets its own seed and an
// input replays exactly.

#include <array>
#include <cstddef>
#include <cstdint>

#include "support/game_runner.hpp"
#include "support/scripted_user.hpp"

namespace crib::test {

// 62 keys: every key that some prompt accepts, and some that none does.
inline constexpr std::array<int, 62> kFuzzKeys = {
    '\r', ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'a', 'b', 'c', 'd', 'e', 'f', '0', '1',
    '2',  '3', '4', '5', '6', '7', '8', '9', 'G', 'Z', 'z', '\n', '\t', 27, 0, 127,
    128,  200, 255, 8, '[', '~', 'O', '@', '`', '/', ':', 'g', 'H', 'q', 'Q', 'Y',
    '\r', '\r', ' ', ' ', 'A', 'B', '1', '2', 3, 4, 26, 31, kOtherKey, 1,
};

// Plays the game of one input; used tells how many bytes of it the game read.
inline GameResult playKeyStream(const std::uint8_t* data, std::size_t size,
                                std::size_t* used = nullptr) {
    if (size < 2) return {};
    const bool assisted = (data[1] & 1) != 0;
    WatchedGame wg;
    ScriptedUser user(wg.game, data[0]);
    std::size_t pos = 2;
    auto next = [&](ScriptedHost& host) -> int {
        if (pos >= size) return -1;
        const std::uint8_t b = data[pos++];
        if (!assisted) return b;
        if (b < 0xC0) return user.nextKey(host);
        if (b == 0xFF) return kOtherKey;
        if (b == 0xFE) return pos < size ? data[pos++] : -1;
        return kFuzzKeys[b - 0xC0];
    };
    GameResult r = wg.play(data[0] % 60, next, static_cast<long>(size));
    if (used != nullptr) *used = pos;
    return r;
}

}  // namespace crib::test
