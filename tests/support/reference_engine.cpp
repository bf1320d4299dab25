/*
 * Computes the play, the counts and the winning chances of a hand by enumeration and full search.
 * A view of the table is replayed into a position, the cards the other may hold are dealt out in
 * turn, and afterCard and bestOf call each other to play such a position to its end. An Ending
 * decides whether that end is worth points or a chance of winning, and chanceAfterThePlay adds the
 * counts in their order. Separately, selfPlayHand plays a shuffled hand with the strong computer
 * in both seats, and chancesFrom turns lists of such scores into a table of winning chances.
 */
#include "support/reference_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "rules/hand_count.hpp"

namespace crib::reference {

namespace {

// [rules: house, standard][owner's need - 1][other's need - 1], in 1/10000.
#include "rules/win_table.inc"

constexpr int kLimit = 31;

// Jack, queen and king (11 to 13) count ten; rank 0, which marks a go in the play events, gives 0.
int valueOf(int rank) { return rank > 10 ? 10 : rank; }

// The box flag matters only through the flush rule it selects.
int countOf(const std::array<Card, 4>& four, Card turnUp, RuleSet rules, bool box) {
    const std::array<Card, 5> five = {four[0], four[1], four[2], four[3], turnUp};
    return countHand(five, flushRule(rules, box)).total();
}

std::vector<Card> wholePack() {
    std::vector<Card> pack;
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r)
            pack.push_back(makeCard(r, Suit{static_cast<std::int8_t>(s)}));
    return pack;
}

bool holds(const std::vector<Card>& cards, Card c) {
    return std::find(cards.begin(), cards.end(), c) != cards.end();
}

// Every way of choosing k of the n items, as lists of positions, one by one.
void eachChoice(int n, int k, const std::function<void(const std::vector<int>&)>& visit) {
    // One list is reused for every choice, so a visitor must copy what it wants to keep. With k of
    // 0 the visitor is called once with an empty list, which playFigures needs once the other has
    // played all four cards.
    std::vector<int> pick(static_cast<std::size_t>(k));
    std::function<void(int, int)> step = [&](int from, int placed) {
        if (placed == k) {
            visit(pick);
            return;
        }
        // Starting past the last position taken keeps the positions rising: 0, 1 is visited and 1,
        // 0 is not.
        for (int i = from; i < n; ++i) {
            pick[static_cast<std::size_t>(placed)] = i;
            step(i + 1, placed + 1);
        }
    };
    step(0, 0);
}

// A short list of ranks kept in place, so that a position is copied cheaply.
template <int N>
struct Ranks {
    std::array<int, N> at{};
    int n = 0;
    // There is no bounds check, so N must cover the largest case: four cards in a hand, and eight
    // in a sequence that takes both hands.
    void push_back(int r) { at[static_cast<std::size_t>(n++)] = r; }
    void clear() { n = 0; }
    bool empty() const { return n == 0; }
    int size() const { return n; }
    int* begin() { return at.data(); }
    int* end() { return at.data() + n; }
    const int* begin() const { return at.data(); }
    const int* end() const { return at.data() + n; }
    int& operator[](std::size_t i) { return at[i]; }
    const int& operator[](std::size_t i) const { return at[i]; }
    // The later ranks move down one place and keep their order. end() depends on n, so n may fall
    // only after the copy.
    void erase(int* it) {
        std::copy(it + 1, end(), it);
        --n;
    }
    template <class List>
    void assign(const List& list) {
        clear();
        for (int r : list) push_back(r);
    }
};

// The rest of the play with every card known. Seat 0 is self.
struct Play {
    RuleSet rules = RuleSet::House;
    std::array<Ranks<4>, 2> held;
    Ranks<8> sequence;
    int count = 0;
    // A seat's go stands until the count returns to 0.
    std::array<bool, 2> go{};
    int turn = 0;
    // The seat that played the latest card, which takes the point when neither can go on.
    int last = 1;
    // Points gained from the starting position on, not the scores of the game.
    std::array<int, 2> points{};
};

// What the end of the play is worth to self: the margin, or (with a goal) the chance of
// winning, the game over the moment a player reaches what it needs.
struct Ending {
    // When false, need and worth are not read, so a default Ending asks for the margin in points.
    bool toWin = false;
    std::array<int, 2> need{};
    std::function<double(int, int)> worth;  // the chance, from the play's points of each
};

double bestOf(Play p, const Ending& e);

// Points to a seat; true when they win the game.
bool award(Play& p, const Ending& e, int seat, int points) {
    p.points[static_cast<std::size_t>(seat)] += points;
    return e.toWin &&
           p.points[static_cast<std::size_t>(seat)] >= e.need[static_cast<std::size_t>(seat)];
}

// Seen from seat 0, as the chance from worth is, so that bestOf can compare the two.
double won(int seat) { return seat == 0 ? 1.0 : 0.0; }

double endOf(const Play& p, const Ending& e) {
    if (e.toWin) return e.worth(p.points[0], p.points[1]);
    return p.points[0] - p.points[1];
}

// Plays card i of the seat to move and returns what the position is then worth to self. The
// position is a copy, so the caller can try its other cards from the same start. The card must fit
// within 31, which bestOf and playFigures check first.
double afterCard(Play p, int i, const Ending& e) {
    const int m = p.turn;
    auto& mine = p.held[static_cast<std::size_t>(m)];
    const int rank = mine[static_cast<std::size_t>(i)];
    mine.erase(mine.begin() + i);
    // Scored before the card joins the sequence, since pegPoints takes the cards and the count as
    // they were. After 4, 5 at count 9, a 6 brings 2 for fifteen and 3 for the run.
    const int points = pegPoints(std::span<const int>(p.sequence.begin(), p.sequence.end()), rank,
                                 p.count, p.rules);
    p.sequence.push_back(rank);
    p.count += valueOf(rank);
    p.last = m;
    if (award(p, e, m, points)) return won(m);
    const bool thirtyOne = p.count == kLimit;
    // The search has to stop here: with both hands empty, bestOf would find no card for either
    // seat, start a new sequence and call itself without end.
    if (p.held[0].empty() && p.held[1].empty()) {
        // A last card that makes 31 has had its two points from pegPoints and gets no further one.
        if (!thirtyOne && award(p, e, m, 1)) return won(m);  // the last card
        return endOf(p, e);
    }
    if (thirtyOne) {
        p.sequence.clear();
        p.count = 0;
        p.go = {};
    }
    p.turn = 1 - m;
    return bestOf(p, e);
}

// Both seats play their best with every card in sight: seat 0 takes the highest value, seat 1 the
// lowest. At least one seat must still hold a card.
double bestOf(Play p, const Ending& e) {
    const int m = p.turn;
    const auto& mine = p.held[static_cast<std::size_t>(m)];
    std::vector<int> fits;
    for (int i = 0; i < static_cast<int>(mine.size()); ++i) {
        // Two cards of one rank make the same play: each rank is tried once.
        bool again = false;
        for (int j = 0; j < i; ++j)
            again = again || mine[static_cast<std::size_t>(j)] == mine[static_cast<std::size_t>(i)];
        if (!again && p.count + valueOf(mine[static_cast<std::size_t>(i)]) <= kLimit)
            fits.push_back(i);
    }
    // A seat with no cards left comes here too. So does a seat that has already said go, as the
    // count has only risen since; it hands the turn back and the opponent plays on alone.
    if (fits.empty()) {
        p.go[static_cast<std::size_t>(m)] = true;
        if (p.go[0] && p.go[1]) {
            // Neither can go on: one for the last card, and the other of the last player leads.
            if (award(p, e, p.last, 1)) return won(p.last);
            // With seat 0 the last to play, at 28, and no card of 3 or less on either side, seat 0
            // has had its point and seat 1 leads from 0.
            p.sequence.clear();
            p.count = 0;
            p.go = {};
            p.turn = 1 - p.last;
        } else {
            p.turn = 1 - m;
        }
        return bestOf(p, e);
    }
    // The starting values lie outside any margin or chance, so the first card tried replaces them.
    double best = m == 0 ? -1e9 : 1e9;
    for (int i : fits) {
        const double v = afterCard(p, i, e);
        best = m == 0 ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

// What self saw of the hand so far.
struct Seen {
    std::vector<Card> kept;
    std::vector<Card> held;  // self's cards not yet played
    std::vector<Card> otherPlayed;
    std::vector<int> sequence;
    int count = 0;
    std::array<bool, 2> go{};
    int last = 1;
    std::vector<Card> unseen;
};

// Replays the events of the view up to the present. Self's plays must be among its kept cards,
// because the erase below relies on finding them.
Seen seenIn(const TableView& v) {
    Seen s;
    std::vector<Card> discards(v.discards.begin(), v.discards.end());
    for (Card c : v.dealt) {
        auto at = std::find(discards.begin(), discards.end(), c);
        if (at != discards.end()) {
            discards.erase(at);
        } else {
            s.kept.push_back(c);
        }
    }
    s.held = s.kept;
    for (const PlayEvent& e : v.play) {
        const int who = e.bySelf ? 0 : 1;
        if (e.card.rank == 0) {
            s.go[static_cast<std::size_t>(who)] = true;
            if (s.go[0] && s.go[1]) {
                // The sequence starts afresh but `last` stays, as it changes only when a card is
                // played.
                s.sequence.clear();
                s.count = 0;
                s.go = {};
            }
            continue;
        }
        if (e.bySelf) {
            s.held.erase(std::find(s.held.begin(), s.held.end(), e.card));
        } else {
            s.otherPlayed.push_back(e.card);
        }
        s.sequence.push_back(e.card.rank);
        s.count += valueOf(e.card.rank);
        s.last = who;
        if (s.count == kLimit) {
            s.sequence.clear();
            s.count = 0;
            s.go = {};
        }
    }
    // What remains covers the other's unplayed cards, its two discards and the undealt pack: 45
    // cards before the other has played, and one fewer for each card it plays.
    for (Card c : wholePack()) {
        const bool seen = holds(std::vector<Card>(v.dealt.begin(), v.dealt.end()), c) ||
                          c == v.turnUp || holds(s.otherPlayed, c);
        if (!seen) s.unseen.push_back(c);
    }
    return s;
}

// Whether the other could have held `rest` (the cards it has not played) through the play of
// the view: at each of its goes, none of the cards it held fitted.
bool couldHold(const TableView& v, const std::vector<Card>& rest) {
    // The other's played cards are put back first, so that a go is tested against all it held at
    // that moment, including cards it played later.
    std::vector<Card> held = rest;
    for (const PlayEvent& e : v.play)
        if (!e.bySelf && e.card.rank != 0) held.push_back(e.card);
    int count = 0;
    std::array<bool, 2> go{};
    for (const PlayEvent& e : v.play) {
        const int who = e.bySelf ? 0 : 1;
        if (e.card.rank == 0) {
            // A go by the other at 25 rules out any hand that then held a card worth 6 or less.
            // Self's own goes say nothing about the other's cards.
            if (who == 1)
                for (Card c : held)
                    if (count + valueOf(c.rank) <= kLimit) return false;
            go[static_cast<std::size_t>(who)] = true;
            if (go[0] && go[1]) {
                count = 0;
                go = {};
            }
            continue;
        }
        if (who == 1) held.erase(std::find(held.begin(), held.end(), e.card));
        count += valueOf(e.card.rank);
        if (count == kLimit) {
            count = 0;
            go = {};
        }
    }
    return true;
}

struct Mean {
    double sum = 0;
    double squares = 0;
    double weight = 0;
    void add(double x, double w = 1) {
        sum += w * x;
        squares += w * x * x;
        weight += w;
    }
    // Some weight must have been added first, or this divides 0 by 0.
    double mean() const { return sum / weight; }
    // The standard deviation. Rounding can bring the difference slightly below zero when the
    // values are all alike, and the max keeps the root defined.
    double spread() const {
        const double m = mean();
        return std::sqrt(std::max(0.0, squares / weight - m * m));
    }
};

}  // namespace

// The sequence holds the cards since the count was last 0, without the new one, and count must be
// their sum.
int pegPoints(std::span<const int> sequence, int rank, int count, RuleSet rules) {
    int points = 0;
    const int total = count + valueOf(rank);
    if (total == 15) points += 2;
    if (total == kLimit) points += 2;
    int same = 0;
    // Only an unbroken stretch at the end counts, so a 7 on 7, 8 makes no pair.
    for (auto it = sequence.rbegin(); it != sequence.rend() && *it == rank; ++it) ++same;
    points += same * (same + 1);  // a pair 2, three of a kind 6, four 12
    // The new card needs one of the 14 places, so the sequence may hold 13 cards at most.
    std::array<int, 14> all{};
    std::copy(sequence.begin(), sequence.end(), all.begin());
    const int n = static_cast<int>(sequence.size()) + 1;
    all[static_cast<std::size_t>(n - 1)] = rank;
    // The longest tail is tried first and the first run found ends the search: 3, 4, 5, 6 scores 4
    // for its last card, not 4 and 3.
    for (int length = n; length >= 3; --length) {
        std::array<int, 14> tail{};
        std::copy(all.begin() + (n - length), all.begin() + n, tail.begin());
        bool run = true;
        if (rules == RuleSet::House) {
            // In the order played, each one above the one before, or each one below.
            const int step = tail[1] - tail[0];
            run = step == 1 || step == -1;
            for (int i = 1; i < length && run; ++i)
                run = tail[static_cast<std::size_t>(i)] - tail[static_cast<std::size_t>(i - 1)] ==
                      step;
        } else {
            // In any order: all different, and no gap between the lowest and the highest.
            int low = 14;
            int high = 0;
            for (int i = 0; i < length && run; ++i) {
                const int r = tail[static_cast<std::size_t>(i)];
                for (int j = 0; j < i; ++j) run = run && tail[static_cast<std::size_t>(j)] != r;
                low = std::min(low, r);
                high = std::max(high, r);
            }
            // 4, 6, 5 passes here, as 6 - 4 is 2 for three different cards; under the house rules
            // its first step of 2 has already ruled it out.
            run = run && high - low == length - 1;
        }
        if (run) {
            points += length;
            break;
        }
    }
    return points;
}

int pegPoints(const std::vector<int>& sequence, int rank, int count, RuleSet rules) {
    return pegPoints(std::span<const int>(sequence), rank, count, rules);
}

// The chance of the player who owns the box. A need outside 1 to kWinTableSide takes the nearest
// entry, so beyond the table the figure stops changing.
double shippedChance(RuleSet rules, int ownerNeed, int otherNeed) {
    const int o = std::clamp(ownerNeed, 1, kWinTableSide) - 1;
    const int p = std::clamp(otherNeed, 1, kWinTableSide) - 1;
    return kWinTable[rules == RuleSet::House ? 0 : 1][o][p] / 10000.0;
}

// The scores passed in already include the play. The order of the counts decides who wins: with a
// goal of 61, both at 55 and both hands worth 6, the player without the box wins.
double chanceAfterThePlay(RuleSet rules, int goal, bool selfBox, int selfScore, int otherScore,
                          int selfHand, int otherHand, int box) {
    // The one without the box counts first.
    if (!selfBox) {
        if (selfScore + selfHand >= goal) return 1;
        if (otherScore + otherHand >= goal) return 0;
        if (otherScore + otherHand + box >= goal) return 0;
        selfScore += selfHand;
        otherScore += otherHand + box;
        // Self owns the next box.
        return shippedChance(rules, goal - selfScore, goal - otherScore);
    }
    if (otherScore + otherHand >= goal) return 0;
    if (selfScore + selfHand >= goal) return 1;
    if (selfScore + selfHand + box >= goal) return 1;
    selfScore += selfHand + box;
    otherScore += otherHand;
    // The other owns the next box, so its need goes first and the table gives its chance; self has
    // what is left of 1.
    return 1 - shippedChance(rules, goal - otherScore, goal - selfScore);
}

// Hands that fit the other's goes weigh 1 and the rest 0.
PlayFigures playFigures(const TableView& v, bool chances) {
    return playFigures(
        v, chances, [&v](const std::vector<Card>& rest) { return couldHold(v, rest) ? 1.0 : 0.0; });
}

// Gives each card self can play now its mean result over the hands the other may hold, weighed by
// weightOf. The view must be at self's turn with its discards made, as four kept cards are read
// below.
PlayFigures playFigures(const TableView& v, bool chances,
                        const std::function<double(const std::vector<Card>&)>& weightOf) {
    const Seen s = seenIn(v);
    PlayFigures out;
    std::vector<int> firsts;  // positions in s.held
    for (int i = 0; i < static_cast<int>(s.held.size()); ++i) {
        if (s.count + valueOf(s.held[static_cast<std::size_t>(i)].rank) > kLimit) continue;
        // firsts and out.cards grow together, so index k means the same card in both, and in
        // margins and wins.
        firsts.push_back(i);
        out.cards.push_back({s.held[static_cast<std::size_t>(i)]});
    }
    if (firsts.empty()) return out;
    const int otherLeft = 4 - static_cast<int>(s.otherPlayed.size());
    Play start;
    start.rules = v.rules;
    for (Card c : s.held) start.held[0].push_back(c.rank);
    start.sequence.assign(s.sequence);
    start.count = s.count;
    start.go = s.go;
    start.turn = 0;
    start.last = s.last;

    // Taken once, as it does not depend on the other's cards; it uses the four kept cards, played
    // or not.
    const int selfHand =
        countOf({s.kept[0], s.kept[1], s.kept[2], s.kept[3]}, v.turnUp, v.rules, false);
    std::vector<Mean> margins(firsts.size());
    std::vector<Mean> wins(firsts.size());
    const int n = static_cast<int>(s.unseen.size());
    // Before the other has played a card this makes C(45, 4) = 148995 hands.
    eachChoice(n, otherLeft, [&](const std::vector<int>& pick) {
        std::vector<Card> rest;
        for (int i : pick) rest.push_back(s.unseen[static_cast<std::size_t>(i)]);
        const double w = weightOf(rest);
        if (w <= 0) return;
        ++out.hands;
        Play p = start;
        for (Card c : rest) p.held[1].push_back(c.rank);
        const Ending byPoints;
        for (std::size_t k = 0; k < firsts.size(); ++k) {
            // The card self means to play, found among the ranks as they stand.
            const int rank = s.held[static_cast<std::size_t>(firsts[k])].rank;
            const int at = static_cast<int>(std::find(p.held[0].begin(), p.held[0].end(), rank) -
                                            p.held[0].begin());
            margins[k].add(afterCard(p, at, byPoints), w);
        }
        if (!chances) return;
        // The other's whole four, and every two cards it can have put in the box, taken by
        // what the box then counts.
        std::array<Card, 4> four{};
        // The count after the play uses all four cards, so those already played join the ones
        // dealt out here.
        int f = 0;
        for (Card c : s.otherPlayed) four[static_cast<std::size_t>(f++)] = c;
        for (Card c : rest) four[static_cast<std::size_t>(f++)] = c;
        const int otherHand = countOf(four, v.turnUp, v.rules, false);
        // This leaves 41 cards, so the other's two discards can be any of 820 pairs.
        std::vector<Card> left;
        for (Card c : s.unseen)
            if (!holds(rest, c)) left.push_back(c);
        std::map<int, int> boxes;  // what the box counts, and in how many ways
        eachChoice(static_cast<int>(left.size()), 2, [&](const std::vector<int>& two) {
            ++boxes[countOf({v.discards[0], v.discards[1], left[static_cast<std::size_t>(two[0])],
                             left[static_cast<std::size_t>(two[1])]},
                            v.turnUp, v.rules, true)];
        });
        // The play is searched once for each different count of the box, weighed by the pairs that
        // make it, rather than 820 times. The counts cannot be averaged first, because the best
        // card may depend on them.
        for (const auto& [box, ways] : boxes) {
            Ending toWin;
            toWin.toWin = true;
            // The points in Play start at 0, so the needs are measured from the present scores.
            toWin.need = {v.winningScore - v.selfScore, v.winningScore - v.otherScore};
            toWin.worth = [&, box = box](int a, int b) {
                return chanceAfterThePlay(v.rules, v.winningScore, v.selfBox, v.selfScore + a,
                                          v.otherScore + b, selfHand, otherHand, box);
            };
            for (std::size_t k = 0; k < firsts.size(); ++k) {
                const int rank = s.held[static_cast<std::size_t>(firsts[k])].rank;
                const int at = static_cast<int>(
                    std::find(p.held[0].begin(), p.held[0].end(), rank) - p.held[0].begin());
                wins[k].add(afterCard(p, at, toWin), w * ways);
            }
        }
    });
    for (std::size_t k = 0; k < firsts.size(); ++k) {
        // With no hand of any weight the means would divide by 0, so the figures keep their
        // initial values.
        if (out.hands == 0) break;
        out.cards[k].margin = margins[k].mean();
        out.cards[k].marginSpread = margins[k].spread();
        if (chances) {
            out.cards[k].chance = wins[k].mean();
            out.cards[k].chanceSpread = wins[k].spread();
        }
    }
    return out;
}

// The mean margin of the whole play for four ranks, knowing no other cards. Suits are left out
// because the play scores by rank alone, and both seats play as if all cards were open.
double playTableMargin(RuleSet rules, bool selfBox, const std::array<int, 4>& ranks) {
    std::array<int, 14> left{};
    for (int r = 1; r <= 13; ++r) left[static_cast<std::size_t>(r)] = 4;
    for (int r : ranks) --left[static_cast<std::size_t>(r)];
    Play start;
    start.rules = rules;
    start.held[0].assign(ranks);
    start.turn = selfBox ? 1 : 0;  // the one without the box leads
    // The first card played overwrites this before it is read.
    start.last = 1 - start.turn;
    Mean margin;
    // Every four of the other's by ranks, each weighed by the ways the 48 cards make it.
    std::vector<int> four;
    // Ranks are added in rising order, repeats allowed, so each mix of four is met once.
    std::function<void(int, double)> visit = [&](int from, double ways) {
        if (four.size() == 4) {
            Play p = start;
            p.held[1].assign(four);
            margin.add(bestOf(p, Ending{}), ways);
            return;
        }
        for (int r = from; r <= 13; ++r) {
            const int already = static_cast<int>(std::count(four.begin(), four.end(), r));
            if (already >= left[static_cast<std::size_t>(r)]) continue;
            // With three of a rank left, taking one, two or three of them gives 3, 3 and 1 ways.
            // Over all the mixes the ways add up to C(48, 4) = 194580.
            four.push_back(r);
            // Taking one more of rank r: C(n, k + 1) / C(n, k) = (n - k) / (k + 1).
            visit(r, ways * (left[static_cast<std::size_t>(r)] - already) / (already + 1));
            four.pop_back();
        }
    };
    visit(1, 1.0);
    return margin.mean();
}

// Takes the points of the play and the box as given, rounded to whole points, and averages over
// the 46 cards that may turn up. It gives no value as soon as one turn-up makes the chance depend
// on the other's hand.
std::optional<double> keepChance(const TableView& v, const std::array<Card, 4>& kept,
                                 double playSelf, double playOther, double box) {
    const int goal = v.winningScore;
    const int selfPlay = static_cast<int>(std::lround(playSelf));
    const int otherPlay = static_cast<int>(std::lround(playOther));
    const int boxCount = static_cast<int>(std::lround(box));
    Mean chance;
    for (Card t : wholePack()) {
        if (holds(std::vector<Card>(v.dealt.begin(), v.dealt.end()), t)) continue;
        int self = v.selfScore;
        int other = v.otherScore;
        if (t.rank == kJack) {
            // The jack turned up: two to the owner of the box under the standard rules, to the
            // other player under the house rules.
            const bool toSelf = v.rules == RuleSet::Standard ? v.selfBox : !v.selfBox;
            (toSelf ? self : other) += 2;
        }
        // Below zero means not yet decided, as a chance lies between 0 and 1.
        double result = -1;
        if (self >= goal) {
            result = 1;
        } else if (other >= goal) {
            result = 0;
        } else {
            self += selfPlay;
            other += otherPlay;
            // Only totals are known for the play, not who scored when, so if both reach the goal
            // in it the win goes to the player without the box.
            const bool selfFirst = !v.selfBox;
            if (selfFirst ? self >= goal : other >= goal) {
                result = selfFirst ? 1 : 0;
            } else if (selfFirst ? other >= goal : self >= goal) {
                result = selfFirst ? 0 : 1;
            }
        }
        if (result < 0) {
            const int selfHand = countOf(kept, t, v.rules, false);
            // 29 is the highest count a hand can have.
            for (int otherHand = 0; otherHand <= 29; ++otherHand) {
                const double c = chanceAfterThePlay(v.rules, goal, v.selfBox, self, other, selfHand,
                                                    otherHand, boxCount);
                // Each count must give the same chance as the one before; the small allowance is
                // for rounding.
                if (result >= 0 && std::abs(c - result) > 1e-12) return std::nullopt;
                result = c;
            }
        }
        chance.add(result);
    }
    return chance.mean();
}

// Returns the scores in the order they fall, which chancesFrom relies on to see who reaches the
// goal first.
std::vector<Score> selfPlayHand(RuleSet rules, std::mt19937& random) {
    std::vector<Card> pack = wholePack();
    // The standard leaves the method of std::shuffle open, so one seed may deal different hands
    // under different standard libraries.
    std::shuffle(pack.begin(), pack.end(), random);
    const int owner = 1;
    std::array<TableView, 2> views;
    for (int seat = 0; seat < 2; ++seat) {
        TableView& v = views[static_cast<std::size_t>(seat)];
        v.rules = rules;
        v.winningScore = 1000;  // far from the end: the strong computer plays for points
        v.selfBox = seat == owner;
        std::copy(pack.begin() + 6 * seat, pack.begin() + 6 * seat + 6, v.dealt.begin());
    }
    std::array<std::array<Card, 4>, 2> kept{};
    std::array<Card, 4> box{};
    for (int seat = 0; seat < 2; ++seat) {
        TableView& v = views[static_cast<std::size_t>(seat)];
        // Both keeps are chosen before the turn-up is put in the views.
        const Keep k = chooseStrongKeep(v);
        v.discards = k.discarded;
        kept[static_cast<std::size_t>(seat)] = k.kept;
        box[static_cast<std::size_t>(2 * seat)] = k.discarded[0];
        box[static_cast<std::size_t>(2 * seat + 1)] = k.discarded[1];
    }
    const Card turnUp = pack[12];
    for (TableView& v : views) v.turnUp = turnUp;
    std::vector<Score> scores;
    auto score = [&](int seat, int points) {
        if (points > 0) scores.push_back({seat == owner, points});
    };
    if (turnUp.rank == kJack) score(rules == RuleSet::Standard ? owner : 1 - owner, 2);

    std::array<std::vector<Card>, 2> held = {std::vector<Card>(kept[0].begin(), kept[0].end()),
                                             std::vector<Card>(kept[1].begin(), kept[1].end())};
    std::vector<int> sequence;
    int count = 0;
    std::array<bool, 2> go{};
    int turn = 1 - owner;
    int last = owner;
    // Puts one event in both views, each from its own side; an empty card tells of a go.
    auto tell = [&](int seat, Card c) {
        views[static_cast<std::size_t>(seat)].play.push_back({true, c});
        views[static_cast<std::size_t>(1 - seat)].play.push_back({false, c});
    };
    while (!held[0].empty() || !held[1].empty()) {
        auto& mine = held[static_cast<std::size_t>(turn)];
        bool fits = false;
        for (Card c : mine) fits = fits || count + valueOf(c.rank) <= kLimit;
        // A seat whose hand is empty says go here too, which lets the other finish its cards.
        if (!fits) {
            tell(turn, Card{});
            go[static_cast<std::size_t>(turn)] = true;
            if (go[0] && go[1]) {
                score(last, 1);
                sequence.clear();
                count = 0;
                go = {};
                turn = 1 - last;
            } else {
                turn = 1 - turn;
            }
            continue;
        }
        // The view must be up to date here, since the strong computer chooses from the events told
        // so far; the card must come from this hand for the erase to find it.
        const Card c = chooseStrongCard(views[static_cast<std::size_t>(turn)]);
        mine.erase(std::find(mine.begin(), mine.end(), c));
        tell(turn, c);
        score(turn, pegPoints(sequence, c.rank, count, rules));
        sequence.push_back(c.rank);
        count += valueOf(c.rank);
        last = turn;
        if (held[0].empty() && held[1].empty()) {
            if (count != kLimit) score(turn, 1);
            break;
        }
        if (count == kLimit) {
            sequence.clear();
            count = 0;
            go = {};
        }
        turn = 1 - turn;
    }
    // The player without the box counts first, then the owner's hand, then the box.
    score(1 - owner, countOf(kept[static_cast<std::size_t>(1 - owner)], turnUp, rules, false));
    score(owner, countOf(kept[static_cast<std::size_t>(owner)], turnUp, rules, false));
    score(owner, countOf(box, turnUp, rules, true));
    return scores;
}

// Entry [o - 1][p - 1] is the chance that the owner of the box wins when it needs o points and the
// other needs p. There must be at least one hand, and each must score something: after a scoreless
// one, at(o, p) and at(p, o) would ask for each other without end.
std::vector<std::vector<double>> chancesFrom(const std::vector<std::vector<Score>>& hands,
                                             int side) {
    std::vector<std::vector<double>> w(static_cast<std::size_t>(side),
                                       std::vector<double>(static_cast<std::size_t>(side), -1));
    std::function<double(int, int)> at = [&](int o, int p) -> double {
        // A negative cell is not yet worked out. The reference stays good through the recursion
        // because w does not change size.
        double& cell = w[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(p - 1)];
        if (cell >= 0) return cell;
        double wins = 0;
        for (const auto& hand : hands) {
            int owner = o;
            int other = p;
            bool over = false;
            // The first to reach its need wins, whatever the rest of the hand holds. If the owner
            // needs 5 and scores 2 while the other needs 5 and scores 3, nobody has won, and the
            // hand adds 1 - at(2, 3).
            for (const Score& s : hand) {
                (s.toOwner ? owner : other) -= s.points;
                if (owner <= 0) {
                    wins += 1;
                    over = true;
                    break;
                }
                if (other <= 0) {
                    over = true;
                    break;
                }
            }
            // Nobody reached the goal: the other owns the next box.
            if (!over) wins += 1 - at(other, owner);
        }
        cell = wins / static_cast<double>(hands.size());
        return cell;
    };
    for (int o = 1; o <= side; ++o)
        for (int p = 1; p <= side; ++p) at(o, p);
    return w;
}

}  // namespace crib::reference
