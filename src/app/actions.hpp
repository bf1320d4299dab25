#pragma once
// The actions of the command line that play no game: --stats, --review and --games, each
// printing what it finds and returning the process's status.

#include "app/options.hpp"

namespace crib {

// The results of the games finished so far.
int printStats();
// The review of a journal: the game played back in-process, with nothing shown, then told
// hand by hand.
int printReview(const Options& options);
// The unfinished games, a line each, for the player to choose one with --resume.
int printGames();

}  // namespace crib
