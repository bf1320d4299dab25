#pragma once
// The counting after the play: the computer counts its own cards openly; the user claims a
// score for the hand (and the box), the computer counts the cards and settles the claim.

namespace crib {

struct Game;

void countYourCards(Game& g);
void countMyCards(Game& g);
void checkYourClaim(Game& g);

// The settlement of a claim against the true score.
struct Settlement {
    int mine = 0;   // the computer's gain: the difference, when the claim is wrong
    int yours = 0;  // the user's award
};
Settlement settleClaim(int claimed, int handScore);

}  // namespace crib
