#pragma once
// The keys of a user who mostly plays well but leans on the keyboard: the scripted user's
// answers, with any byte from 0 to 255, the keys no prompt accepts, the raw bytes of escape
// sequences, UTF-8 characters and pastes, and bursts of wrong keys mixed in at random. The
// bytes go through the host's key decoder, as they do at a terminal: a person's keys come
// after a pause that ends any sequence left open, the bytes of a burst come at once. Seeded,
// so a game can be played again key for key.

#include <cstdint>
#include <deque>
#include <random>
#include <string_view>
#include <vector>

#include "host/key_decoder.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib::test {

struct ChaosMix {
    double randomByte = 0.04;   // one byte 0 to 255
    double otherKey = 0.02;     // one key that no prompt accepts, as the host delivers it
    double rawSequence = 0.02;  // the bytes of an escape sequence, a UTF-8 character, a paste
    double burst = 0.015;       // a burst of wrong keys
    int longestBurst = 40;
    double userWrongKeys = 0.02;  // the scripted user's own wrong keys
    double wildClaim = 0.015;     // at a claim prompt: any claim from 1 to 99, confirmed
    bool decoder = true;          // the bytes go through the key decoder; else each byte is a key
    bool utf8 = true;             // the keyboard sends UTF-8
    double pause = 0.9;           // how often a pause comes before a key, ending an open sequence
};

// The soak's mix for a game: every fourth game leans on the keyboard much harder; every third
// comes from a keyboard that does not send UTF-8; every fifth gives the game each byte as a
// key, with no decoder.
ChaosMix soakMix(std::uint32_t seed);

class ChaosKeys {
  public:
    explicit ChaosKeys(std::uint32_t seed, const ChaosMix& mix = {},
                       RuleSet rules = RuleSet::House);

    // The next key; negative when the prompt on the screen is one the user does not know.
    int next(const ScriptedHost& host);

  private:
    // A key or byte as the keyboard sends it, after a pause or straight after the last.
    void type(int key, bool afterPause);
    void typeBytes(std::string_view bytes, bool afterPause);
    bool chance(double p);
    int wrongKey();

    ScriptedUser user_;
    std::mt19937 rng_;
    ChaosMix mix_;
    KeyDecoder decoder_;
    std::vector<int> decoded_;
    std::deque<int> queue_;
};

}  // namespace crib::test
