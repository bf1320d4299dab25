#pragma once
// The record of the game: every field the phases of a hand read and write. Players are
// numbered 1 (the computer: "I", "MY", "MINE") and 2 (the user: "YOU", "YOUR") in every
// field. Card stores count their slots from 1; slot 0 of each array is never used.

#include <array>
#include <string>

#include "cards/card.hpp"

namespace crib {

template <std::size_t N>
using CardSlots = std::array<CardToken, N + 1>;

struct GameState {
    // Scores and the hand.
    int myScore = 0;
    int yourScore = 0;
    int boxOwner = 0;  // 0 during the first shuffle and deal, then 1 or 2

    // The card stores.
    CardSlots<52> workCards{};
    CardSlots<52> pack{};
    CardSlots<6> myHand{};
    CardSlots<6> yourHand{};
    CardSlots<4> box{};
    CardToken turnUp{};
    CardSlots<4> myPlayCards{};

    // The play.
    int playTurn = 0;  // 0 until the first play of the game, then 1 or 2
    int playCount = 0;
    std::array<int, 3> cardsLeft{};  // cardsLeft[player]
    int myGo = 0;
    int yourGo = 0;
    int lastPlayer = 0;
    int sequenceLength = 0;
    int myPlayColumn = 0;
    int yourPlayColumn = 0;

    // Counting, messages and the screen.
    int handScore = 0;
    std::string countLabel;
    int claimedScore = 0;
    std::string messageText;
    int pauseLength = 0;
    int cursorRow = 0;
    int cursorCol = 0;
    int drawSix = 0;
};

}  // namespace crib
