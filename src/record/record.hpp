#pragma once
// The record of a game: the state that lives from one step of a hand to the next (the scores,
// who owns the box, the pack, the hands, the box and the turn-up, the sequence of the play,
// whose turn it is and who has said go), the points each player has made by kind, and a
// consistency check of all of it. Nothing here draws, reads a key or decides a rule.

#include <array>
#include <string>
#include <vector>

#include "record/card_row.hpp"
#include "record/player.hpp"
#include "rules/card.hpp"
#include "rules/shuffle.hpp"
#include "rules/strong.hpp"

namespace crib {

// What points were made for; every point of the game is added as one of these.
enum class Points : std::uint8_t {
    Fifteen,    // in the play: the count made 15
    ThirtyOne,  // in the play: the count made 31
    Pair,       // in the play: a pair, pairs royal, double pairs royal
    Run,        // in the play: a run of three or more
    Go,         // in the play: one for the last card of a sequence that stopped short of 31
    LastCard,   // one for the last card of the play, unless it made 31
    Jack,       // a jack turned up
    Hand,       // the count of a hand (for the user: what the claim scored)
    Box,        // the count of the box (for the user: what the claim scored)
    Claim,      // the computer's: what the user's wrong claims gave away
    kKinds
};

// A step of the play: a card put down, or a go said (card.rank == 0).
struct PlayStep {
    Player who = Player::User;
    Card card{};
    bool operator==(const PlayStep&) const = default;
};

// A card the user put down in the play, and what the table showed the user just before it.
struct UserPlay {
    TableView view;
    Card card{};
};

// One hand as a review of the game tells it.
struct HandHistory {
    Player boxOwner = Player::Computer;
    Card turnUp;
    std::array<Card, 6> userSix{};  // the user's six cards, in order of rank
    bool discarded = false;         // the user's two cards have gone to the box
    std::array<Card, 4> userKeep{};
    std::array<Card, 2> userDiscards{};  // in the order chosen
    struct Claim {
        Points kind;  // Hand or Box
        int claimed;
        int count;
    };
    std::vector<Claim> claims;
    PerPlayer<int> pegging;           // points made in the play of this hand
    std::vector<UserPlay> userPlays;  // every card the user put down in the play, in order
};

// What the results keep of a game beyond the scores and the points by kind, under the names
// the results and --stats give them.
struct Tally {
    PerPlayer<int> dealt;        // hands in which the player dealt (owned the box)
    PerPlayer<int> handDealing;  // points for the player's hand in the hands that player dealt
    PerPlayer<int> handOther;    // and in the hands the other player dealt
    struct Claims {              // the user's claims for a hand or a box:
        int right = 0;           // right,
        int over = 0;            // too high,
        int under = 0;           // too low
    } claims;
    std::vector<int> handScores;  // the true count of each of the user's hands
};

struct GameRecord {
    PerPlayer<int> score;  // points so far, 0 to 121 and beyond
    PerPlayer<std::array<int, static_cast<int>(Points::kKinds)>> pointsFor{};  // score by kind
    Player boxOwner = Player::Computer;  // the computer owns the first box

    // The hand. The pack is shuffled afresh before every deal; the hands, the box and the
    // turn-up are its first thirteen cards.
    Pack pack{};
    bool shuffled = false;  // false until the first shuffle
    // Six cards each after the deal, the four kept after the discards: the computer's in the
    // order dealt, the user's in order of rank.
    PerPlayer<CardRow<6>> hand;
    CardRow<4> box;  // the user's two discards in the order chosen, then the computer's two
    Card turnUp;     // the thirteenth card of the pack, fixed at the deal

    // The play to 31.
    // The cards not yet played, in the order each player's choice sees them: the computer's
    // in the order dealt, the user's by rank; a card played is first exchanged with the last.
    PerPlayer<CardRow<4>> unplayed;
    CardRow<8> sequence;               // the current sequence, in the order played; emptied at 31
    int count = 0;                     // the count of the current sequence, 0 to 31
    Player turn = Player::User;        // whose turn it is to play or say go
    Player lastPlayer = Player::User;  // who played the last card so far
    PerPlayer<bool> saidGo;            // who has said go in the current sequence
    std::vector<PlayStep> played;      // every card put down and every go said this hand

    // What the table has shown of the hand beyond each player's own cards: the turn-up once
    // cut, each hand and the box once counted.
    bool turnUpShown = false;
    PerPlayer<bool> handShown;
    bool boxShown = false;

    // The score each player's pegs on the board stand for: they catch up with score one
    // player at a time.
    PerPlayer<int> pegged;

    int hands = 0;  // hands begun so far
    Tally tally;
    std::vector<HandHistory> history;  // the hands so far, the one being played last
};

// True for the points made in the play: fifteen, thirty-one, pairs, runs, the go and the last
// card.
constexpr bool madeInThePlay(Points k) {
    return k == Points::Fifteen || k == Points::ThirtyOne || k == Points::Pair ||
           k == Points::Run || k == Points::Go || k == Points::LastCard;
}

// The points a player has made in the play, over the whole game.
int playPoints(const GameRecord& r, Player p);

// Adds points to a player's score and to its kind, in a hand whose box boxOwner owns.
void addPoints(GameRecord& r, Player p, int points, Points kind, Player boxOwner);

// A hand begun with boxOwner's box: counted, the box counted for its owner, and its story
// started, which the caller goes on to fill.
HandHistory& beginHand(GameRecord& r, Player boxOwner);

// The user's claim for a hand or a box (kind) against the true count: tallied as right, too
// high or too low, the hand's count kept, and the claim told in the hand's story.
void addClaim(GameRecord& r, Points kind, int claimed, int count);

// The empty text when the record is consistent; otherwise what is wrong: the pack holds the 52
// cards once, the count is at most 31 and is the sum of the sequence, the unplayed cards are
// among the cards kept, and the thirteen cards dealt are the hands, the box and the turn-up.
std::string recordProblem(const GameRecord& r);

}  // namespace crib
