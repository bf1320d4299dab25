/*
 * Formats whole numbers, the other two functions building on numberText so that the sign is
 * treated alike.
 */
#include "screen/number_text.hpp"

namespace crib {

std::string numberText(int value) {
    std::string text = std::to_string(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

std::string numberItem(int value) { return numberText(value) + " "; }

std::string rightAligned(int value, int width) {
    const std::string text = numberText(value);
    // For 7 in width 4 the fill is 2; a longer number gets none and is written whole.
    const int fill = width - static_cast<int>(text.size());
    return std::string(fill > 0 ? fill : 0, ' ') + text + " ";
}

}  // namespace crib
