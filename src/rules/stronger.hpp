#pragma once
// The stronger computer: the strong one with a better model of the other player. Its box is
// valued by the two cards the other's keep sends there (not any two cards), and in the play
// the other's hand is read from what it kept and what it played: a hand a good player would
// not have kept, or one that held points it did not take, is less likely.
//
// Like the strong computer, every choice is a pure function of a TableView, the same on every
// machine, its work counted in hands.

#include "rules/strong.hpp"

namespace crib {

// How the stronger computer weighs its choices; the strong computer's own parts in `base`.
// Each part may be switched off to measure what it is worth.
struct StrongerStyle {
    StrongStyle base{};
    bool boxByKeep = true;        // the box valued by what the other throws into it
    bool readTheHand = true;      // the other's hand in the play weighed by its keep and its plays
    bool playAgainstKept = true;  // a keep's play weighed against the fours the other keeps
    // Near the end, a keep's chance of winning is weighed over this many hands of the other's.
    int keepToWinHands = 48;
    // Each card played for the chance of winning once either player needs this many or fewer.
    int playsToWinFrom = kEndInReach;
    int mostHands = 256;
    double passedUp = 0.25;
    double oddsPower = 1;
};

StrongKeep strongerKeeps(const TableView& view, StrongerStyle style = {});
Keep chooseStrongerKeep(const TableView& view, StrongerStyle style = {});

StrongPlay strongerPlays(const TableView& view, StrongerStyle style = {});
Card chooseStrongerCard(const TableView& view, StrongerStyle style = {});

}  // namespace crib
