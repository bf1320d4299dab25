#include "play/my_turn.hpp"

#include <array>
#include <utility>

#include "cards/card.hpp"
#include "game/game.hpp"
#include "game/message.hpp"
#include "play/pegging.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

int chooseMyCard(std::span<const int> ranks, int playCount, int lastRank) {
    const int n = static_cast<int>(ranks.size());
    auto rankAt = [&](int pos) { return ranks[pos - 1]; };
    auto countWith = [&](int pos) { return playCount + rankValue(rankAt(pos)); };
    if (n == 0) return 0;
    // The first card of the hand: the first of positions 1 to 3 that is not a 5.
    if (n == 4) {
        for (int pos = 1; pos <= 3; ++pos)
            if (rankAt(pos) != 5) return pos;
        return 4;
    }
    bool fits = false;
    for (int pos = 1; pos <= n; ++pos) fits = fits || countWith(pos) <= 31;
    if (!fits) return 0;
    // A pair with the last card of the sequence.
    if (lastRank != 0) {
        for (int pos = 1; pos <= n; ++pos) {
            if (rankAt(pos) == lastRank) {
                if (countWith(pos) <= 31) return pos;
                break;
            }
        }
    }
    // Fifteen or thirty-one: the last such card.
    for (int pos = n; pos >= 1; --pos)
        if (countWith(pos) == 15 || countWith(pos) == 31) return pos;
    // The last card, unless it is a 5 that makes 21.
    for (int pos = n; pos >= 1; --pos) {
        if (rankAt(pos) == 5 && countWith(pos) == 21) continue;
        if (countWith(pos) <= 31) return pos;
        break;
    }
    // The first card that fits.
    for (int pos = 1; pos <= n; ++pos)
        if (countWith(pos) <= 31) return pos;
    return 0;
}

void myTurn(Game& g) {
    auto goes = [&](const char* message) {
        g.messageText = message;
        g.pauseLength = 500;
        showMessage(g);
        g.myGo = 1;
        g.playTurn = 2;
    };
    const int left = g.cardsLeft[1];
    if (left == 0) return goes("NO CARDS LEFT !!");
    std::array<int, 4> ranks{};
    for (int i = 1; i <= left; ++i) ranks[i - 1] = cardRank(g.myPlayCards[i]);
    const int lastRank =
        g.sequenceLength >= 1 ? cardRank(g.playSequence.cards[g.sequenceLength]) : 0;
    const int chosen = chooseMyCard(std::span<const int>(ranks.data(), left), g.playCount, lastRank);
    if (chosen == 0) return goes("UNABLE TO GO !!");

    if (chosen != left) std::swap(g.myPlayCards[chosen], g.myPlayCards[left]);
    const CardToken card = g.myPlayCards[left];
    g.myPlayColumn += 4;
    drawPicture(g, suitIndex(card), cardRank(card), g.myPlayColumn);
    pegCard(g, card, cardValue(card));
}

}  // namespace crib
