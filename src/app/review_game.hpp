#pragma once
// A game played back from its journal for a review: in-process, with nothing shown, waited
// or sounded, to its end or to the last move the journal holds.

#include "record/record.hpp"
#include "record/settings.hpp"
#include "store/journal.hpp"

namespace crib {

struct ReviewedGame {
    GameRecord record;
    bool over = false;
    bool youWon = false;
};

ReviewedGame reviewJournal(const store::Journal& journal, const GameSettings& settings);

}  // namespace crib
