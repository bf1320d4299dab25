/*
 * Checks the game record against itself and returns the first disagreement found as text, changing
 * nothing. The general check covers the pack, the count, the scores and the pegs; the check for
 * the play runs it first, then matches the dealt cards and the unplayed cards against the pack and
 * the hands.
 */
#include "game/state_check.hpp"

#include <array>

#include "game/game.hpp"

namespace crib {

namespace {

bool validCard(const CardToken& t) {
    // The range tests come first, so makeToken gets only a real rank and suit. Rebuilding the
    // token then rejects one that reads as a card but is not in the standard form.
    const int r = cardRank(t);
    const int s = suitIndex(t);
    return r >= 1 && r <= 13 && s >= 1 && s <= 4 && t == makeToken(r, s);
}

// The pegs of a player agree with the score the board last showed for that player.
std::string pegProblem(const Board& b, int player, int shown) {
    // Hole 60 still belongs to the first lap: 60 gives lap 0, hole 60, while 61 gives lap 1, hole
    // 1.
    const int lap = shown > 60 ? 1 : 0;
    const int front = shown - 60 * lap;
    const std::string who = player == 1 ? "my" : "your";
    // Past 120 the pegs are not compared with the score at all.
    if (shown > 120) return {};
    if (b.lapDone[player] != lap) return who + " peg is on the wrong lap";
    if (b.frontHole[player] != front) return who + " front peg does not match the score";
    if (b.backHole[player] < 0 || b.backHole[player] > 60) return who + " back peg is off the board";
    return {};
}

}  // namespace

std::string stateProblem(const Game& g) {
    // An empty first slot means no pack to check yet.
    if (!g.pack[1].empty()) {
        std::array<bool, 53> seen{};
        for (int i = 1; i <= 52; ++i) {
            const CardToken& t = g.pack[i];
            if (!validCard(t)) return "pack holds a card that is no card";
            // Gives each card its own number from 1 to 52, so slot 0 of seen stays unused.
            const int index = 13 * (suitIndex(t) - 1) + cardRank(t);
            if (seen[index]) return "pack holds a card twice";
            seen[index] = true;
        }
    }
    if (g.playCount < 0 || g.playCount > 31) return "the count is past 31";
    for (int p = 1; p <= 2; ++p)
        if (g.cardsLeft[p] < 0 || g.cardsLeft[p] > 6) return "cardsLeft out of range";
    if (g.sequenceLength < 0 || g.sequenceLength > 12) return "the sequence is too long";
    int sum = 0;
    for (int i = 1; i <= g.sequenceLength; ++i) sum += cardValue(g.playSequence.cards[i]);
    // With no cards in the sequence the count is not compared with a sum.
    if (g.sequenceLength > 0 && sum != g.playCount) return "the count is not the sequence's sum";
    // The score may run ahead of the one shown until the board is refreshed, but may not fall
    // behind it.
    if (g.myScore < g.board.shownMyScore || g.yourScore < g.board.shownYourScore)
        return "a score went down";
    if (auto p = pegProblem(g.board, 1, g.board.shownMyScore); !p.empty()) return p;
    if (auto p = pegProblem(g.board, 2, g.board.shownYourScore); !p.empty()) return p;
    return {};
}

std::string playProblem(const Game& g) {
    if (auto p = stateProblem(g); !p.empty()) return p;
    std::array<CardToken, 13> dealt{};
    for (int i = 1; i <= 4; ++i) {
        dealt[i - 1] = g.myHand[i];
        dealt[i + 3] = g.yourHand[i];
        dealt[i + 7] = g.box[i];
    }
    dealt[12] = g.turnUp;
    for (const CardToken& t : dealt) {
        // Requiring one match in the first 13 pack slots and one among the dealt cards rules out
        // both strangers and duplicates, so the two sets are the same.
        int inPack = 0;
        int inDealt = 0;
        for (int i = 1; i <= 13; ++i) inPack += g.pack[i] == t ? 1 : 0;
        for (const CardToken& u : dealt) inDealt += u == t ? 1 : 0;
        if (inPack != 1 || inDealt != 1) return "the hands, box and turn-up are not the cards dealt";
    }
    auto among = [](const CardToken& t, const CardSlots<6>& hand) {
        for (int i = 1; i <= 4; ++i)
            if (hand[i] == t) return true;
        return false;
    };
    for (int i = 1; i <= g.cardsLeft[1]; ++i)
        if (!among(g.myPlayCards[i], g.myHand)) return "my unplayed cards are not my hand's";
    // The user's unplayed cards are in workCards, where setUpPlay copies them, and not in
    // yourHand.
    for (int i = 1; i <= g.cardsLeft[2]; ++i)
        if (!among(g.workCards[i], g.yourHand)) return "your unplayed cards are not your hand's";
    if (g.cardsLeft[1] > 4 || g.cardsLeft[2] > 4) return "more than four cards in the play";
    return {};
}

}  // namespace crib
