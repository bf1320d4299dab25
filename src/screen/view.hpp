#pragma once
// What the flow tells of the game, by what happens, and the face of every view that shows it:
// the screen of the model (screen_view), which draws the table and says the game's messages
// in their frame with their pauses, and the lines (lines_view), which tell each event once in
// plain words. The flow never knows which view it talks to; each view's words live in it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/host.hpp"
#include "record/player.hpp"
#include "record/record.hpp"
#include "rules/card.hpp"

namespace crib {

// How long a message stands before the game goes on. A message that names no pause keeps the
// pause of the last one that named one, as the game has always paced its prompts: a pair in
// the play pauses as long as the message before it did.
enum class Pause {
    AsBefore,
    Short,  // a refused key, a go
    Long,   // a message to read, about a second
};

// What the score line shows: the scores, who owns the box, how many cards the computer holds.
struct ScoreLine {
    PerPlayer<int> score;
    // Nothing while the players have still to cut for the first box: no owner is shown.
    std::optional<Player> boxOwner = Player::Computer;
    int computerCards = 0;  // the figure under "CARDS IN MY HAND"
};

// The messages of the game. A prompt waits for a key; the rest tell what happened.
enum class Say : std::uint8_t {
    Text,  // a text of the caller's own (text)
    SortingIntoOrder,
    Shuffling,
    Dealing,
    DrawingToScreen,
    UserHandDealt,     // the user's six are shown; the computer sorts its own
    CutForFirstBox,    // prompt: the space bar cuts
    EqualCuts,         // cut again
    FirstBox,          // who has the lower card, and the first box
    FirstDiscard,      // prompt: a letter A to F
    SecondDiscard,     // prompt: a letter, not the first (n, 1 to 6); the space bar cancels
    SendToBox,         // prompt: RETURN sends the two, other keys cancel
    CuttingForTurnUp,  // the computer cuts
    CutForTurnUp,      // prompt: the space bar cuts
    GoOnToPlay,        // prompt: the space bar goes on
    OneForGo,
    OneForLastCard,
    NoCardsLeft,    // the computer has played all its cards: a go
    UnableToGo,     // no card of the computer's fits: a go
    WhichToPlay,    // prompt: a letter A to the n-th; with m = 1 no card fits and the space bar
                    // says go
    InvalidEntry,   // a key that names no card
    ExceedsLimit,   // the card chosen would take the count past 31
    FifteenForTwo,  // in the play
    ThirtyOneForTwo,
    Pairs,         // n: 2, 6 or 12
    CountFifteen,  // the counting, kind by kind with the running total n
    CountPairs,
    CountRuns,
    CountFlush,
    CountKnobs,
    CountTotal,  // prompt: the total n, the space bar goes on
    Claim,       // prompt: the user's claim for the hand or the box (kind)
    HoldOn,      // the computer checks the claim
    ClaimRight,
    ClaimWrong,      // n the true count, m the claim
    ComputerScores,  // n, for a wrong claim
    UserScores,      // n, after a wrong claim
    ComputerBox,     // the computer's box is counted
};

struct Message {
    Message(Say what, int n = 0, int m = 0) : what(what), n(n), m(m) {}
    // A text of the caller's own; a message about a player; the claim for a hand or a box.
    static Message of(std::string_view text) {
        Message m(Say::Text);
        m.text = text;
        return m;
    }
    static Message about(Say what, Player who) {
        Message m(what);
        m.who = who;
        return m;
    }
    static Message claim(Points kind) {
        Message m(Say::Claim);
        m.kind = kind;
        return m;
    }

    Say what;
    int n;
    int m;
    Player who = Player::User;
    Points kind = Points::Hand;
    std::string_view text;
};

// A hint: the best keep of the six with its value (and, once a card is chosen, the best value
// of a keep without it), or the card to play with what each card is worth: its margin in points
// over the rest of the play or, near the end of the game, its chance to win.
struct HintCard {
    int letter = 0;  // its place among the user's cards, from 1
    Card card;
    double figure = 0;  // a margin in points, or a chance from 0 to 1
};
struct Hint {
    enum class Kind { Keep, Play, NoCardFits } kind = Kind::Keep;
    std::array<Card, 4> keep{};
    double value = 0;
    std::optional<Card> out;  // the card chosen so far, sent to the box
    double outValue = 0;
    bool byChance = false;  // the figures are chances to win
    HintCard best;
    // The other cards, or with picked the card picked so far.
    std::vector<HintCard> others;
    bool picked = false;
};

// Which cards a row shows.
enum class Row : std::uint8_t {
    UserSix,       // the user's six as dealt, sorted, or again after a cancel
    UserHand,      // counted: the four kept and the turn-up
    ComputerHand,  // counted: the computer's four and the turn-up
    Box,           // counted: the box and the turn-up, for its owner
};

class View {
  public:
    virtual ~View() = default;

    // The start of the game; the note that the hint key gives hints, shown or taken away.
    virtual void start() = 0;
    virtual void hintsNote(bool on) = 0;
    // The mark that the moves are not being kept, shown or taken away, and the reason, with
    // what to do, said once when saving stops.
    virtual void unsavedMark(bool shown) = 0;
    virtual void notSaved(Saving why) = 0;

    // A message with its pause. The claim's prompt drops the keys typed before it stands.
    virtual void say(const Message& m, Pause pause) = 0;
    virtual void sayDroppingTypedAhead(const Message& m) = 0;
    // The count of the play as it stands, shown after every message once the play has begun.
    virtual void playCount(int count) = 0;

    // The scores as they stand, the pegs of one player moved on to a score, and the end of the
    // game with its winner.
    virtual void scores(const ScoreLine& line) = 0;
    virtual void clearBoard() = 0;
    virtual void movePegs(Player p, int score) = 0;
    virtual void gameOver(Player winner) = 0;
    // Points made, what for, and both scores after them.
    virtual void points(Player p, int points, Points kind, const PerPlayer<int>& score) = 0;

    // The table.
    virtual void clearTable() = 0;
    virtual void showCards(Row row, std::span<const Card> cards) = 0;
    virtual void showCuts(Card user, Card computer) = 0;
    virtual void clearCuts() = 0;
    virtual void showDiscardLetters(std::span<const Card> six) = 0;
    virtual void echoDiscard(int position, Card card) = 0;
    virtual void blankCardOfSix(int position) = 0;
    virtual void showKept(std::span<const Card> kept) = 0;
    virtual void showTurnUp(Card card) = 0;
    virtual void clearTurnUp() = 0;
    virtual void startSequence() = 0;
    virtual void clearSequence() = 0;
    // The letters of the user's unplayed cards, and the one chosen echoed.
    virtual void showPlayLetters(std::span<const Card> unplayed) = 0;
    virtual void echoPlay(int position, Card card) = 0;
    // A card played, with the count it makes; the user's hand is the unplayed cards closed up,
    // the card played last; a go said.
    virtual void playComputerCard(Card card, int count) = 0;
    virtual void playUserCard(std::span<const Card> hand, int count) = 0;
    virtual void userGoes() = 0;
    virtual void clearUserHand() = 0;
    // The counting.
    virtual void startCount() = 0;
    virtual void clearCountedCards() = 0;
    // The scorer's own delay before the total.
    virtual void beforeTotal() = 0;
    virtual void echoClaimDigit(int which, int key) = 0;
    virtual void askClaimConfirmation(int claim) = 0;

    // A hint, until it is cleared.
    virtual void showHint(const Hint& hint) = 0;
    virtual void clearHint() = 0;

    // The game as it stands, before every key the game reads.
    virtual void table(const GameRecord&) {}
};

}  // namespace crib
