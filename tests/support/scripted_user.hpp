#pragma once
// A user for whole-game tests: it reads the prompt on the message line and answers it,
// looking at the game's cards to choose what a sensible player would. Wrong keys can be
// mixed in at a given rate to drive every refusal of the prompts.

#include <cstdint>
#include <random>
#include <string>

#include "game/game.hpp"
#include "support/scripted_host.hpp"

namespace crib::test {

class ScriptedUser {
public:
    ScriptedUser(Game& g, std::uint32_t seed, double wrongKeyRate = 0.0)
        : g_(g), rng_(seed), wrongKeyRate_(wrongKeyRate) {}

    // The next key for the prompt now on the screen; negative when the game asks for a key
    // the user does not recognise too often in a row.
    int nextKey(const ScriptedHost& host);
    long promptsSeen() const { return prompts_; }

private:
    int answer(const std::string& line);
    int claimKey(const std::string& line);
    int playKey();

    Game& g_;
    std::mt19937 rng_;
    double wrongKeyRate_;
    std::string pendingClaim_;
    long prompts_ = 0;
    int unknown_ = 0;
};

}  // namespace crib::test
