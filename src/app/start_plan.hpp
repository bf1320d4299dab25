#pragma once
// What a start does, decided from what was found in the state folder and what the player
// asked for, with nothing read or written: which game is played (the unfinished one played
// last, one named, or a new one), which journals are put aside or closed on the way, on what
// terms, and when the start is refused instead. The saved game reads the folder, asks this,
// and then does what it says.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/paced_host.hpp"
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
    GameSettings terms;  // Waiting and Over: the game's terms
    bool hints = false;  // Waiting: the hints and the pace it last recorded
    Pace pace = Pace::Normal;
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

// What the command line and the config file ask of a start.
struct StartAsked {
    bool newGame = false;               // --new, or a seed of its own
    std::optional<std::string> resume;  // a journal named to resume
    // The terms of a new game, and which of them the command line named: only those set an
    // unfinished game on other terms aside (the config file's never do).
    GameSettings settings;
    bool rulesNamed = false, lengthNamed = false, keepNamed = false, levelNamed = false;
    std::optional<bool> hints;  // the session's, where given
    std::optional<Pace> pace;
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
    // The game's terms, and the hints and the pace of the session.
    GameSettings settings;
    bool hints = false;
    Pace pace = Pace::Normal;
    std::string refusal;  // Refused: the line that says why, for standard error
};

StartPlan planStart(const StartFound& found, const StartAsked& asked);

}  // namespace crib
