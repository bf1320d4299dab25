#pragma once
// The game told in lines of plain text, for a screen reader, a braille display, a plain
// terminal or a script: each event once, in order, in words a speech synthesizer reads well;
// every prompt one line that ends with the keys it takes; no cursor movement, no renditions,
// no pause. ASCII, unless the player asks for the suits' symbols; no line is longer than 80
// characters.

#include <optional>
#include <string>
#include <string_view>

#include "host/host.hpp"
#include "screen/view.hpp"

namespace crib {

// How the lines name a card: "four of hearts" (the default: a speech synthesizer reads it as
// a person would say it), "4h" (short, for a braille display's few cells), or "4♥" (short, with
// the suits' symbols in UTF-8).
enum class CardWords { Long, Short, Symbols };

// The name of a card in those words.
std::string cardWords(Card card, CardWords words);

// Text cut into lines of at most width characters, at a blank where one is near: the lines
// after the first start with two blanks. Every line ends with a line end.
std::string wrapped(std::string_view text, std::size_t width = 80);

// The keys the lines answer themselves, which no prompt of the game takes.
inline constexpr int kStandingKey = '=';  // where the game stands
inline constexpr int kAgainKey = '!';     // the last thing said, again

class LinesView : public View {
  public:
    explicit LinesView(Host& host, CardWords words = CardWords::Long)
        : host_(host), words_(words) {}

    // What the keys of the lines say: the game as it stands, or what was last said; empty for
    // any other key.
    std::string answer(int key) const;
    // Where the game stands: both scores, whose box, the cards in hand with their letters,
    // the turn-up, the count and the cards of this sequence, and what the game waits for
    // (answer(kStandingKey)).
    // A game taken up where it stopped: the standing, then the prompt it stopped at.
    void resumed();

    void start() override;
    void hintsNote(bool on) override;
    void unsavedMark(bool shown) override;
    void notSaved(Saving why) override;
    void say(const Message& m, Pause pause) override;
    void sayDroppingTypedAhead(const Message& m) override;
    void playCount(int count) override { count_ = count; }
    void scores(const ScoreLine& line) override;
    void clearBoard() override {}
    void movePegs(Player, int) override {}
    void gameOver(Player winner) override;
    void points(Player p, int points, Points kind, const PerPlayer<int>& score) override;
    void clearTable() override {}
    void showCards(Row row, std::span<const Card> cards) override;
    void showCuts(Card user, Card computer) override;
    void clearCuts() override {}
    void showDiscardLetters(std::span<const Card> six) override;
    void echoDiscard(int position, Card card) override;
    void blankCardOfSix(int) override {}
    void showKept(std::span<const Card> kept) override;
    void showTurnUp(Card card) override;
    void clearTurnUp() override {}
    void startSequence() override { playing_ = true; }
    void clearSequence() override;
    void showPlayLetters(std::span<const Card> unplayed) override;
    void echoPlay(int position, Card card) override;
    void playComputerCard(Card card, int count) override;
    void playUserCard(std::span<const Card> hand, int count) override;
    void userGoes() override;
    void clearUserHand() override { playing_ = false; }
    void startCount() override {}
    void clearCountedCards() override {}
    void beforeTotal() override {}
    void echoClaimDigit(int, int) override {}
    void askClaimConfirmation(int claim) override;
    void showHint(const Hint& hint) override;
    void clearHint() override {}
    void table(const GameRecord& record) override;

  private:
    // Says text (one or more sentences) as lines; a prompt is remembered as what the game
    // waits for.
    void tell(std::string_view text);
    void prompt(std::string_view text);
    std::string card(Card c) const { return cardWords(c, words_); }
    std::string lettered(std::span<const Card> cards) const;
    std::string listed(std::span<const Card> cards) const;
    std::string scoresText(const PerPlayer<int>& score) const;

    Host& host_;
    CardWords words_;
    std::string last_;    // the last thing said
    std::string prompt_;  // the prompt the game waits at, as said
    std::string promptText_;
    std::string standing_;  // where the game stands, as of the last key read
    PerPlayer<int> score_;
    std::optional<Player> boxOwner_;
    int count_ = 0;
    int hand_ = 0;          // hands dealt so far
    int left_ = 0;          // the user's cards left to play
    bool playing_ = false;  // from the first card of the play to the last
    bool hints_ = false;
    Card discards_[2]{};  // the user's two cards for the box, as chosen
};

}  // namespace crib
