/*
 * Fills the pack by random draws, with rank 0 marking places already emptied.
 */
#include "rules/shuffle.hpp"

namespace crib {

Pack shuffledPack(std::uint32_t seed) {
    std::array<Card, 52> laidOut{};
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r)
            laidOut[13 * (s - 1) + r - 1] = makeCard(r, Suit{static_cast<std::int8_t>(s)});
    RandomSource random(seed);
    Pack pack{};
    for (Card& card : pack) {
        int k;
        do {
            k = static_cast<int>(random.next() * 52);
        } while (laidOut[k].rank == 0);
        card = laidOut[k];
        // Without this the redraw test above would not see the place as taken, and a card could
        // come twice.
        laidOut[k] = Card{};
    }
    return pack;
}

}  // namespace crib
