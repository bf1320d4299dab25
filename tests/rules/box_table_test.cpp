// The box table and the keep odds, each entry checked against a plain count written apart:
// the box with any two of the other's, card by card; the rows as the box against the throws of
// a player who keeps by them; the odds of a keep as the share of the deals in which it is kept.

#include "rules/box_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "rules/hand_count.hpp"
#include "rules/keep.hpp"
#include "rules/play_table.hpp"

namespace crib {
namespace {

// Fifteens, pairs and runs of five ranks.
int rankCount(int a, int b, int c, int d, int e) {
    auto h = [](int r) { return makeCard(r, Suit::Hearts); };
    const HandCount n = countHand({h(a), h(b), h(c), h(d), h(e)}, Flush::Never);
    return n.fifteenPoints + n.pairPoints + n.runPoints;
}

// The box with the cards x and y in it, the other two any two of the 50 left and the turn-up
// any of the 48 left then, counted whole (knobs too) with no flush.
double boxWithAnyTwo(Card x, Card y) {
    std::vector<Card> rest;
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r) {
            const Card c = makeCard(r, static_cast<Suit>(s));
            if (!(c == x) && !(c == y)) rest.push_back(c);
        }
    double total = 0;
    long cases = 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
        for (std::size_t j = i + 1; j < rest.size(); ++j)
            for (std::size_t t = 0; t < rest.size(); ++t) {
                if (t == i || t == j) continue;
                total += countHand({x, y, rest[i], rest[j], rest[t]}, Flush::Never).total();
                ++cases;
            }
    return total / static_cast<double>(cases);
}

TEST(BoxTable, WithAnyTwoOfTheOthersItIsTheBoxCountedCardByCard) {
    // Knobs come in at a quarter a jack in the table; counted card by card a jack's suit is a
    // little more or less likely as the turn-up, by the suits beside it.
    const struct {
        Card x;
        Card y;
    } cases[] = {{makeCard(5, Suit::Hearts), makeCard(5, Suit::Spades)},
                 {makeCard(1, Suit::Hearts), makeCard(13, Suit::Clubs)},
                 {makeCard(7, Suit::Diamonds), makeCard(8, Suit::Spades)},
                 {makeCard(5, Suit::Clubs), makeCard(kJack, Suit::Hearts)},
                 {makeCard(2, Suit::Hearts), makeCard(3, Suit::Hearts)}};
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard})
        for (const auto& c : cases)
            EXPECT_NEAR(boxByPairs(rules, BoxThrow::AnyTwo, c.x.rank, c.y.rank),
                        boxWithAnyTwo(c.x, c.y), c.y.rank == kJack ? 0.02 : 0.005)
                << c.x.rank << "-" << c.y.rank;
}

// A player who keeps by the table: for each keep of six ranks, the four's average count over
// the turn-ups the six leave (a jack a quarter for knobs), what they make in the play, and the
// box by the table's row for its two, added by the box's owner and taken off by the other.
struct Keeper {
    RuleSet rules;
    bool owner;

    // Each keep's worth, with the four and the pair it throws.
    struct Choice {
        std::array<int, 4> four;
        int a;
        int b;
        double worth;
    };
    std::vector<Choice> choices(const std::array<int, 6>& six) const {
        std::vector<Choice> out;
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j) {
                std::array<int, 4> four{};
                int n = 0;
                for (int k = 0; k < 6; ++k)
                    if (k != i && k != j) four[static_cast<std::size_t>(n++)] = six[k];
                double hand = 0;
                for (int t = 1; t <= 13; ++t) {
                    const int left = 4 - static_cast<int>(std::count(six.begin(), six.end(), t));
                    hand += left * rankCount(four[0], four[1], four[2], four[3], t);
                }
                hand /= 46;
                hand += 0.25 * static_cast<double>(std::count(four.begin(), four.end(), kJack));
                std::array<Card, 4> cards{};
                for (int k = 0; k < 4; ++k) cards[k] = makeCard(four[k], Suit::Hearts);
                const ExpectedPlay e = expectedPlay(rules, owner, cards);
                const double box = boxByPairs(
                    rules, owner ? BoxThrow::OwnersGiven : BoxThrow::OthersGiven, six[i], six[j]);
                out.push_back(
                    {four, six[i], six[j], hand + e.self - e.other + (owner ? box : -box)});
            }
        return out;
    }
};

// Every set of six ranks, by the ways the pack deals it.
template <typename F>
void everySix(F&& f) {
    for (int a = 1; a <= 13; ++a)
        for (int b = a; b <= 13; ++b)
            for (int c = b; c <= 13; ++c)
                for (int d = c; d <= 13; ++d)
                    for (int e = d; e <= 13; ++e)
                        for (int g = e; g <= 13; ++g) {
                            const std::array<int, 6> six = {a, b, c, d, e, g};
                            double ways = 1;
                            bool possible = true;
                            for (int r = 1; r <= 13; ++r) {
                                const int n =
                                    static_cast<int>(std::count(six.begin(), six.end(), r));
                                possible = possible && n <= 4;
                                // 4 choose n
                                const int choose[] = {1, 4, 6, 4, 1};
                                if (n <= 4) ways *= choose[n];
                            }
                            if (possible) f(six, ways);
                        }
}

