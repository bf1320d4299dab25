#pragma once
// The screen: everything the game shows, written as the byte stream of its screen model
// (rows from 0, columns from 1, 80 columns, rows 0 to 22 in use). It draws what it is handed
// (cards, scores, a message with its pause, the pegs on the board) and decides nothing: which
// message, which points and when the game ends are the flow's to say.
//
// Where each part of Screen lives:
//   screen.cpp  the stream (cursor, rows, waits), the start, the message line, the count of the
//               play, labels and card drawings
//   board.cpp   the headings and the score line, the board, its pegs and their tones
//   table.cpp   the card area by name: cuts, discards, kept cards, turn-up, play, counting
//   hints.cpp   the hint row below the cards and the note beside the message frame

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/host.hpp"
#include "record/player.hpp"
#include "rules/card.hpp"
#include "screen/card_pictures.hpp"
#include "screen/view.hpp"

namespace crib {

// Counts of the host's waits that belong to the board's animation.
inline constexpr long kPegStepWait = 200;  // a front peg resting at each hole it passes
inline constexpr long kToneWait = 60;      // each tone of a peg's step

class Screen {
  public:
    explicit Screen(Host& host) : host_(host) {}

    // The stream.
    void write(std::string_view bytes) { host_.write(bytes); }
    void moveTo(int row, int col);
    // The cursor to row, col, then the text and a line end.
    void printAt(int row, int col, std::string_view text);
    // count blanks from column col on each row from first to last.
    void clearRows(int first, int last, int col, int count);
    // A pause of so many counts, the screen brought up to date first.
    void wait(long counts) { host_.wait(counts); }

    // The whole screen at the start: the terminal set up and cleared, the headings, the
    // board and the message frame.
    void start();
    // The message line inside the frame, filled out with blanks, then its pause.
    void message(std::string_view text, long pauseCounts);
    // The count of the play at the top right.
    void playCount(int count);
    // Text in reverse at row, col: "TURN UP" over the turn-up, the letters under the cards.
    void label(int row, int col, std::string_view text);

    // Text for the message line: the answer box at the end of a prompt (width reversed blanks
    // between angle brackets), and text in reverse.
    static std::string answerBox(int width);
    static std::string inReverse(std::string_view text);

    // The table: the card area of rows 8 to 19 below the board, as the game shows it, by name.
    // The whole card area cleared.
    void clearTable();
    // The two cards cut for the first box, each under its label, and the cut cleared away.
    void showCuts(Card userCut, Card computerCut);
    void clearCuts();
    // The discards: the letters A to F under the six cards, the answer echoed after the
    // prompt, the place of a card of the six left blank once chosen, and the four cards kept,
    // fanned from the left.
    void showDiscardLetters();
    void echoDiscard(int position);
    void blankCardOfSix(int position);
    void showKept(std::span<const Card> kept);
    // The turn-up in its place right of the cards kept, under its label, and cleared away.
    void showTurnUp(Card card);
    void clearTurnUp();
    // The play. Each sequence starts with each player's cards at their first place; the
    // computer's cards go on from the middle of the table, the user's after the hand.
    void startSequence();
    void clearSequence();
    // The letters under the user's unplayed cards, and the answer echoed after the prompt.
    void showPlayLetters(int left);
    void echoPlay(int position);
    void playComputerCard(Card card);
    // The user's unplayed cards closed up, the last of them being the card played, which goes
    // onto the table.
    void playUserCard(std::span<const Card> hand);
    // What is left of the user's hand at the end of the play cleared away.
    void clearUserHand();
    // The counting: the hand and the turn-up as five cards, "TURN UP" over the fifth; the four
    // cards cleared before the box is counted; the digits of a claim and its confirmation.
    void startCount();
    void clearCountedCards();
    void echoClaimDigit(int which, int key);
    void askClaimConfirmation();

    // The hints: a hint on the row below the cards, where it stands until it is cleared; and
    // a note beside the message frame that the '?' key gives them.
    void showHint(std::string_view text);
    void clearHint();
    void showHintsNote();
    // The mark beside the message frame that the moves are not being saved; taken away again
    // (blanks) once they are.
    void showUnsavedMark(bool shown);

    // A card's nine lines with the left edge at col, each followed by tail.
    void drawCard(Card card, int col, std::string_view tail = {});
    // Cards side by side from column 1, twelve columns apart.
    void drawRow(std::span<const Card> cards);

    // The score figures on row 0.
    void scoreLine(const ScoreLine& line);
    // The board. Each player has a front and a back peg on two laps of 60 holes; the board
    // shows a score for each player and moves one player's pegs at a time.
    void clearBoard();
    int shownScore(Player p) const { return shown_[p]; }
    // Steps the player's front peg on from the score last shown to score, at most 120.
    void movePegs(Player p, int score);
    // The player's front peg steps on round the last lap into the game hole: "GAME OVER ".
    void pegOut(Player p);

    // The screen row and column of hole 1 to 60 of a player.
    static int holeRow(Player p, int hole);
    static int holeCol(int hole);
    int frontHole(Player p) const { return front_[p]; }
    int backHole(Player p) const { return back_[p]; }
    bool pastFirstLap(Player p) const { return lapDone_[p]; }

  private:
    void drawHeadings();
    void drawMessageFrame();
    void putAtHole(Player p, int hole, std::string_view text);
    void stepPeg(Player p, int hole);
    void stepThrough(Player p, int from, int to);
    void pegSound(Player p);

    Host& host_;
    CardPictures pictures_;
    PerPlayer<int> front_;       // 0 = not on the board yet
    PerPlayer<int> back_;        // 0 = no back peg
    PerPlayer<bool> lapDone_;    // once the front peg has passed hole 60
    PerPlayer<int> shown_;       // the score the pegs stand for
    PerPlayer<int> playColumn_;  // where each player's last card of the sequence stands
};

}  // namespace crib
