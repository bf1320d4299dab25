/*
 * Runs one turn of the user: it prompts, reads a key and asks for confirmation in a loop until a
 * go is flagged or a card is settled. The settled card is moved behind the other unplayed ones,
 * the row is redrawn, and the card goes to pegCard with its value. Positions count from 1, in step
 * with the letters from A.
 */
#include "play/your_turn.hpp"

#include <string>
#include <utility>

#include "cards/card.hpp"
#include "game/game.hpp"
#include "game/message.hpp"
#include "play/pegging.hpp"
#include "screen/card_pictures.hpp"
#include "screen/terminal.hpp"

namespace crib {

namespace {

constexpr int kReturn = 13;
constexpr int kSpace = 32;

// 64 is the code just before 'A', so 4 cards left give "(A to D)". The text for a single card is
// padded to the same eight columns.
std::string rangeText(int left) {
    if (left == 1) return "(A)     ";
    std::string range = "(A to ";
    range += static_cast<char>(64 + left);
    range += ')';
    return range;
}

void showLetters(Game& g, int left) {
    for (int i = 1; i <= left; ++i) {
        std::string letter(reverseOn);
        letter += static_cast<char>(64 + i);
        letter += reverseOff;
        letter += "     ";
        printAt(g, 18, 4 * i - 1, letter);
    }
}

// The position named by a key, 0 when it names no unplayed card.
int chosenPosition(int key, int left) {
    if (key >= 'A' && key < 'A' + left) return key - 'A' + 1;
    if (key >= 'a' && key < 'a' + left) return key - 'a' + 1;
    return 0;
}

}  // namespace

void yourTurn(Game& g) {
    const int left = g.cardsLeft[2];
    if (left == 0) {
        g.yourGo = 1;
        g.playTurn = 1;
        return;
    }
    const std::string prompt = "WHICH TO PLAY        " + rangeText(left) + "  < >";
    int chosen = 0;
    for (;;) {
        g.messageText = prompt;
        showMessage(g);
        showLetters(g, left);
        const int key = g.host.readKey();
        // A go is accepted only when canPlay finds no card that fits; otherwise the space is
        // ignored and the prompt returns.
        if (key == kSpace) {
            if (canPlay(g, 2)) continue;
            g.yourGo = 1;
            g.playTurn = 1;
            return;
        }
        chosen = chosenPosition(key, left);
        if (chosen == 0) {
            g.messageText = std::string(reverseOn) + "INVALID ENTRY" + std::string(reverseOff);
            g.pauseLength = 500;
            showMessage(g);
            continue;
        }
        printAt(g, 21, 35, std::string(1, static_cast<char>(64 + chosen)));
        printAt(g, 21, 42, "PRESS RETURN - OTHERS CANCEL");
        if (g.host.readKey() != kReturn) continue;
        // Reaching 31 exactly is allowed: at 25 a card worth 6 passes, one worth 7 is refused.
        if (g.playCount + cardValue(g.workCards[chosen]) > 31) {
            g.messageText = "EXCEEDS 31 !";
            g.pauseLength = 900;
            showMessage(g);
            continue;
        }
        break;
    }

    // The played card must end at position left, where the code below reads it. With 4 left and B
    // chosen, the old D card becomes B.
    if (chosen != left) std::swap(g.workCards[chosen], g.workCards[left]);
    for (int i = 1; i <= left; ++i) {
        const CardToken& card = g.workCards[i];
        const int col = i == left ? g.yourPlayColumn : 4 * i - 3;
        drawPicture(g, suitIndex(card), cardRank(card), col, "    ");
    }
    g.yourPlayColumn += 4;
    const CardToken card = g.workCards[left];
    pegCard(g, card, cardValue(card));
}

}  // namespace crib
