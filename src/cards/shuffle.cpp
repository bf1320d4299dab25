/*
 * Lays the deck out in order and draws it at random into the pack. Restarting the random source
 * from the clock's seconds makes equal seconds give the same pack.
 */
#include "cards/shuffle.hpp"

#include "game/game.hpp"
#include "game/message.hpp"

namespace crib {

int seedFromTime(std::string_view timeOfDay) {
    int seconds = 0;
    const auto tail = timeOfDay.size() >= 2 ? timeOfDay.substr(timeOfDay.size() - 2) : timeOfDay;
    for (char c : tail)
        if (c >= '0' && c <= '9') seconds = seconds * 10 + (c - '0');
    return seconds * 100;
}

void shuffle(Game& g) {
    g.messageText = "SHUFFLING";
    showMessage(g);
    for (int r = 1; r <= 13; ++r)
        for (int s = 1; s <= 4; ++s) g.workCards[13 * (s - 1) + r] = makeToken(r, s);
    g.random.restart(static_cast<std::uint32_t>(seedFromTime(g.host.timeOfDay())));
    for (int i = 1; i <= 52; ++i) {
        int k;
        // An emptied slot is drawn again, so no card comes twice; only i - 1 slots are empty, so a
        // card is left to find.
        do {
            k = static_cast<int>(g.random.next() * 52) + 1;
        } while (g.workCards[k].empty());
        g.pack[i] = g.workCards[k];
        g.workCards[k] = CardToken{};
    }
}

}  // namespace crib
