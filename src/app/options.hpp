#pragma once
// The command line: what the player asked for, read without side effects so that it can be
// tested, and the texts of --help and of the usage line, all made from one table of the options;
// and the player's config file, which gives the defaults under it. The settings themselves are
// read and written through their own table (record/settings.hpp).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/settings.hpp"
#include "screen/lines_view.hpp"
#include "store/config.hpp"
#include "store/paths.hpp"

namespace crib {

struct Options {
    enum class Action { Play, Help, Version, Stats, Review, Games, Analyze };
    Action action = Action::Play;
    bool newGame = false;                   // --new: leave an unfinished game as abandoned
    std::optional<std::uint32_t> seed;      // --seed N: a game that can be played again
    std::optional<std::string> reviewFile;  // --review FILE; without FILE the latest game
    std::optional<std::string> resumeName;  // --resume NAME: that unfinished game (--games)
    // --lines[=long|short|symbols], or "display = lines..." in the config file: the game told
    // in lines, its cards in those words. The view is the session's alone, outside the table
    // of settings: neither the journal nor the results know which view played.
    std::optional<CardWords> lines;
    std::vector<std::string> words;  // --analyze POSITION: the words after it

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

// What an option of the command line is: an option of a game, an action that goes alone, or an
// option of an action (`with`), which goes only with that action.
enum class OptionKind { Game, Action, OfAction };
// What follows its name: nothing, a value (the next word, or after '='), a file that may
// be left out (the next word unless it is another option), a value that may be left out
// (only after '=': "--lines", "--lines=short"), or every word after it, which the action
// reads itself.
enum class Takes { Nothing, Value, OptionalFile, OptionalValue, Rest };

// One option of the command line. The parser, the usage line and --help are made from these.
struct CommandOption {
    std::string_view name;
    OptionKind kind = OptionKind::Game;
    Takes takes = Takes::Nothing;
    // How the usage line and --help name its value (the usage lists a setting's values).
    std::string_view valueName;
    // The setting it sets (record/settings.hpp): to `to`, or to the value given.
    std::string_view setting;
    std::string_view to;
    Options::Action action = Options::Action::Play;
    // For an option of an action: that action's name.
    std::string_view with;
    // What it does besides: "" or what is wrong with the value, after the option's name.
    std::string (*take)(Options&, std::string_view value) = nullptr;
    // What the parser says is missing when no value follows, after "needs" (a setting's
    // values when it is left empty).
    std::string_view needs;
    // --help's words for it, a line each, beside its name; an option without any is left out
    // of that list.
    std::string_view help;

    // The row, a step at a time.
    constexpr CommandOption sets(std::string_view name_, std::string_view to_ = {}) const {
        CommandOption o = *this;
        o.setting = name_;
        o.to = to_;
        return o;
    }
    constexpr CommandOption value(std::string_view name_, Takes takes_ = Takes::Value) const {
        CommandOption o = *this;
        o.takes = takes_;
        o.valueName = name_;
        return o;
    }
    constexpr CommandOption does(std::string (*take_)(Options&, std::string_view),
                                 std::string_view needs_ = {}) const {
        CommandOption o = *this;
        o.take = take_;
        o.needs = needs_;
        return o;
    }
    constexpr CommandOption helps(std::string_view help_) const {
        CommandOption o = *this;
        o.help = help_;
        return o;
    }
};

// The start of a row: an option of a game, an action that goes alone.
constexpr CommandOption gameOption(std::string_view name) {
    CommandOption o;
    o.name = name;
    return o;
}
constexpr CommandOption actionOption(std::string_view name, Options::Action what) {
    CommandOption o = gameOption(name);
    o.kind = OptionKind::Action;
    o.action = what;
    return o;
}
// An option that goes only with the action `with` ("--json" with "--analyze").
constexpr CommandOption optionOfAction(std::string_view name, std::string_view with) {
    CommandOption o = gameOption(name);
    o.kind = OptionKind::OfAction;
    o.with = with;
    return o;
}

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

// The options of the command line, in the order the usage line and --help give them (the table
// stands in options.cpp). A new option is a row there: the parser, the usage and --help take it
// from the table.
std::span<const CommandOption> commandLine();

// Reads the arguments after the program's name by the options of `table`. Long options only;
// "--pace=fast" and "--pace fast" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args,
                           std::span<const CommandOption> table = commandLine());

// A seed as the command line and the journal write it: a whole number from 0 to 4294967295.
std::optional<std::uint32_t> seedNamed(std::string_view text);
// How the lines name the cards, as --lines=... and the config's "display = lines-..." name it.
std::optional<CardWords> cardWordsNamed(std::string_view name);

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
// command line's options.
const std::string& usageText();
const std::string& helpText();
std::string usageOf(std::span<const CommandOption> table);
std::string helpOf(std::span<const CommandOption> table);

}  // namespace crib
