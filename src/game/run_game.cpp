#include <string>
#include <utility>

#include "cards/deal.hpp"
#include "cards/shuffle.hpp"
#include "game/counting.hpp"
#include "game/game.hpp"
#include "game/message.hpp"
#include "play/discard_and_cut.hpp"
#include "play/my_turn.hpp"
#include "play/your_turn.hpp"
#include "screen/board.hpp"
#include "screen/card_pictures.hpp"
#include "screen/terminal.hpp"

namespace crib {

namespace {

void startUp(Game& g) {
    initDisplay(g);
    std::string clear(clearScreen);
    clear += lineEnd;
    print(g, clear);
    drawHeadings(g);
    drawMessageFrame(g);
    shuffle(g);
    deal(g);
    g.messageText = "SORTING INTO ORDER";
    showMessage(g);
    setUpBoard(g);
    g.boxOwner = 1;
}

// A new sequence of the play: the count from 0, the go flags cleared, the played cards'
// columns back at their start.
void startSequence(Game& g) {
    g.myPlayColumn = 50;
    g.yourPlayColumn = 25;
    g.sequenceLength = 0;
    g.myGo = 0;
    g.yourGo = 0;
    g.playCount = 0;
}

}  // namespace

void setUpPlay(Game& g) {
    startSequence(g);
    g.playTurn = g.boxOwner == 1 ? 2 : 1;
    g.cardsLeft[1] = 4;
    g.cardsLeft[2] = 4;
    for (int i = 1; i <= 4; ++i) {
        g.workCards[i] = g.yourHand[i];
        g.myPlayCards[i] = g.myHand[i];
    }
}

// Both players have gone: one for the player who played last, unless the count is 31, and
// a new sequence from 0 led by the other player.
void resetSequence(Game& g) {
    if (g.playCount != 31) {
        g.messageText = "ONE FOR OUT";
        g.pauseLength = 900;
        showMessage(g);
        if (g.playTurn == 2) {
            g.myScore += 1;
        } else {
            g.yourScore += 1;
        }
    }
    startSequence(g);
    clearRows(g, 9, 19, 25, 52);
}

void play(Game& g) {
    for (;;) {
        showPlayCount(g);
        if (g.playTurn == 1) {
            myTurn(g);
        } else {
            yourTurn(g);
        }
        if (g.cardsLeft[1] == 0 && g.cardsLeft[2] == 0) break;
        if (g.myGo == 1 && g.yourGo == 1) resetSequence(g);
    }
    // The end of the play: one for the last card, unless it made 31.
    refreshScoreLine(g);
    clearRows(g, 8, 19, 1, 12);
    if (g.playCount != 31) {
        if (g.lastPlayer == 1) {
            g.myScore += 1;
        } else {
            g.yourScore += 1;
        }
        g.messageText = "ONE FOR OUT ";
        g.pauseLength = 900;
        showMessage(g);
    }
    refreshScoreLine(g);
    g.drawSix = 0;
    clearRows(g, 8, 19, 1, 75);
}

void playHand(Game& g) {
    sortByRank(g, 6);
    g.cardsLeft[1] = 6;
    for (int i = 1; i <= 6; ++i) g.workCards[i] = g.yourHand[i];
    g.drawSix = 1;
    drawCardRow(g);
    g.drawSix = 0;
    discardAndCut(g);
    sortByRank(g, 4);
    setUpPlay(g);
    play(g);
    if (g.boxOwner == 2) {
        countMyCards(g);
        countYourCards(g);
    } else {
        countYourCards(g);
        countMyCards(g);
    }
    clearRows(g, 8, 19, 1, 75);
    g.messageText = "";
    showMessage(g);
    g.boxOwner = g.boxOwner == 1 ? 2 : 1;
    shuffle(g);
    deal(g);
}

void sortByRank(Game& g, int n) { sortSlotsByRank(g.yourHand, 1, n); }

void runGame(Game& g) {
    startUp(g);
    for (;;) playHand(g);
}

}  // namespace crib
