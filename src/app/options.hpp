#pragma once
// The command line: what the player asked for, read without side effects so that it can be
// tested, and the texts of --help and of the usage line; and the player's config file, which
// gives the defaults under it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/paced_host.hpp"
#include "record/settings.hpp"
#include "screen/lines_view.hpp"
#include "store/config.hpp"
#include "store/paths.hpp"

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
    std::optional<Level> level;             // --level normal|strong
    std::optional<bool> hints;              // --hints
    std::optional<Pace> pace;               // --pace slow|normal|fast
    std::optional<std::string> reviewFile;  // --review FILE; without FILE the latest game
    // --lines[=long|short|symbols], or "display = lines..." in the config file: the game
    // told in lines, its cards in those words; a setting of the session, not a term.
    std::optional<CardWords> lines;

    // The terms of a new game where the command line says nothing: the game's own, or the
    // config file's (which never set an unfinished game aside: it resumes on its own terms).
    GameSettings defaults;

    // The settings of a new game: the defaults where the command line says nothing. At the
    // strong level the keep is the fair one: that computer never looks at the turn-up.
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
std::string levelName(Level level);
std::optional<CardWords> cardWordsNamed(std::string_view name);
std::optional<Level> levelNamed(std::string_view name);

// Folds the settings of a config file into `options`, under what the command line gave: the
// rules, the length, the keep and the level become the defaults of a new game; hints and the
// pace, the player's choice for this session, count for a resumed game too. Returns a line for
// standard error for each line that was left out (and the defaults kept for its key), e.g.
// "crib: /home/u/.config/crib/config:3: unknown key \"colour\"".
std::vector<std::string> applyConfig(Options& options, const store::ConfigReading& reading,
                                     const std::filesystem::path& file);

// The same for the player's own config file, where the environment puts it.
std::vector<std::string> applyConfigFile(Options& options, const store::Environment& env);

extern const char* const kUsage;  // for standard error
extern const char* const kHelp;   // --help

}  // namespace crib
