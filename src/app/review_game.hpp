#pragma once
// A game played back from its journal for a review: in-process, with nothing shown, waited
// or sounded, to its end or to the last move the journal holds.

#include <cstddef>
#include <vector>

#include "app/journal_host.hpp"
#include "record/record.hpp"
#include "record/settings.hpp"
#include "store/journal.hpp"

namespace crib {

struct ReviewedGame {
    GameRecord record;
    bool over = false;
    bool youWon = false;
    // How many of the journal's seeds and keys the game took; fewer than the journal holds
    // when its records stopped fitting the game (a key where the game asked for a seed, or
    // records after the game's end).
    std::size_t replayed = 0;
};

// The set records of a journal as the journal host applies them.
std::vector<SettingChange> settingChanges(const store::Journal& journal);

class Game;
// What a change does to the game being played: the hints are switched.
void applySetting(Game& game, const SettingChange& change);

// `settings`: the terms of the journal's header (its hints too); the set records change the
// hints where they stand.
ReviewedGame reviewJournal(const store::Journal& journal, const GameSettings& settings);

}  // namespace crib
