/*
 * Finds rows by scanning kSettings from its start, and joins a row's texts for messages.
 */
#include "record/settings.hpp"

#include <stdexcept>

namespace crib {

std::string Setting::valuesText(std::string_view separator) const {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (!separator.empty()) {
                text += separator;
            } else {
                // With three values, i = 1 adds ", " and i = 2 adds " or "; with two, the only
                // join is " or ".
                text += i + 1 < count ? ", " : " or ";
            }
        }
        text += values[i];
    }
    return text;
}

const Setting* findSetting(std::string_view name) {
    for (const Setting& row : kSettings)
        if (row.name == name) return &row;
    return nullptr;
}

const Setting& setting(std::string_view name) {
    if (const Setting* row = findSetting(name)) return *row;
    throw std::logic_error("no setting named " + std::string(name));
}

// The row must be an element of kSettings itself, as the subtraction means nothing for a copy.
std::size_t indexOf(const Setting& row) { return static_cast<std::size_t>(&row - kSettings); }

}  // namespace crib
