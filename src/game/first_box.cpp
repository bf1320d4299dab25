// The cut for the first box under the standard rules: each player cuts a card from a shuffled
// pack, the lower card (ace low) has the first box, and equal ranks cut again.

#include "game/game.hpp"
#include "rules/shuffle.hpp"
#include "rules/table_rules.hpp"

namespace crib {

void Game::cutForFirstBox() {
    cuttingForFirstBox_ = true;
    for (;;) {
        say(Say::CutForFirstBox);
        waitForSpace();
        const Pack pack = shuffledPack(host_.seed());
        const Card userCut = pack[0];
        const Card computerCut =
            pack[26];  // the computer cuts from what is left, deeper in the pack
        view_.showCuts(userCut, computerCut);
        const std::optional<Player> lower = lowerCut(userCut.rank, computerCut.rank);
        if (!lower) {
            say(Say::EqualCuts, Pause::Long);
            view_.clearCuts();
            continue;
        }
        record.boxOwner = *lower;
        cuttingForFirstBox_ = false;
        say(Message::about(Say::FirstBox, record.boxOwner), Pause::Long);
        view_.clearCuts();
        return;
    }
}

}  // namespace crib
