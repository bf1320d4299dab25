#pragma once
// The player's config file, `config` in the config folder (see paths.hpp): plain text, one
// setting a line, a name and a value with '=' between them:
//
//   # the standard rules, and hints in every game
//   rules = standard
//   hints = on      # a comment may follow a setting
//
// Spaces around the name and the value do not count; blank lines and everything from a '#'
// to the end of its line are left out. This reads the lines; what the names and the values
// mean is the command line's business (app/options.hpp).
//
// Only a regular file is read, never through a symbolic link, and only up to kConfigMaxBytes;
// a longer file is not read at all, and a line longer than kConfigMaxLine is left out. A file
// that is not there is no problem: the game has its defaults. Nothing here throws.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace crib::store {

inline constexpr std::size_t kConfigMaxBytes = 64 * 1024;
inline constexpr std::size_t kConfigMaxLine = 1000;

// A line of the form name = value.
struct ConfigSetting {
    std::size_t line = 0;  // from 1
    std::string name;
    std::string value;
    bool operator==(const ConfigSetting&) const = default;
};

// Something in the file that could not be read: a line, or the whole file (line 0).
struct ConfigProblem {
    std::size_t line = 0;
    std::string what;  // e.g. "not a setting of the form name = value: \"hints\""
    bool operator==(const ConfigProblem&) const = default;
};

struct ConfigReading {
    std::vector<ConfigSetting> settings;  // in the order of the file
    std::vector<ConfigProblem> problems;
};

// The lines of a config text.
ConfigReading parseConfig(std::string_view text);

// The file: nothing at all when it does not exist; one problem at line 0 when it cannot be
// read (a link, not a regular file, too large, or an error of the system).
ConfigReading readConfig(const std::filesystem::path& file);

// The path of the config file in a config folder.
std::filesystem::path configFile(const std::filesystem::path& configFolder);

// Text from a file, fit to be shown in a one-line message: in double quotes, characters that
// are not printable ASCII as '?', cut at 40 characters with "..." after.
std::string inQuotes(std::string_view text);

}  // namespace crib::store
