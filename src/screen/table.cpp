// The table below the board: the cards cut, the six dealt and their letters, the cards kept
// and the turn-up, the play's two rows of cards, the counting, and the answers echoed on the
// message line. Every place here is the layout's own; the game asks for each by name.

#include <string>

#include "host/screen_model.hpp"
#include "screen/screen.hpp"

namespace crib {

namespace {

// The card area: rows 8 (labels) to 19, the cards' nine lines on rows 9 to 17.
constexpr int kLabelRow = 8;
constexpr int kFirstCardRow = 9;
constexpr int kLastTableRow = 19;
constexpr int kLetterRow = 18;
constexpr int kTableWidth = 75;
constexpr int kCardWidth = 11;
constexpr int kRowSpacing = 12;  // cards side by side, one column apart
constexpr int kFanSpacing = 4;   // cards fanned, each over the one before

// The cut for the first box.
constexpr int kUserCutCol = 1;
constexpr int kComputerCutCol = 13;
constexpr int kCutWidth = 24;

// The turn-up after the discards, and its label over the fifth card in the counting.
constexpr int kTurnUpCol = 55;
constexpr int kTurnUpClearCol = 54;
constexpr int kTurnUpClearWidth = 12;
constexpr int kCountTurnUpCol = 4 * kRowSpacing + 1;
constexpr int kCountWidth = 60;
constexpr int kCountedCardsWidth = 47;

// The play: the columns before each player's first card of a sequence, and the area the
// sequence takes.
constexpr int kComputerPlayStart = 50;
constexpr int kUserPlayStart = 25;
constexpr int kSequenceWidth = 52;
constexpr int kUserHandWidth = 12;
constexpr std::string_view kPlayedTail = "    ";

// The answers on the message line (row 21): where each prompt's answer box stands, and the
// line that asks for RETURN after it.
constexpr int kAnswerRow = 21;
constexpr int kDiscardAnswerCol = 42;
constexpr int kDiscardAcceptCol = 45;
constexpr int kPlayAnswerCol = 35;
constexpr int kPlayConfirmCol = 42;
constexpr int kClaimAnswerCol = 26;
constexpr int kClaimConfirmCol = 30;
constexpr std::string_view kConfirm = "PRESS RETURN - OTHERS CANCEL";

std::string letter(int position) { return std::string(1, static_cast<char>('A' + position - 1)); }

}  // namespace

std::string Screen::answerBox(int width) {
    std::string box("<");
    box += inReverse(std::string(static_cast<std::size_t>(width), ' '));
    box += '>';
    return box;
}

std::string Screen::inReverse(std::string_view text) {
    std::string s(reverseOn);
    s += text;
    s += reverseOff;
    return s;
}

void Screen::clearTable() { clearRows(kLabelRow, kLastTableRow, 1, kTableWidth); }

void Screen::showCuts(Card userCut, Card computerCut) {
    label(kLabelRow, kUserCutCol, "YOUR CUT");
    drawCard(userCut, kUserCutCol);
    label(kLabelRow, kComputerCutCol, "MY CUT");
    drawCard(computerCut, kComputerCutCol);
}

void Screen::clearCuts() { clearRows(kLabelRow, kLastTableRow, 1, kCutWidth); }

// The reverse runs on from one letter to the next.
void Screen::showDiscardLetters() {
    for (int k = 1; k <= 6; ++k) {
        std::string text(reverseOn);
        text += letter(k);
        if (k == 6) text += reverseOff;
        printAt(kLetterRow, kRowSpacing * k - 6, text);
    }
}

void Screen::echoDiscard(int position) {
    printAt(kAnswerRow, kDiscardAnswerCol, letter(position));
    printAt(kAnswerRow, kDiscardAcceptCol, "RETURN TO ACCEPT");
}

void Screen::blankCardOfSix(int position) {
    clearRows(kFirstCardRow, kLastTableRow, kRowSpacing * (position - 1) + 1, kCardWidth);
}

void Screen::showKept(std::span<const Card> kept) {
    clearRows(kFirstCardRow, kLetterRow, 1, kTableWidth);
    int col = 1;
    for (Card c : kept) {
        drawCard(c, col);
        col += kFanSpacing;
    }
}

void Screen::showTurnUp(Card card) {
    label(kLabelRow, kTurnUpCol, "TURN UP");
    drawCard(card, kTurnUpCol);
}

void Screen::clearTurnUp() {
    clearRows(kLabelRow, kLastTableRow, kTurnUpClearCol, kTurnUpClearWidth);
}

void Screen::startSequence() {
    playColumn_[Player::Computer] = kComputerPlayStart;
    playColumn_[Player::User] = kUserPlayStart;
}

void Screen::clearSequence() {
    clearRows(kFirstCardRow, kLastTableRow, kUserPlayStart, kSequenceWidth);
}

void Screen::showPlayLetters(int left) {
    for (int i = 1; i <= left; ++i) {
        std::string text = inReverse(letter(i));
        text += "     ";
        printAt(kLetterRow, kFanSpacing * i - 1, text);
    }
}

void Screen::echoPlay(int position) {
    printAt(kAnswerRow, kPlayAnswerCol, letter(position));
    printAt(kAnswerRow, kPlayConfirmCol, kConfirm);
}

void Screen::playComputerCard(Card card) {
    playColumn_[Player::Computer] += kFanSpacing;
    drawCard(card, playColumn_[Player::Computer]);
}

void Screen::playUserCard(std::span<const Card> hand) {
    const int left = static_cast<int>(hand.size());
    for (int i = 1; i <= left; ++i) {
        const int col = i == left ? playColumn_[Player::User] : kFanSpacing * (i - 1) + 1;
        drawCard(hand[static_cast<std::size_t>(i - 1)], col, kPlayedTail);
    }
    playColumn_[Player::User] += kFanSpacing;
}

void Screen::clearUserHand() { clearRows(kLabelRow, kLastTableRow, 1, kUserHandWidth); }

void Screen::startCount() {
    clearRows(kFirstCardRow, kLastTableRow, 1, kCountWidth);
    label(kLabelRow, kCountTurnUpCol, "TURN UP");
}

void Screen::clearCountedCards() { clearRows(kFirstCardRow, kLastTableRow, 1, kCountedCardsWidth); }

void Screen::echoClaimDigit(int which, int key) {
    printAt(kAnswerRow, kClaimAnswerCol + which - 1, std::string(1, static_cast<char>(key)));
}

void Screen::askClaimConfirmation() { printAt(kAnswerRow, kClaimConfirmCol, kConfirm); }

}  // namespace crib
