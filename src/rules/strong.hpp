#pragma once
// The strong computer: a keep and a play chosen from what a player at the table can see, and
// nothing more, to make the most of its points or, near the end, of its chance to win. The
// coach asks the same functions with the user's view.
//
// "Self" is the player whose view it is, who chooses: the computer, or the user when the coach
// asks; "other" is the one across the table.
//
// Every choice is a pure function of a TableView. Where the unseen cards are too many to take
// one by one, they are drawn from a seed made from the view itself, so the same view gives the
// same choice on every machine, and the work done is counted in hands, not in time.

#include <array>
#include <vector>

#include "rules/card.hpp"
#include "rules/keep.hpp"
#include "rules/rule_set.hpp"

namespace crib {

// One step of the play as the table saw it: a card put down, or a go (card.rank == 0).
struct PlayEvent {
    bool bySelf = false;  // by the player whose view this is
    Card card{};
    bool operator==(const PlayEvent&) const = default;
};

// What one player at the table sees, at any moment of a hand.
struct TableView {
    RuleSet rules = RuleSet::House;
    int winningScore = 121;
    int selfScore = 0;
    int otherScore = 0;
    bool selfBox = false;             // who owns the box this hand
    std::array<Card, 6> dealt{};      // self's six cards, as dealt
    std::array<Card, 2> discards{};   // self's two in the box; rank 0 until self has chosen
    Card turnUp{};                    // rank 0 until the cut
    std::vector<PlayEvent> play;      // every card played and every go said, in order
    std::array<Card, 4> otherHand{};  // rank 0 until shown in the counting
    std::array<Card, 4> box{};        // rank 0 until shown
};

// What the play looks like from a view: self's cards still in hand (in the order kept), the
// count, the current sequence, and what the other player still holds.
struct PlayState {
    std::vector<Card> selfUnplayed;
    std::vector<Card> otherPlayed;  // every card the other has put down this hand
    std::vector<Card> sequence;     // the current sequence, since the last reset
    int count = 0;
    int otherLeft = 4;             // cards the other still holds
    int otherLeastValue = 1;       // the other's goes tell its cards are worth at least this
    std::array<bool, 2> saidGo{};  // [0] self's, [1] the other's, in the current sequence
    bool lastBySelf = false;       // who put down the last card
};
PlayState playState(const TableView& view);

// How the strong computer weighs its choices. Everything on is the strong level; the parts
// may be switched off one at a time to measure what each is worth.
struct StrongStyle {
    bool keepForThePlay = true;  // a keep weighs the play that follows, not only the counts
    bool playToWin = true;       // near the end, choices by the chance of winning, not points
};

// True when the end of the game is near enough that the chance of winning, not the points,
// decides: either player is within this many points of the winning score.
inline constexpr int kEndInReach = 30;
bool endInReach(const TableView& view);

// The chance that a player wins the game from the start of a hand, from the points each still
// needs, with the box or without it. From the table the project computes by the strong
// computer playing itself (src/rules/win_table.inc).
double chanceToWin(RuleSet rules, int selfNeed, int otherNeed, bool selfBox);

// One keep of the six cards as the strong computer weighs it.
struct StrongKeepValue {
    int pattern = 0;       // the index in kKeepPatterns
    double hand = 0;       // the kept four's average count over the unseen turn-ups
    double box = 0;        // the box's average count (added for its owner, taken off for the
                           // other)
    double playSelf = 0;   // the points self expects in the play that follows
    double playOther = 0;  // the points the other player expects in it
    double total = 0;      // hand +/- box + playSelf - playOther
    double chance = -1;    // the chance of winning the game, when the end is in reach; else -1
};
struct StrongKeep {
    std::array<StrongKeepValue, kKeepPatterns.size()> keeps;  // in the order of kKeepPatterns
    int best = 0;  // the chosen keep: highest chance in reach of the end, else highest total
};

// Every keep of view.dealt, weighed for the player of the view (its discards are not looked
// at). The best is the strong computer's keep.
StrongKeep strongKeeps(const TableView& view, StrongStyle style = {});
Keep chooseStrongKeep(const TableView& view, StrongStyle style = {});

// One card the player on turn could put down, as the strong engine weighs it.
struct StrongCardValue {
    Card card{};
    double margin = 0;   // self's play points minus the other's from this card to the end of the
                         // play, averaged over the hands the other can hold
    double chance = -1;  // the chance of winning, when the end is in reach; else -1
};
struct StrongPlay {
    std::vector<StrongCardValue> cards;  // every card that fits, in the order of selfUnplayed
    int best = -1;                       // the index in cards of the choice; -1: a go
    int hands = 0;                       // the other's hands it was weighed over
    bool exact = true;                   // every hand the other can hold, each by its weight;
                                         // else hands drawn from the view's seed
};

// Every card the player of the view can put down now, when it is its turn in the play.
StrongPlay strongPlays(const TableView& view, StrongStyle style = {});
// The strong computer's card; rank 0 when no card fits (a go).
Card chooseStrongCard(const TableView& view, StrongStyle style = {});

}  // namespace crib
