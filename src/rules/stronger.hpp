#pragma once
// The stronger computer: the strong one with a better model of the other player. In the play
// the other's hand is read from what it kept and what it played: a hand a good player would
// not have kept, or one that held points it did not take, is less likely; a keep's play to
// come is weighed against the fours a good player keeps; and it plays for the chance of
// winning from further off the end. The box may be valued by the two cards the other's keep
// sends there, not any two cards.
//
// Like the strong computer, every choice is a pure function of a TableView, the same on every
// machine, its work counted in hands.

#include "rules/strong.hpp"

namespace crib {

// How the stronger computer weighs its choices; the strong computer's own parts in `base`.
// Each part may be switched off to measure what it is worth.
struct StrongerStyle {
    StrongStyle base{};
    // The other's hand read from its keep and its plays: in the play, and near the end in the
    // keep too.
    bool readTheHand = true;
    // A keep's play weighed against the fours a good player keeps, not any four.
    bool playAgainstKept = true;
    // Each card played for the chance of winning once either player needs this many or fewer
    // (the keep, from kEndInReach).
    int playsToWinFrom = 60;
    // The box valued by what the other throws into it. Measured, it moves nothing, so it is
    // off: its table serves the odds of the other's keep.
    bool boxByKeep = false;
};

StrongKeep strongerKeeps(const TableView& view, StrongerStyle style = {});
Keep chooseStrongerKeep(const TableView& view, StrongerStyle style = {});

StrongPlay strongerPlays(const TableView& view, StrongerStyle style = {});
Card chooseStrongerCard(const TableView& view, StrongerStyle style = {});

}  // namespace crib
