// The start of the game, one hand from the deal to the next, the message line and the score
// line.

#include "game/game.hpp"

#include <optional>
#include <stdexcept>
#include <string>

#include "game/keys.hpp"
#include "rules/card.hpp"
#include "rules/table_rules.hpp"

// Builds made for testing check the record before every key and after every card.
#if !defined(NDEBUG) || defined(CRIB_CHECK_RECORD)
#define CRIB_CHECKS_RECORD 1
#else
// Defined as 0, not left undefined, because readKey tests it in an if constexpr, which needs a
// value.
#define CRIB_CHECKS_RECORD 0
#endif

namespace crib {

void Game::run() {
    startUp();
    for (;;) playHand();
}

void Game::startUp() {
    view_.start();
    started_ = true;
    if (settings_.hints) view_.hintsNote(true);
    // Cuts made by cutForFirstBox replace this owner; until then the score line shows none.
    record.boxOwner = kHouseFirstBox;
    if (crib::cutForFirstBox(settings_.rules)) cutForFirstBox();
    shuffle();
    deal();
    say(Say::SortingIntoOrder);
    view_.clearBoard();
}

// Starts with the cards already dealt, by startUp or by the hand before, and ends by dealing the
// next.
void Game::playHand() {
    sortByRank(record.hand[Player::User].cards());
    HandHistory& hand = beginHand(record, record.boxOwner);
    hand.turnUp = record.turnUp;
    hand.userSix = record.hand[Player::User].first<6>();
    // Set before showCards, whose message redraws the score line with the computer's card count.
    discarding_ = true;
    showCards(Row::UserSix, record.hand[Player::User].cards());
    discardAndCut();
    setUpPlay();
    play();
    // The player without the box counts first, so that player's points can end the game before the
    // other counts.
    if (record.boxOwner == Player::User) {
        countComputerCards();
        countUserCards();
    } else {
        countUserCards();
        countComputerCards();
    }
    view_.clearTable();
    say("");
    record.boxOwner = other(record.boxOwner);
    shuffle();
    deal();
}

void Game::setHints(bool on) {
    const bool was = settings_.hints;
    settings_.hints = on;
    if (started_ && on != was) view_.hintsNote(on);
}

// The mark changes only between kept and not kept; a change from one reason to another leaves it
// but has the new reason told.
void Game::followSaving() {
    const Saving now = host_.saving();
    if (now == saving_) return;
    if ((now == Saving::kept) != (saving_ == Saving::kept)) view_.unsavedMark(now != Saving::kept);
    saving_ = now;
    sayWhyNotSaved_ = now != Saving::kept;
}

void Game::sayWhyNotSaved() {
    followSaving();
    if (!sayWhyNotSaved_) return;
    sayWhyNotSaved_ = false;
    if (saving_ != Saving::kept) view_.notSaved(saving_);
}

// The scores come first: if they end the game, GameOver leaves here and the message is never
// shown.
void Game::say(const Message& m, Pause pause) {
    refreshScores();
    sayWhyNotSaved();
    view_.say(m, pause);
    if (playBegun_) view_.playCount(record.count);
}

void Game::sayDroppingTypedAhead(const Message& m) {
    refreshScores();
    sayWhyNotSaved();
    view_.sayDroppingTypedAhead(m);
    if (playBegun_) view_.playCount(record.count);
}

// Changes the record's score but moves no pegs; the next refreshScores does that, and may end the
// game.
void Game::score(Player p, int points, Points kind) {
    addPoints(record, p, points, kind, record.boxOwner);
    view_.points(p, points, kind, record.score);
}

void Game::refreshScores() {
    // Until setUpPlay fills the unplayed cards their size is no guide, so six is given.
    const int computerCards = discarding_ ? 6 : record.unplayed[Player::Computer].size();
    const std::optional<Player> boxOwner =
        cuttingForFirstBox_ ? std::nullopt : std::optional<Player>(record.boxOwner);
    view_.scores({record.score, boxOwner, computerCards});
    // The pegs catch up with one player at a time, the computer first.
    for (Player p : {Player::Computer, Player::User}) {
        if (record.score[p] == record.pegged[p]) continue;
        if (record.score[p] >= settings_.winningScore) {
            view_.gameOver(p);
            throw GameOver{p};
        }
        view_.movePegs(p, record.score[p]);
        record.pegged[p] = record.score[p];
        // If both players have points to peg, the user's wait for the next call.
        return;
    }
}

int Game::readKey() {
    if constexpr (CRIB_CHECKS_RECORD) {
        if (const std::string problem = recordProblem(record); !problem.empty())
            throw std::logic_error("the game's record is inconsistent: " + problem);
    }
    view_.table(record);
    const int key = host_.readKey();
    followSaving();
    return key;
}

// With hints off, '?' goes back to the prompt like another key. The hint is worked out afresh at
// each '?'.
int Game::readKeyOrHint(const std::function<Hint()>& hint) {
    int key = readKey();
    if (!settings_.hints || key != keys::kHint) return key;
    while (key == keys::kHint) {
        view_.showHint(hint());
        key = readKey();
    }
    view_.clearHint();
    return key;
}

void Game::waitForSpace() {
    while (readKey() != keys::kSpace) {
    }
}

void Game::showCards(Row row, std::span<const Card> cards) {
    say(Say::DrawingToScreen);
    view_.showCards(row, cards);
}

}  // namespace crib
