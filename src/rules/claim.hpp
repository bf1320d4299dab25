#pragma once
// The settlement of the user's claim for a hand or a box against its true count.

namespace crib {

struct Settlement {
    int mine = 0;   // the computer's gain: the difference, when the claim is wrong
    int yours = 0;  // the user's award
};

// A right claim scores the count. A claim too high gives the excess to the computer and the
// count to the user; a claim too low gives the computer what was missed and the user what
// was claimed: the hand's points are never lost.
Settlement settleClaim(int claimed, int handScore);

}  // namespace crib
