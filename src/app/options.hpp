#pragma once
// The command line: what the player asked for, read without side effects so that it can be
// tested, and the texts of --help and of the usage line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crib {

struct Options {
    enum class Action { Play, Help, Version, Stats };
    Action action = Action::Play;
    bool newGame = false;               // --new: leave an unfinished game as abandoned
    std::optional<std::uint32_t> seed;  // --seed N: a game that can be played again
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

// Reads the arguments after the program's name. Long options only; "--seed=N" and
// "--seed N" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;  // one line, for standard error
extern const char* const kHelp;   // --help

}  // namespace crib
