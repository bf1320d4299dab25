#pragma once
// The keys of a user who mostly plays well but leans on the keyboard: the scripted user's
// answers, with any byte from 0 to 255, the keys no prompt accepts (an escape sequence or a
// UTF-8 character as the host delivers it), the raw bytes of such sequences, and bursts of
// wrong keys mixed in at random. Seeded, so a game can be played again key for key.

#include <cstdint>
#include <deque>
#include <random>
#include <string_view>

#include "game/game.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib::test {

struct ChaosMix {
    double randomByte = 0.04;  // one byte 0 to 255
    double otherKey = 0.02;    // one key that no prompt accepts
    double rawSequence = 0.02; // the bytes of an escape sequence, a UTF-8 character, a paste
    double burst = 0.015;      // a burst of wrong keys
    int longestBurst = 40;
    double userWrongKeys = 0.02;  // the scripted user's own wrong keys
    double wildClaim = 0.015;  // at a claim prompt: any claim from 1 to 99, confirmed
};

class ChaosKeys {
public:
    ChaosKeys(Game& g, std::uint32_t seed, const ChaosMix& mix = {});

    // The next key; negative when the prompt on the screen is one the user does not know.
    int next(const ScriptedHost& host);

private:
    void pushBytes(std::string_view bytes);
    int wrongKey();

    ScriptedUser user_;
    std::mt19937 rng_;
    ChaosMix mix_;
    std::deque<int> queue_;
};

}  // namespace crib::test
