// The cut for the first box under the standard rules: each player cuts a card from a shuffled
// pack, the lower card (ace low) has the first box, and equal ranks cut again.

#include "game/game.hpp"
#include "rules/shuffle.hpp"

namespace crib {

namespace {

// The card area where the two cut cards stand, with their labels above them.
constexpr int kYourCutCol = 1;
constexpr int kMyCutCol = 13;

}  // namespace

void Game::cutForFirstBox() {
    for (;;) {
        say("PRESS SPACE BAR TO CUT FOR THE FIRST BOX");
        waitForSpace();
        const Pack pack = shuffledPack(host_.seed());
        const Card yours = pack[0];
        const Card mine = pack[26];  // the computer cuts from what is left, deeper in the pack
        screen_.label(8, kYourCutCol, "YOUR CUT");
        screen_.drawCard(yours, kYourCutCol);
        screen_.label(8, kMyCutCol, "MY CUT");
        screen_.drawCard(mine, kMyCutCol);
        if (yours.rank == mine.rank) {
            say("EQUAL CARDS - CUT AGAIN", Pause::Long);
            screen_.clearRows(8, 19, 1, 24);
            continue;
        }
        record.boxOwner = yours.rank < mine.rank ? Player::User : Player::Computer;
        say(record.boxOwner == Player::User ? "YOUR CARD IS LOWER - THE FIRST BOX IS YOURS"
                                            : "MY CARD IS LOWER - THE FIRST BOX IS MINE",
            Pause::Long);
        screen_.clearRows(8, 19, 1, 24);
        return;
    }
}

}  // namespace crib
