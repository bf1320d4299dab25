// The start of the game, one hand from the deal to the next, the message line and the score
// line.

#include "game/game.hpp"

#include <stdexcept>
#include <string>

#include "host/keys.hpp"
#include "rules/card.hpp"

// Builds made for testing check the record before every key and after every card.
#if !defined(NDEBUG) || defined(CRIB_CHECK_RECORD)
#define CRIB_CHECKS_RECORD 1
#else
#define CRIB_CHECKS_RECORD 0
#endif

namespace crib {

namespace {

constexpr int kShortPauseUnits = 500;
constexpr int kLongPauseUnits = 900;

}  // namespace

void Game::run() {
    startUp();
    for (;;) playHand();
}

void Game::startUp() {
    screen_.start();
    record.boxOwner = Player::Computer;
    if (settings_.standard()) cutForFirstBox();
    shuffle();
    deal();
    say("SORTING INTO ORDER");
    screen_.clearBoard();
}

void Game::playHand() {
    ++record.hands;
    ++record.tally.boxes[record.boxOwner];
    sortByRank(record.hand[Player::User].cards());
    HandHistory& hand = record.history.emplace_back();
    hand.boxOwner = record.boxOwner;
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
    screen_.clearRows(8, 19, 1, 75);
    say("");
    record.boxOwner = other(record.boxOwner);
    shuffle();
    deal();
}

void Game::say(std::string_view text, Pause pause) {
    if (pause == Pause::Short) pauseUnits_ = kShortPauseUnits;
    if (pause == Pause::Long) pauseUnits_ = kLongPauseUnits;
    show(text, pauseUnits_);
}

void Game::aside(std::string_view text) { show(text, kLongPauseUnits); }

void Game::show(std::string_view text, int pauseUnits) {
    refreshScores();
    screen_.message(text, pauseCounts(pauseUnits));
    if (playBegun_) screen_.playCount(record.count);
}

void Game::refreshScores() {
    const int myCards = discarding_ ? 6 : record.unplayed[Player::Computer].size();
    screen_.scoreLine({record.score, record.boxOwner, myCards});
    // The pegs catch up with one player at a time, the computer first.
    for (Player p : {Player::Computer, Player::User}) {
        if (record.score[p] == screen_.shownScore(p)) continue;
        if (record.score[p] >= settings_.winningScore) {
            screen_.pegOut(p);
            throw GameOver{p};
        }
        screen_.movePegs(p, record.score[p]);
        return;
    }
}

int Game::readKey() {
    if constexpr (CRIB_CHECKS_RECORD) {
        if (const std::string problem = recordProblem(record); !problem.empty())
            throw std::logic_error("the game's record is inconsistent: " + problem);
    }
    return host_.readKey();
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
