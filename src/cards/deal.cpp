/*
 * Deals alternate pack cards into the two hands, then picks the computer's four by trying all
 * fifteen choices of four from six. Each trial passes through workCards to scoreHand, and its
 * result is read from handScore. The best pattern then splits myHand between the hand and the box.
 * The pack must be shuffled before this runs.
 */
#include "cards/deal.hpp"

#include <utility>

#include "game/game.hpp"
#include "game/message.hpp"
#include "scoring/hand_scorer.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

namespace {

// Entry 0 is a filler so that patterns count from 1, like the card slots; each digit names a slot
// of myHand.
constexpr const char* kKeepPatterns[16] = {"",     "1234", "1235", "1236", "1245", "1246",
                                           "1256", "1345", "1346", "1356", "1456", "2345",
                                           "2346", "2356", "2456", "3456"};

int digit(const std::string& pattern, int i) { return pattern[i - 1] - '0'; }

}  // namespace

void deal(Game& g) {
    g.messageText = "DEALING ";
    showMessage(g);
    for (int j = 1; j <= 6; ++j) {
        g.myHand[j] = g.pack[2 * j - 1];
        g.yourHand[j] = g.pack[2 * j];
        g.workCards[j] = g.yourHand[j];
    }
    g.turnUp = g.pack[13];

    g.drawSix = 1;
    for (int j = 1; j <= 6; ++j) g.workCards[j] = g.yourHand[j];
    drawCardRow(g);
    g.drawSix = 0;

    KeepChoice& keep = g.keep;
    for (int k = 1; k <= 15; ++k) keep.keepPatterns[k] = kKeepPatterns[k];

    g.messageText = "THIS IS YOUR HAND - I AM SORTING MINE OUT !";
    showMessage(g);
    g.messageText = "AUTO";

    for (int k = 1; k <= 15; ++k) {
        for (int i = 1; i <= 4; ++i) g.workCards[i] = g.myHand[digit(keep.keepPatterns[k], i)];
        // The real turn-up takes the fifth slot, so a keep is judged by its score with that very
        // card.
        g.workCards[5] = g.turnUp;
        scoreHand(g);
        keep.keepScores[k] = g.handScore;
    }

    // Highest score first; equal scores never pass each other.
    bool swapped;
    do {
        swapped = false;
        for (int k = 1; k < 15; ++k) {
            if (keep.keepScores[k] < keep.keepScores[k + 1]) {
                std::swap(keep.keepScores[k], keep.keepScores[k + 1]);
                std::swap(keep.keepPatterns[k], keep.keepPatterns[k + 1]);
                swapped = true;
            }
        }
    } while (swapped);

    const std::string& chosen = keep.keepPatterns[1];
    for (int i = 1; i <= 4; ++i) {
        const int d = digit(chosen, i);
        g.workCards[i] = g.myHand[d];
        // The mark lets the loop below tell discards from kept cards: with "1256", slots 3 and 4
        // stay unmarked and go to the box.
        g.myHand[d] = kTakenOut;
    }
    int slot = 3;
    for (int j = 1; j <= 6; ++j)
        if (g.myHand[j] != kTakenOut) g.box[slot++] = g.myHand[j];
    for (int i = 1; i <= 4; ++i) g.myHand[i] = g.workCards[i];
}

}  // namespace crib
