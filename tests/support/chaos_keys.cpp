#include "support/chaos_keys.hpp"

#include <iterator>
#include <string>

namespace crib::test {

namespace {

// What a keyboard sends besides plain keys: cursor and function keys in their CSI and SS3
// forms, with modifiers, Alt with a key, UTF-8 characters of two to four bytes, a bracketed
// paste (whose keys must not be taken as answers), NUL, a lone Escape, a C1 control.
constexpr std::string_view kSequences[] = {
    "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOP", "\x1b[1;5C", "\x1b[15~",
    "\x1b[3~", "\x1b[200~12\r \x1b[201~", "\x1b[200~A\rB\r\r\x1b[201~", "\xc3\xa9",
    "\xe2\x82\xac", "\xf0\x9f\x83\x8f", std::string_view("\0", 1), "\x1b", "\x1b" "a",
    "\x1b\x1b[A", "\x9b", "\xff\xfe",
};

}  // namespace

ChaosKeys::ChaosKeys(Game& g, std::uint32_t seed, const ChaosMix& mix)
    : user_(g, seed ^ 0x9e3779b9u, mix.userWrongKeys), rng_(seed), mix_(mix) {}

void ChaosKeys::pushBytes(std::string_view bytes) {
    for (char c : bytes) queue_.push_back(static_cast<unsigned char>(c));
}

int ChaosKeys::wrongKey() {
    switch (rng_() % 4) {
        case 0: return static_cast<int>(rng_() % 256);
        case 1: return kOtherKey;
        case 2: return 'G' + static_cast<int>(rng_() % 20);  // letters past any card
        default: return "0123456789 \r\n\t\x1b"[rng_() % 15];
    }
}

int ChaosKeys::next(const ScriptedHost& host) {
    const VirtualTerminal& screen = host.screen();
    if (queue_.empty() && screen.at(21, 26).ch == ' ' &&
        screen.text(21, 3, 23).find("ENTER SCORE <") != std::string::npos &&
        std::uniform_real_distribution<>(0, 1)(rng_) < mix_.wildClaim) {
        // A claim far from the truth: up to 99 points for the computer in one go.
        const int claim = 1 + static_cast<int>(rng_() % 99);
        pushBytes(std::to_string(claim) + "\r");
    }
    if (queue_.empty()) {
        const double roll = std::uniform_real_distribution<>(0, 1)(rng_);
        double edge = mix_.randomByte;
        if (roll < edge) return static_cast<int>(rng_() % 256);
        if (roll < (edge += mix_.otherKey)) return kOtherKey;
        if (roll < (edge += mix_.rawSequence)) {
            pushBytes(kSequences[rng_() % std::size(kSequences)]);
        } else if (roll < (edge += mix_.burst)) {
            const int n = 2 + static_cast<int>(rng_() % static_cast<unsigned>(mix_.longestBurst - 1));
            for (int i = 0; i < n; ++i) queue_.push_back(wrongKey());
        } else {
            return user_.nextKey(host);
        }
    }
    const int key = queue_.front();
    queue_.pop_front();
    return key;
}

}  // namespace crib::test
