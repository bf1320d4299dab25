#pragma once
// A card as the game keeps it: a short text, a blank, the rank 1 to 13 in decimal and one
// suit letter "A" to "D". A slot of a card store may also hold the empty text (a card gone
// to the pack while shuffling) or "*" (a card taken out for the box).

#include <array>
#include <cstdint>
#include <string_view>

namespace crib {

class CardToken {
public:
    CardToken() = default;
    constexpr CardToken(std::string_view text) {  // NOLINT: a token is its text
        for (std::size_t i = 0; i < text.size() && i < chars_.size(); ++i) chars_[i] = text[i];
        size_ = static_cast<std::uint8_t>(text.size() < chars_.size() ? text.size() : chars_.size());
    }
    constexpr std::string_view text() const { return {chars_.data(), size_}; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr bool operator==(const CardToken& other) const { return text() == other.text(); }

private:
    std::array<char, 4> chars_{};
    std::uint8_t size_ = 0;
};

inline constexpr CardToken kTakenOut{"*"};

// The token of rank 1 to 13 and suit 1 to 4 (suit letter "A" to "D").
CardToken makeToken(int rank, int suit);
// The rank at the start of the token, 1 to 13.
int cardRank(const CardToken& card);
// The suit 1 to 4: the code of the last character minus 64.
int suitIndex(const CardToken& card);
// What a card counts for fifteens and in the play: its rank, with jack, queen, king as 10.
constexpr int rankValue(int rank) { return rank > 10 ? 10 : rank; }
inline int cardValue(const CardToken& card) { return rankValue(cardRank(card)); }

// Sorts slots first to last by rank, ascending, in repeated full passes that exchange a card
// with the next one when its rank is strictly greater: cards of equal rank keep their order.
void sortCardsByRank(CardToken* cards, int n);
template <std::size_t N>
void sortSlotsByRank(std::array<CardToken, N>& slots, int first, int last) {
    sortCardsByRank(slots.data() + first, last - first + 1);
}

// A card as two numbers, for the rules that only count.
struct Card {
    std::int8_t rank = 0;  // 1 to 13
    std::int8_t suit = 0;  // 1 to 4
    bool operator==(const Card&) const = default;
};
inline Card toCard(const CardToken& t) {
    return {static_cast<std::int8_t>(cardRank(t)), static_cast<std::int8_t>(suitIndex(t))};
}

}  // namespace crib
