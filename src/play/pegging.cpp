/*
 * Scores a card against the current sequence and then enters it in the game. pegPoints works on
 * plain ranks and changes nothing; pegCard gathers those ranks, announces and adds the points, and
 * only then updates the sequence, count and turn, because the scoring needs the state from before
 * the card.
 */
#include "play/pegging.hpp"

#include <array>

#include "game/game.hpp"
#include "game/message.hpp"
#include "screen/board.hpp"

namespace crib {

PegPoints pegPoints(std::span<const int> before, int rank, int playCount) {
    PegPoints points;
    const int n = static_cast<int>(before.size());
    if (n == 0) return points;  // a card that opens a sequence scores nothing
    const int count = playCount + rankValue(rank);
    points.fifteen = count == 15;
    points.thirtyOne = count == 31;

    // A run: the latest cards in the order played, each one rank above (or below) the last.
    auto at = [&](int k) { return k == n ? rank : before[k]; };  // c(0) .. c(n), c(n) the card
    if (n >= 2) {
        const int step = at(n) - at(n - 1);
        if ((step == 1 || step == -1) && at(n - 1) - at(n - 2) == step) {
            // Walks back while the step stays the same. For 3, 4, 5 and then 6, the first three
            // ranks from the end give 3, the 3 extends it to 4, and the walk stops at the start of
            // the sequence.
            int length = 3;
            while (n - length >= 0 && at(n - length + 1) - at(n - length) == step) ++length;
            points.run = length;
        }
    }

    // The longest match is tested first, since four equal ranks would also pass the shorter tests.
    if (n >= 3 && before[n - 1] == rank && before[n - 2] == rank && before[n - 3] == rank) {
        points.pairs = 12;
    } else if (n >= 2 && before[n - 1] == rank && before[n - 2] == rank) {
        points.pairs = 6;
    } else if (before[n - 1] == rank) {
        points.pairs = 2;
    }
    return points;
}

bool canPlay(const Game& g, int player) {
    // With no cards left the loop does not run and the answer is false.
    for (int i = 1; i <= g.cardsLeft[player]; ++i) {
        const CardToken& card = player == 1 ? g.myPlayCards[i] : g.workCards[i];
        if (g.playCount + cardValue(card) <= 31) return true;
    }
    return false;
}

void pegCard(Game& g, const CardToken& card, int value) {
    std::array<int, 12> ranks{};
    // The sequence is stored from index 1, the span from 0.
    for (int i = 1; i <= g.sequenceLength; ++i) ranks[i - 1] = cardRank(g.playSequence.cards[i]);
    const PegPoints points =
        pegPoints(std::span<const int>(ranks.data(), g.sequenceLength), cardRank(card),
                  g.playCount);

    if (points.fifteen) {
        g.messageText = "FIFTEEN FOR TWO ";
        g.pauseLength = 900;
        showMessage(g);
    }
    if (points.thirtyOne) {
        g.messageText = "THIRTY-ONE FOR TWO";
        g.pauseLength = 900;
        showMessage(g);
        g.myGo = 1;
        g.yourGo = 1;
    }
    if (points.pairs != 0) {
        g.messageText = points.pairs == 12  ? "PAIRS FOR A DOZEN"
                        : points.pairs == 6 ? "PAIRS FOR SIX "
                                            : "PAIR FOR TWO";
        showMessage(g);
    }
    if (g.playTurn == 1) {
        g.myScore += points.total();
    } else {
        g.yourScore += points.total();
    }
    refreshScoreLine(g);

    g.lastPlayer = g.playTurn;
    // Lowering the count is all that removes the card, so the caller must already have put it in
    // the last unplayed slot, as myTurn does with its swap. This also has to come before playTurn
    // changes.
    --g.cardsLeft[g.playTurn];
    ++g.sequenceLength;
    g.playSequence.cards[g.sequenceLength] = card;
    g.playCount += value;
    // The next card then opens a new sequence and scores nothing; playCount itself stays at 31
    // here.
    if (g.playCount == 31) g.sequenceLength = 0;
    g.playTurn = g.playTurn == 1 ? 2 : 1;
    showPlayCount(g);
}

}  // namespace crib