TEST(BoxTable, EachRowIsTheBoxAgainstTheThrowsOfAPlayerWhoKeepsByTheOther) {
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        // How often each pair of ranks goes to the box from the owner and from the other.
        std::array<std::array<double, 14 * 14>, 2> thrown{};
        for (int owner = 0; owner < 2; ++owner) {
            const Keeper keeper{rules, owner == 1};
            everySix([&](const std::array<int, 6>& six, double ways) {
                const auto choices = keeper.choices(six);
                const auto best = std::max_element(
                    choices.begin(), choices.end(),
                    [](const auto& x, const auto& y) { return x.worth < y.worth; });
                thrown[owner][best->a * 14 + best->b] += ways;
            });
        }
        // The box of a pair against the other side's throws, each the likelier or the less
        // likely by the cards of its ranks the pair leaves in the pack.
        auto boxAgainst = [&](int a, int b, const std::array<double, 14 * 14>& theirs) {
            double sum = 0;
            double all = 0;
            for (int c = 1; c <= 13; ++c)
                for (int d = c; d <= 13; ++d) {
                    std::array<int, 14> left{};
                    left.fill(4);
                    --left[a];
                    --left[b];
                    const double beside =
                        c == d ? left[c] * (left[c] - 1) / 2.0 / 6 : double(left[c]) * left[d] / 16;
                    const double w = theirs[c * 14 + d] * beside;
                    if (w == 0) continue;
                    --left[c];
                    --left[d];
                    double box = 0;
                    for (int t = 1; t <= 13; ++t) box += left[t] * rankCount(a, b, c, d, t);
                    box /= 48;
                    box += 0.25 * ((a == kJack) + (b == kJack) + (c == kJack) + (d == kJack));
                    sum += w * box;
                    all += w;
                }
            return sum / all;
        };
        for (const auto& [a, b] : {std::pair{5, 5}, {5, 10}, {1, 13}, {10, 13}, {7, 8}, {5, 11}}) {
            // A pair near a tie between two keeps moves a row a little from one round to the
            // next: the table is the average of those rounds.
            EXPECT_NEAR(boxByPairs(rules, BoxThrow::OwnersGiven, a, b), boxAgainst(a, b, thrown[0]),
                        0.02)
                << a << "-" << b;
            EXPECT_NEAR(boxByPairs(rules, BoxThrow::OthersGiven, a, b), boxAgainst(a, b, thrown[1]),
                        0.02)
                << a << "-" << b;
        }
        // The non-dealer keeps its fives out of the dealer's box, the dealer puts them in.
        EXPECT_LT(boxByPairs(rules, BoxThrow::OwnersGiven, 5, 5),
                  boxByPairs(rules, BoxThrow::AnyTwo, 5, 5));
        EXPECT_GT(boxByPairs(rules, BoxThrow::OthersGiven, 5, 5),
                  boxByPairs(rules, BoxThrow::AnyTwo, 5, 5));
    }
}

TEST(BoxTable, TheOddsOfAKeepAreTheShareOfTheDealsThatKeepIt) {
    // Over the two other ranks it may have been dealt, each by the cards left, the share of the
    // keeps of the six that are this four, a keep a point worse eight times less often.
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard})
        for (bool owner : {false, true})
            for (const std::array<int, 4> four :
                 {std::array{5, 5, 10, 11}, {1, 2, 3, 4}, {1, 6, 9, 13}, {4, 5, 6, 6}}) {
                const Keeper keeper{rules, owner};
                double sum = 0;
                double all = 0;
                for (int x = 1; x <= 13; ++x)
                    for (int y = x; y <= 13; ++y) {
                        std::array<int, 14> left{};
                        left.fill(4);
                        for (int r : four) --left[r];
                        const double w =
                            x == y ? left[x] * (left[x] - 1) / 2.0 : double(left[x]) * left[y];
                        if (w == 0) continue;
                        std::array<int, 6> six = {four[0], four[1], four[2], four[3], x, y};
                        std::sort(six.begin(), six.end());
                        const auto choices = keeper.choices(six);
                        double most = -1e9;
                        for (const auto& c : choices) most = std::max(most, c.worth);
                        double these = 0;
                        double every = 0;
                        for (const auto& c : choices) {
                            const double e = std::pow(8.0, c.worth - most);
                            every += e;
                            std::array<int, 4> kept = c.four;
                            std::sort(kept.begin(), kept.end());
                            if (kept == four) these += e;
                        }
                        sum += w * these / every;
                        all += w;
                    }
                const double expected = sum / all;
                EXPECT_NEAR(keepOdds(rules, owner, four), expected, 0.02 * expected + 2e-6)
                    << four[0] << four[1] << four[2] << four[3] << (owner ? " owner" : "");
            }
    // A pair of fives and a jack with a ten is a keep; four ranks far apart are not.
    EXPECT_GT(keepOdds(RuleSet::House, false, {5, 5, 10, 11}),
              20 * keepOdds(RuleSet::House, false, {1, 6, 9, 13}));
}

}  // namespace
}  // namespace crib
