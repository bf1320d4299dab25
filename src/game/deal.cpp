// The shuffle and the deal; the computer keeps four of its six (its choice is in computer.cpp).

#include "game/game.hpp"
#include "rules/shuffle.hpp"

namespace crib {

void Game::shuffle() {
    say(Say::Shuffling);
    record.pack = shuffledPack(host_.seed());
    record.shuffled = true;
}

void Game::deal() {
    say(Say::Dealing);
    // Six each from the top of the pack, the computer first; the thirteenth card is the
    // turn-up, fixed before anyone discards.
    std::array<Card, 6> computerSix{};
    std::array<Card, 6> userSix{};
    for (std::size_t j = 0; j < 6; ++j) {
        computerSix[j] = record.pack[2 * j];
        userSix[j] = record.pack[2 * j + 1];
    }
    record.turnUp = record.pack[12];
    record.hand[Player::User] = CardRow<6>(userSix);
    record.hand[Player::Computer] = CardRow<6>(computerSix);
    record.box.clear();
    record.played.clear();
    record.turnUpShown = false;
    record.handShown = {};
    record.boxShown = false;
    showCards(Row::UserSix, userSix);
    say(Say::UserHandDealt);
    const Keep keep = computerKeep();
    record.hand[Player::Computer] = CardRow<6>(keep.kept);
    record.box = CardRow<4>(keep.discarded);
}

}  // namespace crib
