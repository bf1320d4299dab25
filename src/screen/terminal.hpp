#pragma once
// The screen the game writes to: rows from 0, columns from 1, 80 columns, rows 0 to 22 in
// use. Its control strings, the graphic codes, cursor addressing and the message frame.

#include <string>
#include <string_view>

namespace crib {

struct Game;

// The control strings. Each occupies no column on the screen.
inline constexpr std::string_view clearScreen = "\x1b" "E";
inline constexpr std::string_view cursorLead = "\x1b" "Y";
inline constexpr std::string_view reverseOn = "\x1b" "p";
inline constexpr std::string_view reverseOff = "\x1b" "q";
inline constexpr std::string_view emphasisOn = "\x1b" "(";
inline constexpr std::string_view emphasisOff = "\x1b" ")";
inline constexpr std::string_view terminalSetup = "\x1b" "x5";
inline constexpr std::string_view lineEnd = "\r\n";

// The graphic codes: every character above 127 that the game writes.
namespace glyph {
inline constexpr char hole = '\x80';       // 128, an empty peg hole
inline constexpr char myPeg = '\x81';      // 129, the computer's peg
inline constexpr char yourPeg = '\x82';    // 130, the user's peg
inline constexpr char frameBottomRight = '\x87';  // 135
inline constexpr char frameTopRight = '\x88';     // 136
inline constexpr char frameBottomLeft = '\x89';   // 137
inline constexpr char frameTopLeft = '\x8a';      // 138
inline constexpr char frameLine = '\x8b';         // 139
inline constexpr char frameSide = '\x8c';         // 140
inline constexpr char solid = '\x8d';             // 141, the stroke of the face drawings
inline constexpr char queenTailLeft = '\x8f';     // 143
inline constexpr char crownRight = '\x90';        // 144
inline constexpr char crownLeft = '\x91';         // 145, also the queen's tail, right piece
inline constexpr char crownTip = '\x92';          // 146
inline constexpr char vertical = '\xb3';          // 179
inline constexpr char topRight = '\xbf';          // 191
inline constexpr char bottomLeft = '\xc0';        // 192
inline constexpr char horizontal = '\xc4';        // 196
inline constexpr char bottomRight = '\xd9';       // 217
inline constexpr char topLeft = '\xda';           // 218
// The suit symbol of suit 1 to 4 (hearts, clubs, diamonds, spades): codes 131 to 134.
inline constexpr char suit(int s) { return static_cast<char>(130 + s); }
// The peg of player 1 or 2.
inline constexpr char peg(int player) { return static_cast<char>(128 + player); }
}  // namespace glyph

// Writes bytes to the screen stream.
void print(Game& g, std::string_view bytes);
// Writes cursorLead, then cursorRow + 32, then cursorCol + 31; no line end.
void moveCursor(Game& g);
// Places the cursor at row, col (setting cursorRow and cursorCol) and writes text and a line end.
void printAt(Game& g, int row, int col, std::string_view text);
// Writes count blanks from column col on each row from first to last, each with a line end.
void clearRows(Game& g, int first, int last, int col, int count);

void drawMessageFrame(Game& g);
// Builds the card pictures and writes terminalSetup with a line end.
void initDisplay(Game& g);

}  // namespace crib
