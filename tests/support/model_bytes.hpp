#pragma once
// The bytes of the screen model as the tests expect them, spelled from the model itself.

#include <string>
#include <string_view>

#include "host/screen_model.hpp"

namespace crib::test {

// The cursor to row, col.
inline std::string at(int row, int col) {
    std::string s(cursorLead);
    s += static_cast<char>(row + model::kRowBias);
    s += static_cast<char>(col + model::kColBias);
    return s;
}

inline std::string reversed(std::string_view text) {
    return std::string(reverseOn) + std::string(text) + std::string(reverseOff);
}

inline std::string emphasised(std::string_view text) {
    return std::string(emphasisOn) + std::string(text) + std::string(emphasisOff);
}

}  // namespace crib::test
