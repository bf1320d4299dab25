#pragma once
// What a start does, decided from what was found in the state folder and what the player
// asked for, with nothing read or written: which game is played (the unfinished one played
// last, one named, or a new one), which journals are put aside or closed on the way, on what
// terms, and when the start is refused instead. The saved game reads the folder, asks this,
// and then does what it says.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "record/settings.hpp"

namespace crib {

// An unfinished journal, as a start finds it.
struct FoundGame {
    enum class State {
        InPlay,   // another crib holds it: a game being played in another terminal
        Damaged,  // it cannot be played back
        Waiting,  // a game to resume
        Over,     // played to its end, its result not yet kept
    };
    std::string name;  // the journal's file name
    State state = State::Waiting;
    std::string damage;  // Damaged: what is wrong with it
    GameSettings terms;  // Waiting and Over: the game's terms, as its journal's header has them
    GameSettings last;   // Waiting: those, with the session's settings it last recorded
};

struct StartFound {
    enum class Folder {
        Missing,   // no state folder yet: a first start, which makes it with its journal
        Ready,     // the folder, read
        Unusable,  // it cannot be had: the game plays unsaved
    };
    Folder folder = Folder::Ready;
    std::vector<FoundGame> games;  // the unfinished journals, the one played last first
};

struct StartPlan {
    enum class Game { New, Resume, Refused };
    Game game = Game::New;
    std::optional<std::size_t> resume;   // the index of the game taken up
    std::optional<std::size_t> abandon;  // the unfinished game given up for the new one
    bool otherTerms = false;             // given up because the terms asked are not its own
    std::vector<std::size_t> putAside;   // the damaged journals, renamed aside
    std::vector<std::size_t> results;    // the games over whose results are kept now
    std::vector<std::size_t> waiting;    // unfinished games left as they are, said in a line
    bool makeFolder = false;             // the new game's journal makes the folder first
    // The settings the game is played back on (a resumed game's as its journal began), and
    // those it is played on from now: the same terms, with the session's hints and pace.
    GameSettings settings;
    GameSettings session;
    std::string refusal;  // Refused: the line that says why, for standard error
};

// `options`: the command line's, over the config file's.
StartPlan planStart(const StartFound& found, const Options& options);

}  // namespace crib
