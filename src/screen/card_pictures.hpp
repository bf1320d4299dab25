#pragma once
// The card pictures: 9 lines of 11 columns for each of the 52 cards, built once so that
// drawing a card is only writing its nine prepared lines.

#include <array>
#include <string>

namespace crib {

// emphasisOn, the suit's screen letter, emphasisOff: one column.
std::string suitMark(int suit);

class CardPictures {
  public:
    CardPictures();
    // Line 1 to 9 of the picture of a card of suit 1 to 4 and rank 1 to 13.
    const std::string& line(int line, int suit, int rank) const { return lines_[line][suit][rank]; }

  private:
    std::array<std::array<std::array<std::string, 14>, 5>, 10> lines_;
};

}  // namespace crib
