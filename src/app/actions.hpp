#pragma once
// The actions of the command line that play no game: --stats, --review, --games and
// --analyze, each
// printing what it finds and returning the process's status.

#include <string>
#include <vector>

#include "app/options.hpp"

namespace crib {

// The results of the games finished so far.
int printStats();
// The review of a journal: the game played back in-process, with nothing shown, then told
// hand by hand.
int printReview(const Options& options);
// The unfinished games, a line each, for the player to choose one with --resume.
int printGames();
// crib --analyze: the strong computer's figures for a position written on the command line,
// under the rules and length of the config file unless the words say otherwise.
int printAnalysis(const std::vector<std::string>& words);

}  // namespace crib
