#pragma once
// How the game writes whole numbers: the digits with a leading blank for 0 and above, a
// minus sign otherwise, and no trailing blank. A number written as an item of a write is
// followed by one blank; the score figures stand right-aligned in fields of fixed width.

#include <string>

namespace crib {

std::string numberText(int value);
// The number as an item of a write: its number text and one blank.
std::string numberItem(int value);
// Blanks to fill width minus the length of the number text, then the number as an item.
std::string rightAligned(int value, int width);

}  // namespace crib
