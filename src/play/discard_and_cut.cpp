/*
 * Takes the user through the discard, then stages the cut and shows the turn-up. Choosing only
 * changes the screen and two position numbers; the cards themselves move after chooseDiscards has
 * returned, so a cancel has nothing to undo but the picture. Positions count from 1 and index
 * workCards directly.
 */
#include "play/discard_and_cut.hpp"

#include <string>

#include "game/game.hpp"
#include "game/message.hpp"
#include "screen/board.hpp"
#include "screen/card_pictures.hpp"
#include "screen/terminal.hpp"

namespace crib {

namespace {

constexpr int kReturn = 13;
constexpr int kSpace = 32;

std::string inputBox() {
    std::string box("<");
    box += reverseOn;
    box += ' ';
    box += reverseOff;
    box += '>';
    return box;
}

// Letters stand at columns 6, 18, 30 and so on to 66, one for each card slot 12 columns wide.
void showLetters(Game& g) {
    g.cursorRow = 18;
    for (int k = 0; k <= 5; ++k) {
        g.cursorCol = 6 + 12 * k;
        moveCursor(g);
        std::string letter(reverseOn);
        letter += static_cast<char>(65 + k);
        if (k == 5) letter += reverseOff;
        letter += lineEnd;
        print(g, letter);
    }
}

void echoChoice(Game& g, int choice) {
    printAt(g, 21, 42, std::string(1, static_cast<char>(64 + choice)));
    printAt(g, 21, 45, "RETURN TO ACCEPT");
}

// Slot 1 starts at column 1 and slot 6 at column 61; a width of 11 stops short of the neighbouring
// slot.
void blankCard(Game& g, int position) { clearRows(g, 9, 19, 12 * position - 11, 11); }

void redrawSix(Game& g) {
    g.drawSix = 1;
    drawCardRow(g);
}

// Other keys are read and dropped.
void waitForSpace(Game& g) {
    while (g.host.readKey() != kSpace) {
    }
}

// Steps A to D: returns once two cards are chosen and sent; every cancel starts again.
void chooseDiscards(Game& g, int& first, int& second) {
    for (;;) {
        showLetters(g);
        // The first card.
        for (;;) {
            g.messageText = "ENTER FIRST  CARD TO DISCARD (A to F) " + inputBox();
            showMessage(g);
            first = discardLetter(g.host.readKey());
            // A key outside A to F just asks again.
            if (first == 0) continue;
            echoChoice(g, first);
            // Any key but RETURN drops the choice. That key is used up by the refusal, so a new
            // letter has to be typed after the prompt returns.
            if (g.host.readKey() == kReturn) break;
        }
        blankCard(g, first);
        // The second card; the space bar starts the whole choice again.
        const std::string range = first == 1 ? "(B to F)" : first == 6 ? "(A to E)" : "(A to F)";
        // A break leaves only the inner loop, so this flag carries the cancel to the outer one.
        bool cancelled = false;
        for (;;) {
            g.messageText = "ENTER SECOND CARD TO DISCARD " + range + " " + inputBox();
            showMessage(g);
            const int key = g.host.readKey();
            if (key == kSpace) {
                cancelled = true;
                break;
            }
            second = discardLetter(key);
            // The prompt narrows its range only when the first card was A or F. After C it still
            // reads A to F, and this test is what refuses a second C.
            if (second == 0 || second == first) continue;
            echoChoice(g, second);
            if (g.host.readKey() == kReturn) break;
        }
        if (cancelled) {
            redrawSix(g);
            continue;
        }
        blankCard(g, second);
        // The confirmation.
        g.messageText = "RETURN - WILL SEND YOUR CHOICES TO THE BOX - OTHERS CANCEL";
        showMessage(g);
        if (g.host.readKey() == kReturn) return;
        // Both cards were blanked on the screen but are still in workCards, so redrawing brings
        // them back.
        redrawSix(g);
    }
}

}  // namespace

int discardLetter(int key) {
    if (key >= 'A' && key <= 'F') return key - 'A' + 1;
    if (key >= 'a' && key <= 'f') return key - 'a' + 1;
    return 0;
}

void discardAndCut(Game& g) {
    int first = 0;
    int second = 0;
    chooseDiscards(g, first, second);

    // The commit: the two cards to the box in the order chosen, the gaps closed.
    g.box[1] = g.workCards[first];
    // The slot is marked, not closed up, so that second still points at the right card.
    g.workCards[first] = kTakenOut;
    g.box[2] = g.workCards[second];
    g.workCards[second] = kTakenOut;
    int j = 1;
    // Closes the gaps in place: j never passes k, so a write only lands on a slot already read.
    // With 2 and 5 discarded, slots 1, 3, 4 and 6 move to 1, 2, 3 and 4.
    for (int k = 1; k <= 6; ++k) {
        if (g.workCards[k] == kTakenOut) continue;
        g.yourHand[j] = g.workCards[k];
        g.workCards[j] = g.yourHand[j];
        ++j;
    }
    // Only workCards is sorted; yourHand was filled before this and keeps the earlier order.
    sortSlotsByRank(g.workCards, 1, 4);

    // The kept cards, fanned.
    clearRows(g, 9, 18, 1, 75);
    // Columns 1, 5, 9 and 13, in rank order.
    for (int i = 1; i <= 4; ++i)
        drawPicture(g, suitIndex(g.workCards[i]), cardRank(g.workCards[i]), 4 * i - 3);

    // The cut, by the owner of the box.
    if (g.boxOwner == 1) {
        g.messageText = "CUTTING FOR TURN UP";
        // The computer's own cut reads no key; the message has a pause length instead.
        g.pauseLength = 900;
        showMessage(g);
    } else {
        g.messageText = "PRESS SPACE BAR TO CUT FOR TURN UP";
        showMessage(g);
        waitForSpace(g);
    }

    // The turn-up.
    std::string label(reverseOn);
    label += "TURN UP";
    label += reverseOff;
    printAt(g, 8, 55, label);
    drawPicture(g, suitIndex(g.turnUp), cardRank(g.turnUp), 55);
    if (cardRank(g.turnUp) == 11) {
        if (g.boxOwner == 2) {
            g.myScore += 2;
        } else {
            g.yourScore += 2;
        }
        refreshScoreLine(g);
    }

    g.messageText = "PRESS SPACE BAR TO CONTINUE";
    showMessage(g);
    waitForSpace(g);
    // Starts at row 8 to take the label away along with the picture below it.
    clearRows(g, 8, 19, 54, 12);
}

}  // namespace crib
