/*
 * Keeps a game's running totals in step with the story of each hand, and checks its cards for
 * contradictions. beginHand opens a history entry, and addPoints and addClaim write to the newest
 * one, so it has to run before a hand's points and claims come in. With an empty history those two
 * still update the totals and skip the per-hand part. recordProblem changes nothing and returns
 * the first contradiction it meets.
 */
#include "record/record.hpp"

#include <algorithm>

#include "rules/pegging.hpp"

namespace crib {

void addPoints(GameRecord& r, Player p, int points, Points kind, Player boxOwner) {
    r.score[p] += points;
    r.pointsFor[p][static_cast<int>(kind)] += points;
    if (madeInThePlay(kind) && !r.history.empty()) r.history.back().pegging[p] += points;
    if (kind == Points::Hand)
        (p == boxOwner ? r.tally.handDealing : r.tally.handOther)[p] += points;
}

// The returned reference points into r.history, so the next beginHand may invalidate it when the
// vector grows.
HandHistory& beginHand(GameRecord& r, Player boxOwner) {
    ++r.hands;
    ++r.tally.dealt[boxOwner];
    HandHistory& hand = r.history.emplace_back();
    hand.boxOwner = boxOwner;
    return hand;
}

// Only tallies: the score is untouched, so points for the claim have to go through addPoints. A
// claim of 8 against a count of 6 goes under over.
void addClaim(GameRecord& r, Points kind, int claimed, int count) {
    Tally& tally = r.tally;
    ++(claimed == count  ? tally.claims.right
       : claimed > count ? tally.claims.over
                         : tally.claims.under);
    if (kind == Points::Hand) tally.handScores.push_back(count);
    if (!r.history.empty()) r.history.back().claims.push_back({kind, claimed, count});
}

int playPoints(const GameRecord& r, Player p) {
    int sum = 0;
    for (int k = 0; k < static_cast<int>(Points::kKinds); ++k)
        if (madeInThePlay(static_cast<Points>(k)))
            sum += r.pointsFor[p][static_cast<std::size_t>(k)];
    return sum;
}

namespace {

bool validCard(Card c) { return c.rank >= 1 && c.rank <= 13 && c.suit >= 1 && c.suit <= 4; }

template <std::size_t N>
bool holds(const CardRow<N>& row, Card c) {
    return std::find(row.begin(), row.end(), c) != row.end();
}

}  // namespace

std::string recordProblem(const GameRecord& r) {
    if (r.shuffled) {
        std::array<bool, 52> seen{};
        for (Card c : r.pack) {
            if (!validCard(c)) return "the pack holds a card that is no card";
            // Suit 1 rank 1 gives 0 and suit 4 rank 13 gives 51; validCard has to pass first to
            // keep the index inside seen.
            const int index = 13 * (c.suit - 1) + c.rank - 1;
            if (seen[index]) return "the pack holds a card twice";
            seen[index] = true;
        }
    }
    if (r.count < 0 || r.count > kPlayLimit) return "the count is past 31";
    int sum = 0;
    for (Card c : r.sequence) sum += cardValue(c);
    if (!r.sequence.empty() && sum != r.count) return "the count is not the sequence's sum";
    for (Player p : {Player::Computer, Player::User}) {
        if (r.unplayed[p].size() > r.hand[p].size()) return "more cards unplayed than held";
        for (Card c : r.unplayed[p])
            if (!holds(r.hand[p], c)) return "an unplayed card is not in its player's hand";
    }
    // Once both hands are down to four, the thirteen cards dealt are all accounted for.
    if (r.shuffled && r.hand[Player::Computer].size() == 4 && r.hand[Player::User].size() == 4 &&
        r.box.size() == 4) {
        // The size tests above make this 4 + 4 + 4 cards, leaving n at 12 for the turn-up.
        std::array<Card, 13> dealt{};
        int n = 0;
        for (Player p : {Player::Computer, Player::User})
            for (Card c : r.hand[p]) dealt[n++] = c;
        for (Card c : r.box) dealt[n++] = c;
        dealt[n] = r.turnUp;
        for (Card c : dealt) {
            // Order is not compared: thirteen different cards, each found once among the pack's
            // first thirteen, must be the same set.
            const auto inPack = std::count(r.pack.begin(), r.pack.begin() + 13, c);
            const auto inDealt = std::count(dealt.begin(), dealt.end(), c);
            if (inPack != 1 || inDealt != 1)
                return "the hands, box and turn-up are not the cards dealt";
        }
    }
    return {};
}

}  // namespace crib
