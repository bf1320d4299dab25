#pragma once
// The rest of the play with every card face up: both players' cards known, each plays the
// card that is best for it. The strong computer weighs each of the other's possible hands
// this way, and its keep table is made with it.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "rules/rule_set.hpp"

namespace crib {

// The play from some moment on, by ranks (suits do not score in the play). Seat 0 is the
// player the search is for.
struct Pegging {
    std::array<std::array<std::int8_t, 4>, 2> ranks{};  // the cards each still holds
    std::array<int, 2> left{};                          // how many
    std::array<int, 8> sequence{};                      // the current sequence's ranks
    int length = 0;
    int count = 0;
    std::array<bool, 2> saidGo{};
    int turn = 0;
    int last = 0;                 // who put down the last card
    std::array<int, 2> points{};  // the points each has made since the search began
};

// What the end of the play is worth to seat 0, from the points each side made in it.
struct PlayEnd {
    // Seat 0 wins outright the moment its points reach need[0]; seat 1 likewise. With no need
    // (0), points never end the game.
    std::array<int, 2> need{};
    // The worth of the play's end when neither side has won: the margin points[0] - points[1]
    // when empty, else this function of the two.
    std::function<double(int, int)> worth;
};

struct PlayOutcome {
    double value = 0;             // to seat 0: the margin, or the chance of winning
    std::array<int, 2> points{};  // the points of each seat along the line both play
};

// The value of the play from `from` with both playing their best for themselves, under
// `rules`. When it is seat 0's turn and it has a card that fits, `first` (the index in
// ranks[0]) may fix the card it puts down; -1 leaves the choice to the search.
PlayOutcome playOut(const Pegging& from, RuleSet rules, const PlayEnd& end, int first = -1);

}  // namespace crib
