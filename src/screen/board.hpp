#pragma once
// Row 0 with the headings and the score figures, and the cribbage board below it: two rows
// of 30 holes for each player, a front and a back peg each, two laps of 60 holes to 121.

#include <array>
#include <string_view>

namespace crib {

struct Game;

struct Board {
    std::array<int, 61> holeColumn{};  // holeColumn[1..60], counted from column 0
    std::array<int, 3> frontHole{};    // per player, 0 = not on the board yet
    std::array<int, 3> backHole{};     // per player, 0 = no back peg
    std::array<int, 3> lapDone{};      // per player, 1 once the front peg has passed hole 60
    int shownMyScore = 0;
    int shownYourScore = 0;
};

inline constexpr std::string_view headingText =
    "MY SCORE      YOUR SCORE      BOX         CARDS IN MY HAND                ";
inline constexpr int kPegStepWait = 200;
inline constexpr int kToneWait = 60;
inline constexpr int kTonePort = 80;

void drawHeadings(Game& g);
void setUpBoard(Game& g);
// Rewrites the score figures and moves the pegs of a player who has scored. Throws
// GameOver once a player has gone out.
void refreshScoreLine(Game& g);
void movePegs(Game& g);
void pegSound(Game& g, int player);

// The screen row and column of hole 1 to 60 of a player.
int holeRow(int player, int hole);
int holeCol(const Board& board, int hole);

}  // namespace crib
