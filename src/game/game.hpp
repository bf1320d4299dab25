#pragma once
// The flow of the game, on top of the rules, the record and the screen: the start, then one
// hand after another (the deal, the discards and the cut, the play to 31, the counting), until
// a player goes out. It is the only code that sequences prompts, messages and points: every
// point is added through the record's addPoints, and the end of the game is decided in one
// place, refreshScores, when the pegs of a player who has reached the winning score would move.
//
// Where each part of Game lives:
//   game.cpp       the start, one hand from the deal to the next, the message and score lines,
//                  the keys and the hints' key
//   first_box.cpp  the cut for the first box (standard rules)
//   deal.cpp       the shuffle and the deal
//   computer.cpp   the computer's choices: its keep and its card, by level and fair keep
//   discards.cpp   the user's discards, the cut and the turn-up, and the keep hint
//   play.cpp       the play to 31: both players' turns, the go, the points of each card,
//                  and the play hint
//   counting.cpp   the counting of the hands and the box, the user's claims

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/host.hpp"
#include "record/record.hpp"
#include "record/settings.hpp"
#include "rules/keep.hpp"
#include "screen/screen_view.hpp"
#include "screen/view.hpp"

namespace crib {

// The end of the game: a player has gone out. Thrown by refreshScores, caught by main.
struct GameOver : std::exception {
    explicit GameOver(Player p) : winner(p) {}
    const char* what() const noexcept override { return "game over"; }
    Player winner;
};

class Game {
  public:
    // A game shown on the screen of the model.
    explicit Game(Host& host, GameSettings settings = {})
        : screenView_(std::make_unique<ScreenView>(host)),
          host_(host),
          view_(*screenView_),
          settings_(settings) {}
    // A game told by another view.
    Game(Host& host, View& view, GameSettings settings = {})
        : host_(host), view_(view), settings_(settings) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Plays the game: the start, then one hand after another until a player goes out
    // (GameOver) or the keys run out (InputEnded).
    [[noreturn]] void run();

    // The steps of the game, in the order run takes them. They are public so that a test can
    // set up the record and take a single step.
    void startUp();
    // Under the standard rules: each player cuts a card, the lower one has the first box.
    void cutForFirstBox();
    void playHand();
    void shuffle();
    void deal();
    void discardAndCut();
    void setUpPlay();
    void play();
    void computerTurn();
    void userTurn();
    void countComputerCards();
    void countUserCards();

    // A message with its pause: the score line brought up to date, the message, its pause,
    // and the count of the play once the play has begun.
    void say(const Message& m, Pause pause = Pause::AsBefore);
    void say(Say what, Pause pause = Pause::AsBefore) { say(Message{what}, pause); }
    void say(std::string_view text, Pause pause = Pause::AsBefore) {
        say(Message::of(text), pause);
    }
    // The score line redrawn, and the pegs of one player who has scored moved on; throws
    // GameOver when that player has passed 120.
    void refreshScores();

    GameRecord record;
    const GameSettings& settings() const { return settings_; }
    // The player's hints, on or off from the next key on (a resumed game takes the session's);
    // the note beside the message frame says so once the game has begun.
    void setHints(bool on);
    // The screen of a game shown on the screen of the model.
    const Screen& screen() const { return screenView_->screen(); }
    Screen& screen() { return screenView_->screen(); }
    View& view() { return view_; }

  private:
    int readKey();
    void waitForSpace();
    // "DRAWING TO SCREEN", then the cards side by side.
    void showCards(Row row, std::span<const Card> cards);
    // Points to a player, for what they were made, told to the view.
    void score(Player p, int points, Points kind);

    // The computer's choices, by the level and the fair keep: the four it keeps of its six,
    // and the position (1 to 4) of the card it plays, 0 when it cannot go.
    Keep computerKeep() const;
    int computerCard() const;

    std::pair<int, int> chooseDiscards();
    // A key at a prompt that answers the '?' key with a hint when hints are on: the hint
    // stands below the cards, the prompt as it was, until the next key, which is the answer.
    int readKeyOrHint(const std::function<Hint()>& hint);
    // The hints: the best keep of the six (with the value of the best keep that discards the
    // card chosen so far, 1 to 6, if any), and the stronger computer's card for the user, with
    // the margin each card is worth over the rest of the play (and the card picked so far,
    // 1 to 4, if any).
    Hint keepHint(int chosen);
    Hint playHint(int picked);
    // A message that keeps the pause of the last one, shown as say shows it, with the keys
    // typed before it stood on the screen dropped: those typed during its pause are kept.
    void sayDroppingTypedAhead(const Message& m);
    // The mark of a game not being saved brought up to date with what the host says, as the
    // moves are taken; the next message after saving stops (or stops for another reason) is
    // first the reason, with what to do.
    void followSaving();
    void sayWhyNotSaved();
    void startSequence();
    void resetSequence();
    void pegCard(Card card);

    // The count of five cards shown kind by kind with the running total, then the total
    // until the space bar; returns the total.
    int showCount(const std::array<Card, 5>& cards, Points kind);
    void checkUserClaim(const std::array<Card, 5>& cards, Points kind);
    int readClaim(Points kind);

    std::unique_ptr<ScreenView> screenView_;  // the view, when the game owns it
    Host& host_;
    View& view_;
    GameSettings settings_;

    // The flow's own state.
    bool started_ = false;             // the view has shown the start
    bool playBegun_ = false;           // the count of the play stands at the top right from then on
    bool discarding_ = false;          // the computer holds six cards until the play is set up
    bool cuttingForFirstBox_ = false;  // the box has no owner until this cut decides
    Saving saving_ = Saving::kept;     // as the screen shows it
    bool sayWhyNotSaved_ = false;      // before the next message
};

}  // namespace crib
