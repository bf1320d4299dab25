#pragma once
// A row of cards of a fixed greatest length: a hand, the box, the cards of a sequence.

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <utility>

#include "rules/card.hpp"

namespace crib {

template <std::size_t N>
class CardRow {
  public:
    CardRow() = default;
    template <std::size_t M>
    explicit CardRow(const std::array<Card, M>& cards) {
        static_assert(M <= N);
        for (Card c : cards) push_back(c);
    }

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Positions count from 0.
    Card& operator[](int i) { return cards_[static_cast<std::size_t>(i)]; }
    Card operator[](int i) const { return cards_[static_cast<std::size_t>(i)]; }
    Card back() const { return cards_[static_cast<std::size_t>(size_ - 1)]; }
    void push_back(Card c) {
        assert(size_ < static_cast<int>(N));
        cards_[static_cast<std::size_t>(size_++)] = c;
    }
    // Takes the card at position i out; the cards after it close the gap.
    void erase(int i) {
        for (int k = i; k + 1 < size_; ++k) cards_[k] = cards_[k + 1];
        --size_;
    }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }
    std::span<Card> cards() { return {cards_.data(), static_cast<std::size_t>(size_)}; }
    std::span<const Card> cards() const { return {cards_.data(), static_cast<std::size_t>(size_)}; }
    const Card* begin() const { return cards_.data(); }
    const Card* end() const { return cards_.data() + size_; }
    // The first M cards: four for a count, six for a keep.
    template <std::size_t M>
    std::array<Card, M> first() const {
        static_assert(M <= N);
        std::array<Card, M> out{};
        for (std::size_t i = 0; i < M; ++i) out[i] = cards_[i];
        return out;
    }
    std::array<Card, 4> firstFour() const { return first<4>(); }
    // The position of a card counted from 1, 0 when the row does not hold it.
    int positionOf(Card c) const {
        for (int i = 0; i < size_; ++i)
            if (cards_[static_cast<std::size_t>(i)] == c) return i + 1;
        return 0;
    }

  private:
    std::array<Card, N> cards_{};
    int size_ = 0;
};

}  // namespace crib
