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
#define CRIB_CHECKS_RECORD 0
#endif

namespace crib {

namespace {

// The pauses of the messages, in the host's counts.
constexpr long kShortPause = 1250;
constexpr long kLongPause = 2250;

}  // namespace

void Game::run() {
    startUp();
    for (;;) playHand();
}

void Game::startUp() {
    screen_.start();
    if (settings_.hints) screen_.showHintsNote();
    record.boxOwner = kHouseFirstBox;
    if (crib::cutForFirstBox(settings_.rules)) cutForFirstBox();
    shuffle();
    deal();
    say("SORTING INTO ORDER");
    screen_.clearBoard();
}

void Game::playHand() {
    sortByRank(record.hand[Player::User].cards());
    HandHistory& hand = beginHand(record, record.boxOwner);
    hand.turnUp = record.turnUp;
    hand.yourSix = record.hand[Player::User].first<6>();
    discarding_ = true;
    showCards(record.hand[Player::User].cards());
    discardAndCut();
    setUpPlay();
    play();
    if (record.boxOwner == Player::User) {
        countMyCards();
        countYourCards();
    } else {
        countYourCards();
        countMyCards();
    }
    screen_.clearTable();
    say("");
    record.boxOwner = other(record.boxOwner);
    shuffle();
    deal();
}

void Game::say(std::string_view text, Pause pause) {
    if (pause == Pause::Short) pause_ = kShortPause;
    if (pause == Pause::Long) pause_ = kLongPause;
    show(text, pause_);
}

void Game::followSaving() {
    const Saving now = host_.saving();
    if (now == saving_) return;
    if ((now == Saving::kept) != (saving_ == Saving::kept))
        screen_.showUnsavedMark(now != Saving::kept);
    saving_ = now;
    sayWhyNotSaved_ = now != Saving::kept;
}

void Game::sayWhyNotSaved() {
    followSaving();
    if (!sayWhyNotSaved_) return;
    sayWhyNotSaved_ = false;
    std::string_view why;
    switch (saving_) {
        case Saving::kept:
            return;
        case Saving::diskFull:
            why = "GAME NOT SAVED: THE DISK IS FULL - FREE SOME SPACE";
            break;
        case Saving::notWritable:
            why = "GAME NOT SAVED: ITS FILE IS READ-ONLY - MAKE IT WRITABLE";
            break;
        case Saving::deviceError:
            why = "GAME NOT SAVED: THE DISK REPORTS AN ERROR - CHECK THE DISK";
            break;
        case Saving::sizeLimit:
            why = "GAME NOT SAVED: ITS FILE HAS REACHED A SIZE LIMIT";
            break;
        case Saving::failed:
            why = "GAME NOT SAVED - THE REASON IS SHOWN WHEN THE GAME ENDS";
            break;
    }
    screen_.message(why, kLongPause);
}

void Game::show(std::string_view text, long pause) {
    refreshScores();
    sayWhyNotSaved();
    screen_.message(text, pause);
    if (playBegun_) screen_.playCount(record.count);
}

void Game::sayDroppingTypedAhead(std::string_view text) {
    refreshScores();
    sayWhyNotSaved();
    screen_.message(text, 0);
    host_.dropTypedAhead();
    if (pause_ >= 1) screen_.wait(pause_);
    if (playBegun_) screen_.playCount(record.count);
}

void Game::refreshScores() {
    const int myCards = discarding_ ? 6 : record.unplayed[Player::Computer].size();
    const std::optional<Player> boxOwner =
        cuttingForFirstBox_ ? std::nullopt : std::optional<Player>(record.boxOwner);
    screen_.scoreLine({record.score, boxOwner, myCards});
    // The pegs catch up with one player at a time, the computer first.
    for (Player p : {Player::Computer, Player::User}) {
        if (record.score[p] == record.pegged[p]) continue;
        if (record.score[p] >= settings_.winningScore) {
            screen_.pegOut(p);
            throw GameOver{p};
        }
        screen_.movePegs(p, record.score[p]);
        record.pegged[p] = record.score[p];
        return;
    }
}

int Game::readKey() {
    if constexpr (CRIB_CHECKS_RECORD) {
        if (const std::string problem = recordProblem(record); !problem.empty())
            throw std::logic_error("the game's record is inconsistent: " + problem);
    }
    const int key = host_.readKey();
    followSaving();
    return key;
}

int Game::readKeyOrHint(const std::function<std::string()>& hint) {
    int key = readKey();
    if (!settings_.hints || key != keys::kHint) return key;
    while (key == keys::kHint) {
        screen_.showHint(hint());
        key = readKey();
    }
    screen_.clearHint();
    return key;
}

void Game::waitForSpace() {
    while (readKey() != keys::kSpace) {
    }
}

void Game::showCards(std::span<const Card> cards) {
    say("DRAWING TO SCREEN");
    screen_.drawRow(cards);
}

}  // namespace crib
