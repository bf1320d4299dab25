#pragma once
// The command line: what the player asked for, read without side effects so that it can be
// tested, and the texts of --help and of the usage line, all made from one table of the options;
// and the player's config file, which gives the defaults under it. The settings themselves are
// read and written through their own table (record/settings.hpp).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/settings.hpp"
#include "store/config.hpp"
#include "store/paths.hpp"

namespace crib {

struct Options {
    enum class Action { Play, Help, Version, Stats, Review, Games };
    Action action = Action::Play;
    bool newGame = false;                   // --new: leave an unfinished game as abandoned
    std::optional<std::uint32_t> seed;      // --seed N: a game that can be played again
    std::optional<std::string> reviewFile;  // --review FILE; without FILE the latest game
    std::optional<std::string> resumeName;  // --resume NAME: that unfinished game (--games)

    // The settings asked for: each of `given` stands in `asked`. The command line gives terms
    // of a new game (an unfinished game on other terms is set aside) and the session's hints
    // and pace; the config file gives the session's too, where the command line does not.
    GameSettings asked;
    SettingSet given;
    bool gives(const Setting& row) const { return given[indexOf(row)]; }
    void ask(const Setting& row, const GameSettings& value) {
        row.copy(asked, value);
        given.set(indexOf(row));
    }

    // The terms of a new game where nothing asks otherwise: the game's own, or the config
    // file's (which never set an unfinished game aside: it resumes on its own terms).
    GameSettings defaults;

    // The settings of a new game: the defaults where nothing was asked. At the strong level
    // the keep is the fair one: that computer never looks at the turn-up.
    GameSettings settings() const;
    // `base` with the settings of `scope` that were asked for in place of its own.
    GameSettings over(GameSettings base, SettingScope scope) const;
    // True when a term asked for is not the one of `terms`: a game on those terms is another.
    bool asksOtherTerms(const GameSettings& terms) const;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

// Reads the arguments after the program's name. Long options only; "--pace=fast" and
// "--pace fast" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// A seed as the command line and the journal write it: a whole number from 0 to 4294967295.
std::optional<std::uint32_t> seedNamed(std::string_view text);

// Folds the settings of a config file into `options`, under what the command line gave: the
// rules, the length, the keep and the level become the defaults of a new game; hints and the
// pace, the player's choice for this session, count for a resumed game too. Returns a line for
// standard error for each line that was left out (and the defaults kept for its key), e.g.
// "crib: /home/u/.config/crib/config:3: unknown key \"colour\"".
std::vector<std::string> applyConfig(Options& options, const store::ConfigReading& reading,
                                     const std::filesystem::path& file);

// The same for the player's own config file, where the environment puts it.
std::vector<std::string> applyConfigFile(Options& options, const store::Environment& env);

// The usage line, for standard error, and the text of --help, both made from the table of the
// command line's options (options.cpp).
const std::string& usageText();
const std::string& helpText();

}  // namespace crib
