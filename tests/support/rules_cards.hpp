#pragma once
// Cards written for the rules tests: the rank (A, 2 to 10, J, Q, K) then the suit letter
// (H, C, D, S), as "5H", "10D", "JS".

#include <array>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/card.hpp"
#include "rules/hand_count.hpp"

namespace crib {

// A count as GoogleTest prints it in a failure.
inline void PrintTo(const HandCount& c, std::ostream* os) {
    *os << "fifteens " << c.fifteenPoints << ", pairs " << c.pairPoints << ", runs " << c.runPoints
        << ", flush " << c.flushPoints << ", knobs " << c.knobPoints;
}

}  // namespace crib

namespace crib::test {

inline Card card(std::string_view text) {
    if (text.size() < 2) throw std::invalid_argument("card text too short");
    const std::string_view rank = text.substr(0, text.size() - 1);
    int r = 0;
    if (rank == "A") {
        r = 1;
    } else if (rank == "J") {
        r = 11;
    } else if (rank == "Q") {
        r = 12;
    } else if (rank == "K") {
        r = 13;
    } else {
        for (char c : rank) r = r * 10 + (c - '0');
    }
    if (r < 1 || r > 13) throw std::invalid_argument("bad rank");
    switch (text.back()) {
        case 'H':
            return makeCard(r, Suit::Hearts);
        case 'C':
            return makeCard(r, Suit::Clubs);
        case 'D':
            return makeCard(r, Suit::Diamonds);
        case 'S':
            return makeCard(r, Suit::Spades);
    }
    throw std::invalid_argument("bad suit");
}

// The name in the corner of a card's picture, written here on its own so that a fault in the
// game's names cannot hide itself: "AH", "10S".
inline std::string textOf(Card c) {
    static constexpr const char* kRanks[] = {"?", "A", "2", "3",  "4", "5", "6",
                                             "7", "8", "9", "10", "J", "Q", "K"};
    return std::string(kRanks[c.rank]) + "?HCDS"[c.suit];
}

template <std::size_t N>
std::array<Card, N> cards(const std::array<std::string_view, N>& texts) {
    std::array<Card, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = card(texts[i]);
    return out;
}

// The 52 cards, suit by suit, ace to king.
inline std::array<Card, 52> fullPack() {
    std::array<Card, 52> pack;
    for (int i = 0; i < 52; ++i)
        pack[static_cast<std::size_t>(i)] =
            makeCard(i % 13 + 1, Suit{static_cast<std::int8_t>(i / 13 + 1)});
    return pack;
}

// Every four-card hand with every turn-up: 52 x C(51, 4) = 12,994,800 deals of the full pack,
// handed to `each` as five cards, the turn-up last, until `each` returns false.
template <class Each>
void forEveryDeal(Each&& each) {
    const std::array<Card, 52> pack = fullPack();
    for (std::size_t a = 0; a < 52; ++a)
        for (std::size_t b = a + 1; b < 52; ++b)
            for (std::size_t c = b + 1; c < 52; ++c)
                for (std::size_t d = c + 1; d < 52; ++d)
                    for (std::size_t t = 0; t < 52; ++t) {
                        if (t == a || t == b || t == c || t == d) continue;
                        if (!each(std::array<Card, 5>{pack[a], pack[b], pack[c], pack[d], pack[t]}))
                            return;
                    }
}

}  // namespace crib::test
