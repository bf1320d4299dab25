#pragma once
// The screen of the model as a view: the table drawn in its places, the game's messages in
// their frame with their pauses, the pegs on the board. Every word and pause of the screen is
// here; the drawing itself is Screen's.

#include "host/host.hpp"
#include "screen/screen.hpp"
#include "screen/view.hpp"

namespace crib {

class ScreenView : public View {
  public:
    explicit ScreenView(Host& host) : host_(host), screen_(host) {}

    // The message line's text of a message.
    static std::string words(const Message& m);

    void start() override { screen_.start(); }
    void hintsNote(bool on) override;
    void unsavedMark(bool shown) override;
    void notSaved(Saving why) override;
    void say(const Message& m, Pause pause) override;
    void sayDroppingTypedAhead(const Message& m) override;
    void playCount(int count) override { screen_.playCount(count); }
    void scores(const ScoreLine& line) override { screen_.scoreLine(line); }
    void clearBoard() override { screen_.clearBoard(); }
    void movePegs(Player p, int score) override { screen_.movePegs(p, score); }
    void gameOver(Player winner) override { screen_.pegOut(winner); }
    void points(Player, int, Points, const PerPlayer<int>&) override {}
    void clearTable() override { screen_.clearTable(); }
    void showCards(Row, std::span<const Card> cards) override { screen_.drawRow(cards); }
    void showCuts(Card user, Card computer) override { screen_.showCuts(user, computer); }
    void clearCuts() override { screen_.clearCuts(); }
    void showDiscardLetters(std::span<const Card>) override { screen_.showDiscardLetters(); }
    void echoDiscard(int position, Card) override { screen_.echoDiscard(position); }
    void blankCardOfSix(int position) override { screen_.blankCardOfSix(position); }
    void showKept(std::span<const Card> kept) override { screen_.showKept(kept); }
    void showTurnUp(Card card) override { screen_.showTurnUp(card); }
    void clearTurnUp() override { screen_.clearTurnUp(); }
    void startSequence() override { screen_.startSequence(); }
    void clearSequence() override { screen_.clearSequence(); }
    void showPlayLetters(std::span<const Card> unplayed) override {
        screen_.showPlayLetters(static_cast<int>(unplayed.size()));
    }
    void echoPlay(int position, Card) override { screen_.echoPlay(position); }
    void playComputerCard(Card card, int) override { screen_.playComputerCard(card); }
    void playUserCard(std::span<const Card> hand, int) override { screen_.playUserCard(hand); }
    void userGoes() override {}
    void clearUserHand() override { screen_.clearUserHand(); }
    void startCount() override { screen_.startCount(); }
    void clearCountedCards() override { screen_.clearCountedCards(); }
    void beforeTotal() override;
    void echoClaimDigit(int which, int key) override { screen_.echoClaimDigit(which, key); }
    void askClaimConfirmation(int) override { screen_.askClaimConfirmation(); }
    void showHint(const Hint& hint) override { screen_.showHint(hintWords(hint)); }
    // The hint row's text of a hint.
    static std::string hintWords(const Hint& hint);
    void clearHint() override { screen_.clearHint(); }

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

  private:
    Host& host_;
    Screen screen_;
    long pause_ = 0;  // the pause of the last message that named one, in the host's counts
};

}  // namespace crib
