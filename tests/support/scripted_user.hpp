#pragma once
// A user for whole-game tests: it reads the prompt on the message line and answers it, as a
// person at the terminal would, from what the screen shows: the cards in front of it, the
// count of the play, the cards being counted. Wrong keys can be mixed in at a given rate to
// drive every refusal of the prompts.

#include <cstdint>
#include <random>
#include <string>

#include "host/virtual_terminal.hpp"
#include "rules/rule_set.hpp"

namespace crib::test {

class ScriptedHost;

class ScriptedUser {
  public:
    // The user claims the counts of the rules given.
    explicit ScriptedUser(std::uint32_t seed, double wrongKeyRate = 0.0,
                          RuleSet rules = RuleSet::House)
        : rng_(seed), wrongKeyRate_(wrongKeyRate), rules_(rules) {}

    // The next key for the prompt now on the screen; negative when the game asks for a key
    // the user does not recognise too often in a row.
    int nextKey(const ScriptedHost& host);
    long promptsSeen() const { return prompts_; }

  private:
    int answer(const VirtualTerminal& screen, const std::string& line);
    int claimKey(const VirtualTerminal& screen, bool box);
    int playKey(const VirtualTerminal& screen, const std::string& line);

    std::mt19937 rng_;
    double wrongKeyRate_;
    RuleSet rules_;
    std::string pendingClaim_;
    long prompts_ = 0;
    int unknown_ = 0;
};

// What the screen shows of a card whose picture has its left edge at col: its rank 1 to 13
// and suit 1 to 4 read from the corner of the picture (0 and 0 where no card stands).
struct SeenCard {
    int rank = 0;
    int suit = 0;
};
SeenCard cardOnScreen(const VirtualTerminal& screen, int col);

}  // namespace crib::test
