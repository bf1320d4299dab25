#include "support/chaos_keys.hpp"

#include <iterator>
#include <string>

namespace crib::test {

namespace {

// What a keyboard sends besides plain keys: cursor and function keys in their CSI and SS3
// forms, with modifiers, the Linux console's function keys, Alt with a key, UTF-8 characters
// of two to four bytes, bracketed pastes (whose keys must not be taken as answers), NUL, a
// lone Escape, C1 and bytes that start nothing.
// clang-format off
constexpr std::string_view kSequences[] = {
    "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOP", "\x1bO1;5P", "\x1b[1;5C",
    "\x1b[15~", "\x1b[3~", "\x1b[[A", "\x1b[200~12\r \x1b[201~", "\x1b[200~A\rB\r\r\x1b[201~",
    "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x83\x8f", std::string_view("\0", 1), "\x1b", "\033a",
    "\x1b\x1b[A", "\x1b\xc3\xa9", "\x9b", "\xff\xfe", "\xc3", "\xe2\x82"};
// clang-format on

}  // namespace

ChaosMix soakMix(std::uint32_t seed) {
    ChaosMix mix;
    mix.utf8 = seed % 3 != 0;
    mix.decoder = seed % 5 != 0;
    if (seed % 4 == 3) {
        mix.randomByte = 0.12;
        mix.otherKey = 0.05;
        mix.rawSequence = 0.05;
        mix.burst = 0.04;
        mix.userWrongKeys = 0.1;
    }
    return mix;
}

ChaosKeys::ChaosKeys(std::uint32_t seed, const ChaosMix& mix, RuleSet rules)
    : user_(seed ^ 0x9e3779b9u, mix.userWrongKeys, rules),
      rng_(seed),
      mix_(mix),
      decoder_(mix.utf8) {}

bool ChaosKeys::chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng_) < p; }

void ChaosKeys::type(int key, bool afterPause) {
    if (key == kOtherKey || !mix_.decoder) {
        queue_.push_back(key);
        return;
    }
    decoded_.clear();
    // A sequence left open is one key once no more bytes have come for a while.
    if (afterPause) decoder_.expire(decoded_);
    decoder_.feed(static_cast<unsigned char>(key), decoded_);
    queue_.insert(queue_.end(), decoded_.begin(), decoded_.end());
}

void ChaosKeys::typeBytes(std::string_view bytes, bool afterPause) {
    for (char c : bytes) {
        type(static_cast<unsigned char>(c), afterPause);
        afterPause = false;
    }
}

int ChaosKeys::wrongKey() {
    switch (rng_() % 4) {
        case 0:
            return static_cast<int>(rng_() % 256);
        case 1:
            return kOtherKey;
        case 2:
            return 'G' + static_cast<int>(rng_() % 20);  // letters past any card
        default:
            return "0123456789 \r\n\t\x1b"[rng_() % 15];
    }
}

int ChaosKeys::next(const ScriptedHost& host) {
    const VirtualTerminal& screen = host.screen();
    if (queue_.empty() && screen.at(21, 26).ch == ' ' &&
        screen.text(21, 3, 23).find("ENTER SCORE <") != std::string::npos &&
        chance(mix_.wildClaim)) {
        // A claim far from the truth: up to 99 points for the computer in one go.
        typeBytes(std::to_string(1 + rng_() % 99) + "\r", true);
    }
    while (queue_.empty()) {
        const double roll = std::uniform_real_distribution<>(0, 1)(rng_);
        double edge = mix_.randomByte;
        if (roll < edge) {
            type(static_cast<int>(rng_() % 256), chance(mix_.pause));
        } else if (roll < (edge += mix_.otherKey)) {
            type(kOtherKey, true);
        } else if (roll < (edge += mix_.rawSequence)) {
            typeBytes(kSequences[rng_() % std::size(kSequences)], chance(mix_.pause));
        } else if (roll < (edge += mix_.burst)) {
            const int n =
                2 + static_cast<int>(rng_() % static_cast<unsigned>(mix_.longestBurst - 1));
            const bool pause = chance(mix_.pause);
            for (int i = 0; i < n; ++i) type(wrongKey(), pause && i == 0);
        } else {
            // The user's answer; a bare Escape among its wrong keys is the start of a sequence.
            const int key = user_.nextKey(host);
            if (key < 0) return key;
            type(key, chance(mix_.pause));
        }
    }
    const int key = queue_.front();
    queue_.pop_front();
    return key;
}

}  // namespace crib::test
