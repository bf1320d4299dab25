#pragma once
// The game object: the record of the game, the host it runs on, and the state that each
// subsystem keeps for itself (the card pictures, the board's pegs, the sequence of the play,
// the random source, the computer's keep patterns).

#include <array>
#include <exception>
#include <string>

#include "cards/random_source.hpp"
#include "game/game_state.hpp"
#include "host/host.hpp"
#include "screen/board.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

// The end of the game: a player has gone out. Thrown by the board, caught by main.
struct GameOver : std::exception {
    explicit GameOver(int player) : winner(player) {}
    const char* what() const noexcept override { return "game over"; }
    int winner;
};

// The cards of the current sequence of the play, in the order played, from position 1.
struct PlaySequence {
    CardSlots<12> cards{};
};

// The computer's fifteen ways of keeping four of its six cards, with their scores.
struct KeepChoice {
    std::array<std::string, 16> keepPatterns{};  // entries 1 to 15
    std::array<int, 16> keepScores{};
};

struct Game : GameState {
    explicit Game(Host& h) : host(h) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Host& host;
    CardPictures pictures;
    Board board;
    PlaySequence playSequence;
    RandomSource random;
    KeepChoice keep;
};

// Plays the game: the start-up, then one hand after another until a player goes out
// (GameOver) or the keys run out (InputEnded).
[[noreturn]] void runGame(Game& g);
// Sorts yourHand(1..n) by rank; cards of equal rank keep their order.
void sortByRank(Game& g, int n);

// The steps of one hand, in the order runGame takes them.
// The play set up: count 0, go flags cleared, four cards each, the player without the box
// to lead.
void setUpPlay(Game& g);
// After both players have gone: one for the player who played last (none at 31) and a new
// sequence from 0; playTurn is left as it is.
void resetSequence(Game& g);
// The play to 31, from the first turn to the point for the last card.
void play(Game& g);
// One hand: the six cards shown, the discards and the cut, the play, the counting, the box
// passed on and the next deal.
void playHand(Game& g);

}  // namespace crib
