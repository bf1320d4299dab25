#pragma once
// A slow, plain evaluator of the strong computer's figures, written apart from it to check them
// by value: every hand the other can hold taken one by one, every line of the play tried, no
// tables of its own, nothing cut short, nothing drawn. It shares with the game only the card
// and the count of a hand (and, for what follows the hand, the chances the game ships as data).
// It is meant for positions small enough to take whole.

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "rules/card.hpp"
#include "rules/rule_set.hpp"
#include "rules/strong.hpp"

namespace crib::reference {

// What a card scores as it is played: the ranks of the current sequence before it, its rank,
// the count before it.
int pegPoints(std::span<const int> sequence, int rank, int count, RuleSet rules);
int pegPoints(const std::vector<int>& sequence, int rank, int count, RuleSet rules);

// The chance that the owner of the box wins from the points each still needs at the start of
// a hand, as the game's data holds it (1/10000), read here on its own.
double shippedChance(RuleSet rules, int ownerNeed, int otherNeed);

// The chance that self wins once the play is over with these scores, the hands and the box
// counting what they count: the one without the box counts first, then the owner its hand and
// its box, and the first to reach the goal wins; else the next hand, the box passed.
double chanceAfterThePlay(RuleSet rules, int goal, bool selfBox, int selfScore, int otherScore,
                          int selfHand, int otherHand, int box);

// One card self could put down now, with its figures over every hand the other can hold.
struct CardFigure {
    Card card{};
    double margin = 0;        // self's play points less the other's to the end of the play
    double marginSpread = 0;  // their standard deviation over the other's hands
    double chance = -1;       // with `chances`: the chance of winning, playing out the hand
    double chanceSpread = 0;  // its standard deviation over the other's hands and box cards
};
struct PlayFigures {
    std::vector<CardFigure> cards;  // every card that fits, in the order self holds them
    long hands = 0;                 // the other's hands the margins were taken over
};
// Self is on turn in the play of `view`. With `chances`, also each card's chance of winning,
// over every hand the other can hold and every two cards it can have put in the box.
PlayFigures playFigures(const TableView& view, bool chances);
// The same with each hand the other can hold (its cards not yet played) weighed by `weightOf`,
// a hand of weight 0 left out; the spreads are then the weighted ones.
PlayFigures playFigures(const TableView& view, bool chances,
                        const std::function<double(const std::vector<Card>&)>& weightOf);

// The play table's entry for a keep: what self's four ranks make in the play less what the
// other makes, over every four the other can hold from the other 48 cards, the one without the
// box leading, both playing their best with every card face up.
double playTableMargin(RuleSet rules, bool selfBox, const std::array<int, 4>& ranks);

// Near the end, the chance of winning of one keep as the strong computer weighs it, over every
// turn-up, given the keep's average points in the play for each and the box's average count:
// the jack turned up, then the play's points (the one without the box first), then the
// counting in order. Empty when the answer would depend on what the other's hand counts.
std::optional<double> keepChance(const TableView& view, const std::array<Card, 4>& kept,
                                 double playSelf, double playOther, double box);

// One hand dealt from `random` and played by the strong computer against itself far from the
// end, and each score as it came: to the owner of the box or to the other.
struct Score {
    bool toOwner = false;
    int points = 0;
};
std::vector<Score> selfPlayHand(RuleSet rules, std::mt19937& random);

// The chance the owner of the box wins from the needs (1..side each) over these hands, by the
// definition: the first to reach the goal within a hand wins; else the game goes on, the box
// passed. [ownerNeed - 1][otherNeed - 1].
std::vector<std::vector<double>> chancesFrom(const std::vector<std::vector<Score>>& hands,
                                             int side);

}  // namespace crib::reference
