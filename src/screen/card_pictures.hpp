#pragma once
// The card pictures: 9 lines of 11 columns for each of the 52 cards, built once at start so
// that drawing a card is only writing its nine prepared lines.

#include <array>
#include <string>

namespace crib {

struct Game;

struct CardPictures {
    // lines[line][suit][rank], line 1 to 9, suit 1 to 4, rank 1 to 13.
    std::array<std::array<std::array<std::string, 14>, 5>, 10> lines;
};

inline constexpr std::array<char, 5> suitLetter = {' ', 'H', 'C', 'D', 'S'};
// emphasisOn, the suit's screen letter, emphasisOff: one column.
std::string suitMark(int suit);
// "A", "2" ... "10", "J", "Q", "K".
std::string rankText(int rank);

void buildCardPictures(CardPictures& pictures);
const std::string& cardPicture(const Game& g, int line, int suit, int rank);

// Draws workCards(1 to 5 + drawSix) at columns 1, 13, 25, ... after "DRAWING TO SCREEN".
void drawCardRow(Game& g);
// Draws the nine lines of a card with its left edge at col, each line followed by tail and a
// line end.
void drawPicture(Game& g, int suit, int rank, int col, std::string_view tail = {});

}  // namespace crib
