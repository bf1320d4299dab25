#pragma once
// The card pictures: 9 lines of 11 columns for each of the 52 cards, each card's built the
// first time it is drawn, so that drawing it again is only writing its nine prepared lines
// (and the first screen builds only the cards it shows).

#include <array>
#include <memory>
#include <string>

namespace crib {

// emphasisOn, the suit's screen letter, emphasisOff: one column.
std::string suitMark(int suit);

class CardPictures {
  public:
    // Line 1 to 9 of the picture of a card of suit 1 to 4 and rank 1 to 13.
    const std::string& line(int line, int suit, int rank) const;

  private:
    using Picture = std::array<std::string, 9>;
    // Each card's, built the first time it is drawn.
    mutable std::array<std::unique_ptr<const Picture>, 52> pictures_;
};

}  // namespace crib
