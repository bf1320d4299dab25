#pragma once
// The codes of the screen model: the control strings and the graphic codes that the game
// writes in its byte stream. The host translates them for the terminal.

#include <string_view>

namespace crib {

// The control strings. Each occupies no column on the screen.
inline constexpr std::string_view clearScreen =
    "\x1b"
    "E";
inline constexpr std::string_view cursorLead =
    "\x1b"
    "Y";
inline constexpr std::string_view reverseOn =
    "\x1b"
    "p";
inline constexpr std::string_view reverseOff =
    "\x1b"
    "q";
inline constexpr std::string_view emphasisOn =
    "\x1b"
    "(";
inline constexpr std::string_view emphasisOff =
    "\x1b"
    ")";
inline constexpr std::string_view terminalSetup =
    "\x1b"
    "x5";
inline constexpr std::string_view lineEnd = "\r\n";

// The graphic codes: every character above 127 that the game writes.
namespace glyph {
inline constexpr char hole = '\x80';              // 128, an empty peg hole
inline constexpr char myPeg = '\x81';             // 129, the computer's peg
inline constexpr char yourPeg = '\x82';           // 130, the user's peg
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
}  // namespace glyph

}  // namespace crib
