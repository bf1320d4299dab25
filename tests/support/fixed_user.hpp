#pragma once
// The fixed user of the measuring programs and of the tests that play them again: it keeps
// the four cards of best value by the engine, plays by the computer's own rule of play and
// claims every count right, reading the prompt from the screen and its own cards from the
// record. And the scripted host with seeds of a generator of its own, so that games are dealt
// from all 2^32 packs and not the clock's sixty.

#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "game/game.hpp"
#include "rules/rule_set.hpp"
#include "support/scripted_host.hpp"

namespace crib::test {

class SeededHost : public ScriptedHost {
  public:
    explicit SeededHost(std::uint32_t seed) : seeds_(seed) {}
    std::uint32_t seed() override { return static_cast<std::uint32_t>(seeds_()); }

  private:
    std::mt19937 seeds_;
};

class FixedUser {
  public:
    FixedUser(const Game& game, RuleSet rules) : game_(game), rules_(rules) {}

    // The next key for the prompt on the host's screen.
    int next(const ScriptedHost& host);

  private:
    void plan(const std::string& line);

    const Game& game_;
    RuleSet rules_;
    std::deque<int> pending_;
};

}  // namespace crib::test
