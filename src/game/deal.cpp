// The shuffle and the deal, and the computer's choice of the four cards it keeps.

#include "game/game.hpp"
#include "record/table_view.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/shuffle.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"

namespace crib {

void Game::shuffle() {
    say("SHUFFLING");
    record.pack = shuffledPack(host_.seed());
    record.shuffled = true;
}

void Game::deal() {
    say("DEALING ");
    // Six each from the top of the pack, the computer first; the thirteenth card is the
    // turn-up, fixed before anyone discards.
    std::array<Card, 6> mine{};
    std::array<Card, 6> yours{};
    for (std::size_t j = 0; j < 6; ++j) {
        mine[j] = record.pack[2 * j];
        yours[j] = record.pack[2 * j + 1];
    }
    record.turnUp = record.pack[12];
    record.hand[Player::User] = CardRow<6>(yours);
    record.hand[Player::Computer] = CardRow<6>(mine);
    record.box.clear();
    record.played.clear();
    record.turnUpShown = false;
    record.handShown = {};
    record.boxShown = false;
    showCards(yours);
    say("THIS IS YOUR HAND - I AM SORTING MINE OUT !");
    const bool stronger = settings_.strongEngine == StrongEngine::Stronger;
    const Keep keep =
        settings_.level == Level::Strong
            ? (stronger ? chooseStrongerKeep(tableView(record, settings_, Player::Computer))
                        : chooseStrongKeep(tableView(record, settings_, Player::Computer)))
        : settings_.fairKeep
            ? chooseKeepByValue(mine, record.boxOwner == Player::Computer, settings_.rules)
            : chooseKeep(mine, record.turnUp, settings_.rules);
    record.hand[Player::Computer] = CardRow<6>(keep.kept);
    record.box = CardRow<4>(keep.discarded);
}

}  // namespace crib
