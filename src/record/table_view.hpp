#pragma once
// What one player at the table can see of the game now, taken from the record: the view the
// strong computer chooses from, and the coach reads for the user.

#include "record/record.hpp"
#include "record/settings.hpp"
#include "rules/strong.hpp"

namespace crib {

// Player p's view: its own six cards and its two discards once chosen, the turn-up once cut,
// every card played and every go said this hand (with who), the other's hand and the box
// once counted, the scores, who owns the box, the rules and the score that wins. Nothing else
// of the record is read: not the other's cards unshown, not the pack, not the turn-up before
// the cut.
TableView tableView(const GameRecord& r, const GameSettings& settings, Player p);

}  // namespace crib
