#pragma once
// The flow of the game, on top of the rules, the record and the screen: the start, then one
// hand after another (the deal, the discards and the cut, the play to 31, the counting), until
// a player goes out. It is the only code that sequences prompts, messages and points: every
// point is added through the record's addPoints, and the end of the game is decided in one
// place, refreshScores, when the pegs of a player who has reached the winning score would move.

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "host/host.hpp"
#include "record/record.hpp"
#include "record/settings.hpp"
#include "screen/screen.hpp"

namespace crib {

// The end of the game: a player has gone out. Thrown by refreshScores, caught by main.
struct GameOver : std::exception {
    explicit GameOver(Player p) : winner(p) {}
    const char* what() const noexcept override { return "game over"; }
    Player winner;
};

// How long a message stands before the game goes on. A message that names no pause keeps the
// pause of the last one that named one, as the game has always paced its prompts: a pair in
// the play pauses as long as the message before it did.
enum class Pause {
    AsBefore,
    Short,  // a refused key, a go
    Long,   // a message to read, about a second
};

class Game {
  public:
    explicit Game(Host& host, GameSettings settings = {})
        : host_(host), screen_(host), settings_(settings) {}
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
    void myTurn();
    void yourTurn();
    void countMyCards();
    void countYourCards();

    // A message with its pause: the score line brought up to date, the message, its pause,
    // and the count of the play once the play has begun.
    void say(std::string_view text, Pause pause = Pause::AsBefore);
    // The score line redrawn, and the pegs of one player who has scored moved on; throws
    // GameOver when that player has passed 120.
    void refreshScores();

    GameRecord record;
    const GameSettings& settings() const { return settings_; }
    // The player's hints, on or off from the next key on (a resumed game takes the session's).
    void setHints(bool on) { settings_.hints = on; }
    const Screen& screen() const { return screen_; }
    Screen& screen() { return screen_; }

  private:
    int readKey();
    void waitForSpace();
    // "DRAWING TO SCREEN", then the cards side by side.
    void showCards(std::span<const Card> cards);

    std::pair<int, int> chooseDiscards();
    // A key at a prompt that answers the '?' key with a hint when hints are on: the hint
    // stands below the cards, the prompt as it was, until the next key, which is the answer.
    int readKeyOrHint(const std::function<std::string()>& hint);
    // The hints: the best keep of the six (with the value of the best keep that discards the
    // card chosen so far, 1 to 6, if any), and the stronger computer's card for the user, with
    // the margin each card is worth over the rest of the play (and the card picked so far,
    // 1 to 4, if any).
    std::string keepHint(int chosen);
    std::string playHint(int picked);
    // The score line brought up to date, the message, its pause, and the count of the play
    // once the play has begun.
    void show(std::string_view text, long pause);
    // A message that keeps the pause of the last one, shown as say shows it, with the keys
    // typed before it stood on the screen dropped: those typed during its pause are kept.
    void sayDroppingTypedAhead(std::string_view text);
    void startSequence();
    void resetSequence();
    void pegCard(Card card);

    // The count of five cards shown kind by kind with the running total, then the total
    // until the space bar; returns the total.
    int showCount(const std::array<Card, 5>& cards, Points kind);
    void checkYourClaim(std::string_view label, const std::array<Card, 5>& cards, Points kind);
    int readClaim(std::string_view label);

    Host& host_;
    Screen screen_;
    GameSettings settings_;

    // The flow's own state.
    long pause_ = 0;           // the pause of the last message that named one, in the host's counts
    bool playBegun_ = false;   // the count of the play stands at the top right from then on
    bool discarding_ = false;  // the computer holds six cards until the play is set up
    bool cuttingForFirstBox_ = false;  // the box has no owner until this cut decides
};

}  // namespace crib
