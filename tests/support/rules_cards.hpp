#pragma once
// Cards written for the rules tests: the rank (A, 2 to 10, J, Q, K) then the suit letter
// (H, C, D, S), as "5H", "10D", "JS".

#include <array>
#include <cstddef>
#include <ostream>
#include <stdexcept>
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

}  // namespace crib::test
