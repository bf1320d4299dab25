#pragma once
// The command line: what the player asked for, read without side effects so that it can be
// tested, and the texts of --help and of the usage line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/paced_host.hpp"
#include "record/settings.hpp"

namespace crib {

struct Options {
    enum class Action { Play, Help, Version, Stats, Review };
    Action action = Action::Play;
    bool newGame = false;               // --new: leave an unfinished game as abandoned
    std::optional<std::uint32_t> seed;  // --seed N: a game that can be played again
    // The terms of a new game; each is kept only where the command line gives it, so that a
    // resumed game keeps its own.
    std::optional<RuleSet> rules;           // --standard
    std::optional<int> winningScore;        // --short
    std::optional<bool> fairKeep;           // --fair
    std::optional<bool> hints;              // --hints
    std::optional<Pace> pace;               // --pace slow|normal|fast
    std::optional<std::string> reviewFile;  // --review FILE; without FILE the latest game

    // The settings of a new game: the defaults where the command line says nothing.
    GameSettings settings() const;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

// Reads the arguments after the program's name. Long options only; "--pace=fast" and
// "--pace fast" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// The names the journal keeps the options under, and back.
std::string paceName(Pace pace);
std::optional<Pace> paceNamed(std::string_view name);

extern const char* const kUsage;  // for standard error
extern const char* const kHelp;   // --help

}  // namespace crib
