#pragma once
// The screen model: the byte stream the game's screen writes and the host reads. This header is
// the whole of it, written down once: the screen composes its stream from these codes, and the
// host's decoder (the virtual terminal), its painter's glyph tables and its red suits are built
// from them. Rows count from 0, columns from 1; the layout keeps to rows 0 to 22 and columns 1
// to 78 of a screen of 24 rows of 80 columns.

#include <string_view>

namespace crib {

namespace model {

inline constexpr int kRows = 24;
inline constexpr int kCols = 80;
inline constexpr int kLastLayoutRow = 22;
inline constexpr int kLastLayoutCol = 78;

// Every control string starts with the escape byte and one letter.
inline constexpr char kEscape = '\x1b';
inline constexpr char kClearLetter = 'E';         // the screen cleared, the cursor home
inline constexpr char kCursorLetter = 'Y';        // then a row byte and a column byte
inline constexpr char kReverseOnLetter = 'p';     // reverse video on
inline constexpr char kReverseOffLetter = 'q';    // and off
inline constexpr char kEmphasisOnLetter = '(';    // emphasis (bold) on
inline constexpr char kEmphasisOffLetter = ')';   // and off
inline constexpr char kSetupLetter = 'x';         // then one argument byte
inline constexpr char kHideCursorArgument = '5';  // the set-up that hides the cursor
// The cursor's row and column bytes: the row plus 32, the column plus 31.
inline constexpr int kRowBias = 32;
inline constexpr int kColBias = 31;

// The byte pairs of the control strings, spelled out for the string views below.
inline constexpr char kClearBytes[] = {kEscape, kClearLetter};
inline constexpr char kCursorBytes[] = {kEscape, kCursorLetter};
inline constexpr char kReverseOnBytes[] = {kEscape, kReverseOnLetter};
inline constexpr char kReverseOffBytes[] = {kEscape, kReverseOffLetter};
inline constexpr char kEmphasisOnBytes[] = {kEscape, kEmphasisOnLetter};
inline constexpr char kEmphasisOffBytes[] = {kEscape, kEmphasisOffLetter};
inline constexpr char kSetupBytes[] = {kEscape, kSetupLetter, kHideCursorArgument};

}  // namespace model

// The control strings. Each occupies no column on the screen.
inline constexpr std::string_view clearScreen{model::kClearBytes, 2};
inline constexpr std::string_view cursorLead{model::kCursorBytes, 2};
inline constexpr std::string_view reverseOn{model::kReverseOnBytes, 2};
inline constexpr std::string_view reverseOff{model::kReverseOffBytes, 2};
inline constexpr std::string_view emphasisOn{model::kEmphasisOnBytes, 2};
inline constexpr std::string_view emphasisOff{model::kEmphasisOffBytes, 2};
inline constexpr std::string_view terminalSetup{model::kSetupBytes, 3};
inline constexpr std::string_view lineEnd = "\r\n";

// The graphic codes: every character above 127 that the game writes.
namespace glyph {
inline constexpr char hole = '\x80';              // 128, an empty peg hole
inline constexpr char myPeg = '\x81';             // 129, the computer's peg
inline constexpr char yourPeg = '\x82';           // 130, the user's peg
inline constexpr char hearts = '\x83';            // 131, the suit symbols
inline constexpr char clubs = '\x84';             // 132
inline constexpr char diamonds = '\x85';          // 133
inline constexpr char spades = '\x86';            // 134
inline constexpr char frameBottomRight = '\x87';  // 135, the message frame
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
inline constexpr char vertical = '\xb3';          // 179, the single lines of cards and board
inline constexpr char topRight = '\xbf';          // 191
inline constexpr char bottomLeft = '\xc0';        // 192
inline constexpr char horizontal = '\xc4';        // 196
inline constexpr char bottomRight = '\xd9';       // 217
inline constexpr char topLeft = '\xda';           // 218

// The suit symbol of suit 1 to 4 (hearts, clubs, diamonds, spades).
inline constexpr char suit(int s) {
    return static_cast<char>(static_cast<unsigned char>(hearts) + s - 1);
}

// Every graphic code, so that whoever reads the stream can show each one.
inline constexpr char kAll[] = {hole,          myPeg,           yourPeg,       hearts,
                                clubs,         diamonds,        spades,        frameBottomRight,
                                frameTopRight, frameBottomLeft, frameTopLeft,  frameLine,
                                frameSide,     solid,           queenTailLeft, crownRight,
                                crownLeft,     crownTip,        vertical,      topRight,
                                bottomLeft,    horizontal,      bottomRight,   topLeft};

// The codes a colour terminal shows in red: hearts and diamonds.
inline constexpr bool isRed(unsigned char code) {
    return code == static_cast<unsigned char>(hearts) ||
           code == static_cast<unsigned char>(diamonds);
}
}  // namespace glyph

}  // namespace crib
