#include "game/counting.hpp"

#include <cstdlib>
#include <string>

#include "game/game.hpp"
#include "game/message.hpp"
#include "scoring/hand_scorer.hpp"
#include "screen/board.hpp"
#include "screen/card_pictures.hpp"
#include "screen/number_text.hpp"
#include "screen/terminal.hpp"

namespace crib {

namespace {

constexpr int kReturn = 13;

void labelTurnUp(Game& g) {
    std::string label(reverseOn);
    label += "TURN UP";
    label += reverseOff;
    printAt(g, 8, 49, label);
}

void loadCards(Game& g, const CardSlots<6>& hand) {
    for (int i = 1; i <= 4; ++i) g.workCards[i] = hand[i];
    g.workCards[5] = g.turnUp;
}

void loadBox(Game& g) {
    for (int i = 1; i <= 4; ++i) g.workCards[i] = g.box[i];
    g.workCards[5] = g.turnUp;
}

bool isDigit(int key, char from) { return key >= from && key <= '9'; }

// Reads the claim: RETURN alone for 0, one digit and RETURN, or two digits and RETURN.
// Any other key shows the prompt again from its start.
int readClaim(Game& g) {
    for (;;) {
        g.messageText = "YOUR " + g.countLabel + " ENTER SCORE <" + std::string(reverseOn) + "  " +
                        std::string(reverseOff) + ">";
        showMessage(g);
        const int first = g.host.readKey();
        if (first == kReturn) return 0;
        if (!isDigit(first, '1')) continue;
        printAt(g, 21, 26, std::string(1, static_cast<char>(first)));
        const int second = g.host.readKey();
        if (second == kReturn) return first - '0';
        if (!isDigit(second, '0')) continue;
        printAt(g, 21, 27, std::string(1, static_cast<char>(second)));
        printAt(g, 21, 30, "PRESS RETURN - OTHERS CANCEL");
        if (g.host.readKey() == kReturn) return 10 * (first - '0') + (second - '0');
    }
}

void announce(Game& g, std::string text) {
    g.messageText = std::move(text);
    g.pauseLength = 900;
    showMessage(g);
}

}  // namespace

Settlement settleClaim(int claimed, int handScore) {
    if (claimed == handScore) return {0, handScore};
    // A claim too high gives the excess to the computer; a claim too low gives it what was
    // missed, and the user keeps what was claimed: the hand's points are never lost.
    if (claimed > handScore) return {claimed - handScore, handScore};
    return {handScore - claimed, claimed};
}

void checkYourClaim(Game& g) {
    g.claimedScore = readClaim(g);
    g.messageText = "HOLD ON I WILL CHECK";
    showMessage(g);
    scoreHand(g);
    const Settlement s = settleClaim(g.claimedScore, g.handScore);
    if (g.claimedScore == g.handScore) {
        announce(g, "CORRECT");
    } else {
        announce(g, "WRONG - CORRECT SCORE IS " + numberText(g.handScore) + "   YOU ENTERED " +
                        numberText(g.claimedScore));
        announce(g, "I SCORE " + numberText(s.mine));
        g.myScore += s.mine;
        refreshScoreLine(g);
        announce(g, "YOU SCORE " + numberText(s.yours));
    }
    g.yourScore += s.yours;
    refreshScoreLine(g);
}

void countYourCards(Game& g) {
    clearRows(g, 9, 19, 1, 60);
    labelTurnUp(g);
    loadCards(g, g.yourHand);
    drawCardRow(g);
    g.countLabel = "HAND";
    checkYourClaim(g);
    if (g.boxOwner != 2) return;
    clearRows(g, 9, 19, 1, 47);
    loadBox(g);
    drawCardRow(g);
    g.countLabel = "BOX ";
    checkYourClaim(g);
}

void countMyCards(Game& g) {
    loadCards(g, g.myHand);
    clearRows(g, 9, 19, 1, 60);
    labelTurnUp(g);
    drawCardRow(g);
    scoreHand(g);
    g.myScore += g.handScore;
    refreshScoreLine(g);
    if (g.boxOwner != 1) return;
    clearRows(g, 9, 19, 1, 47);
    loadBox(g);
    drawCardRow(g);
    announce(g, "MY BOX");
    scoreHand(g);
    g.myScore += g.handScore;
    refreshScoreLine(g);
}

}  // namespace crib
