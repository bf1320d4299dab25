// The computer's two choices, the four cards it keeps and the card it plays, each taken by the
// level and the fair keep from the rules' choosers. Each chooser sees only what a player at the
// table could see, so a resumed game chooses as the first one did.

#include "game/game.hpp"
#include "record/table_view.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/pegging.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"

namespace crib {

Keep Game::computerKeep() const {
    const std::array<Card, 6> six = record.hand[Player::Computer].first<6>();
    if (settings_.level == Level::Strong) {
        const TableView view = tableView(record, settings_, Player::Computer);
        return settings_.strongEngine == StrongEngine::Stronger ? chooseStrongerKeep(view)
                                                                : chooseStrongKeep(view);
    }
    if (settings_.fairKeep)
        return chooseKeepByValue(six, record.boxOwner == Player::Computer, settings_.rules);
    return chooseKeep(six, record.turnUp, settings_.rules);
}

int Game::computerCard() const {
    const CardRow<4>& unplayed = record.unplayed[Player::Computer];
    if (settings_.level == Level::Strong) {
        const TableView view = tableView(record, settings_, Player::Computer);
        return unplayed.positionOf(settings_.strongEngine == StrongEngine::Stronger
                                       ? chooseStrongerCard(view)
                                       : chooseStrongCard(view));
    }
    return chooseMyCard(unplayed.cards(), record.count, record.sequence.cards());
}

}  // namespace crib
