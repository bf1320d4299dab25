// Makes src/rules/box_table.inc: what the box is worth, by the ranks of the two cards a player
// puts in it, when the other player's two are not any two cards but the two its keep sends.
//
// Both players keep by the same rule: of the fifteen keeps of six, the one whose four count
// most on average over the turn-ups, with what the four make in the play that follows (the play
// table) and the box: added by its owner, taken off by the other, valued by this table. The
// table is then made again from the keeps it leads to, over all 18,395 sets of six ranks (each
// by the number of ways the pack deals it), until no keep changes: a fixed point. Suits are
// left aside (a jack in the box counts its knobs a quarter of the time; flushes are left to the
// exact count of the keep), and so is what the rest of the deal takes from the pack.
//
// Each rule set has three rows of 91 entries, one per pair of ranks (lowest first, in order):
//   0: the box with the other's two any two of the pack (the plain value, as a base),
//   1: the box with the owner's two given and the other's two by its keep,
//   2: the box with the other's two given and the owner's two by its keep.
//   build/box-table > src/rules/box_table.inc
//   build/box-table --show     the rows at a few pairs, as JSON, from the table in the game
// The program is one thread and one order: the same table on every machine.
#include "rules/box_table.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rules/hand_count.hpp"
#include "rules/keep.hpp"
#include "rules/play_table.hpp"

namespace {

using namespace crib;

constexpr int kPairs = kRankPairs;
constexpr double kKnobs = 0.25;  // a jack in the hand or the box: the turn-up of its suit
constexpr double kKeepOddsPerPoint = 8;

int rankPoints(const std::array<int, 5>& r) {
    auto c = [](int rank) { return makeCard(rank, Suit::Hearts); };
    const HandCount h = countHand({c(r[0]), c(r[1]), c(r[2]), c(r[3]), c(r[4])}, Flush::Never);
    return h.fifteenPoints + h.pairPoints + h.runPoints;
}

int choose(int n, int k) {
    if (k < 0 || k > n) return 0;
    int r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

struct PairRanks {
    int a;
    int b;
};
std::array<PairRanks, kPairs> pairRanks() {
    std::array<PairRanks, kPairs> p{};
    for (int a = 1; a <= 13; ++a)
        for (int b = a; b <= 13; ++b) p[static_cast<std::size_t>(rankPairIndex(a, b))] = {a, b};
    return p;
}

// The box of the four ranks of two pairs over every turn-up the pack has left.
double boxOf(PairRanks x, PairRanks y) {
    std::array<int, 14> used{};
    for (int r : {x.a, x.b, y.a, y.b}) ++used[static_cast<std::size_t>(r)];
    double total = 0;
    for (int t = 1; t <= 13; ++t) {
        const int n = 4 - used[static_cast<std::size_t>(t)];
        if (n > 0) total += n * rankPoints({x.a, x.b, y.a, y.b, t});
    }
    double v = total / 48.0;
    for (int r : {x.a, x.b, y.a, y.b}) v += r == kJack ? kKnobs : 0;
    return v;
}

// How much likelier the other's pair y is beside the pair x than in a whole pack: the cards of
// its ranks x leaves, over the cards of its ranks in the pack.
double waysBeside(PairRanks x, PairRanks y) {
    std::array<int, 14> left{};
    left.fill(4);
    --left[static_cast<std::size_t>(x.a)];
    --left[static_cast<std::size_t>(x.b)];
    if (y.a == y.b) return choose(left[static_cast<std::size_t>(y.a)], 2) / 6.0;
    return static_cast<double>(left[static_cast<std::size_t>(y.a)]) *
           left[static_cast<std::size_t>(y.b)] / 16.0;
}

// One set of six ranks: its ways, and each keep's pair thrown and its worth without the box.
struct Six {
    double ways = 0;
    std::array<int, 15> toss{};
    std::array<int, 15> four{};                     // the rankFourIndex of each keep
    std::array<std::array<double, 15>, 2> worth{};  // [owner: no, yes][keep]
};

Six sixOf(const std::array<int, 6>& r, RuleSet rules) {
    std::array<int, 14> of{};
    for (int x : r) ++of[static_cast<std::size_t>(x)];
    Six s;
    s.ways = 1;
    for (int k = 1; k <= 13; ++k) s.ways *= choose(4, of[static_cast<std::size_t>(k)]);
    for (int p = 0; p < 15; ++p) {
        const auto& pat = kKeepPatterns[static_cast<std::size_t>(p)];
        std::array<int, 4> keep{};
        std::array<bool, 6> kept{};
        for (int i = 0; i < 4; ++i) {
            keep[static_cast<std::size_t>(i)] =
                r[static_cast<std::size_t>(pat[static_cast<std::size_t>(i)])];
            kept[static_cast<std::size_t>(pat[static_cast<std::size_t>(i)])] = true;
        }
        std::array<int, 2> toss{};
        int t = 0;
        for (int i = 0; i < 6; ++i)
            if (!kept[static_cast<std::size_t>(i)])
                toss[static_cast<std::size_t>(t++)] = r[static_cast<std::size_t>(i)];
        s.toss[static_cast<std::size_t>(p)] = rankPairIndex(toss[0], toss[1]);
        s.four[static_cast<std::size_t>(p)] = rankFourIndex(keep);
        // The hand over the 46 turn-ups the six leave.
        double hand = 0;
        for (int u = 1; u <= 13; ++u) {
            const int n = 4 - of[static_cast<std::size_t>(u)];
            if (n > 0) hand += n * rankPoints({keep[0], keep[1], keep[2], keep[3], u});
        }
        hand /= 46.0;
        for (int k : keep) hand += k == kJack ? kKnobs : 0;
        std::array<Card, 4> cards{};
        for (int i = 0; i < 4; ++i)
            cards[static_cast<std::size_t>(i)] =
                makeCard(keep[static_cast<std::size_t>(i)], Suit::Hearts);
        for (int owner = 0; owner < 2; ++owner) {
            const ExpectedPlay e = expectedPlay(rules, owner == 1, cards);
            s.worth[static_cast<std::size_t>(owner)][static_cast<std::size_t>(p)] =
                hand + e.self - e.other;
        }
    }
    return s;
}

// Every set of six ranks, lowest first.
std::vector<std::array<int, 6>> allSixRanks() {
    std::vector<std::array<int, 6>> out;
    std::array<int, 6> r{};
    auto visit = [&](auto&& self, int from, int placed) -> void {
        if (placed == 6) {
            out.push_back(r);
            return;
        }
        for (int k = from; k <= 13; ++k) {
            int same = 0;
            for (int i = 0; i < placed; ++i) same += r[static_cast<std::size_t>(i)] == k ? 1 : 0;
            if (same >= 4) continue;
            r[static_cast<std::size_t>(placed)] = k;
            self(self, k, placed + 1);
        }
    };
    visit(visit, 1, 0);
    return out;
}

std::vector<Six> allSixes(RuleSet rules) {
    std::vector<Six> sixes;
    for (const auto& r : allSixRanks()) sixes.push_back(sixOf(r, rules));
    return sixes;
}

using Row = std::array<double, kPairs>;

// How often each pair is thrown by a player who owns the box (owner) or not, keeping by the
// rows: `own` values its pairs in its own box, `given` in the other's.
Row thrown(const std::vector<Six>& sixes, bool owner, const Row& row) {
    Row q{};
    double all = 0;
    for (const Six& s : sixes) {
        int best = 0;
        double bestValue = -1e9;
        for (int p = 0; p < 15; ++p) {
            const double box = row[static_cast<std::size_t>(s.toss[static_cast<std::size_t>(p)])];
            const double v =
                s.worth[owner ? 1 : 0][static_cast<std::size_t>(p)] + (owner ? box : -box);
            if (v > bestValue) {
                bestValue = v;
                best = p;
            }
        }
        q[static_cast<std::size_t>(s.toss[static_cast<std::size_t>(best)])] += s.ways;
        all += s.ways;
    }
    for (double& v : q) v /= all;
    return q;
}

// The box of each pair against the other's pairs thrown as often as q says.
Row against(const Row& q, const std::array<PairRanks, kPairs>& ranks, const std::vector<Row>& box) {
    Row out{};
    for (int x = 0; x < kPairs; ++x) {
        double sum = 0;
        double ways = 0;
        for (int y = 0; y < kPairs; ++y) {
            const double w =
                q[static_cast<std::size_t>(y)] *
                waysBeside(ranks[static_cast<std::size_t>(x)], ranks[static_cast<std::size_t>(y)]);
            sum += w * box[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            ways += w;
        }
        out[static_cast<std::size_t>(x)] = sum / ways;
    }
    return out;
}

struct Rows;
std::array<std::array<double, kRankFours>, 2> keepOdds(RuleSet rules, const Rows& rows);

struct Rows {
    Row plain;
    Row owners;
    Row others;
    std::array<std::array<double, kRankFours>, 2> odds{};  // [owner: no, yes][rankFourIndex]
    int rounds = 0;
    double moved = 0;  // the most an entry moved in the last round
};

Rows rowsFor(RuleSet rules) {
    const auto ranks = pairRanks();
    std::vector<Row> box(kPairs);
    for (int x = 0; x < kPairs; ++x)
        for (int y = 0; y < kPairs; ++y)
            box[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                boxOf(ranks[static_cast<std::size_t>(x)], ranks[static_cast<std::size_t>(y)]);
    // Any two cards of the pack: each pair by its ways.
    Row any{};
    for (int y = 0; y < kPairs; ++y) {
        const PairRanks p = ranks[static_cast<std::size_t>(y)];
        any[static_cast<std::size_t>(y)] = p.a == p.b ? 6 : 16;
    }
    Rows rows;
    rows.plain = against(any, ranks, box);
    const std::vector<Six> sixes = allSixes(rules);
    Row owners = rows.plain;
    Row others = rows.plain;
    // Each round makes the rows again from the keeps of the last; near a keep that is as good as
    // another a pair may be thrown one round and not the next, so round k moves the rows only
    // 1/(k+1) of the way (each row the average of the rows the rounds made), for 2,000 rounds or
    // until no entry moves by more than a millionth of a point.
    for (int round = 1; round <= 2000; ++round) {
        const double step = 1.0 / (round + 1);
        const Row o = against(thrown(sixes, false, others), ranks, box);
        const Row n = against(thrown(sixes, true, owners), ranks, box);
        double moved = 0;
        for (int x = 0; x < kPairs; ++x) {
            const auto i = static_cast<std::size_t>(x);
            const double a = owners[i] + step * (o[i] - owners[i]);
            const double b = others[i] + step * (n[i] - others[i]);
            moved = std::max({moved, std::abs(a - owners[i]), std::abs(b - others[i])});
            owners[i] = a;
            others[i] = b;
        }
        rows.rounds = round;
        rows.moved = moved;
        if (moved < 1e-6) break;
    }
    rows.owners = owners;
    rows.others = others;
    rows.odds = keepOdds(rules, rows);
    return rows;
}

// How likely a good player is to keep four ranks: over every two it may have been dealt with
// them (each by the ways the pack holds them), the chance it keeps these four of the six, when
// it weighs each keep as the rows do and takes one a point worse kKeepOddsPerPoint times less
// often (a player near the best keep may see the hand another way).
std::array<std::array<double, kRankFours>, 2> keepOdds(RuleSet rules, const Rows& rows) {
    std::array<std::array<double, kRankFours>, 2> odds{};
    for (int a = 1; a <= 13; ++a)
        for (int b = a; b <= 13; ++b)
            for (int c = b; c <= 13; ++c)
                for (int d = c; d <= 13; ++d) {
                    const std::array<int, 4> four = {a, b, c, d};
                    const int index = rankFourIndex(four);
                    std::array<int, 14> left{};
                    left.fill(4);
                    for (int r : four) --left[static_cast<std::size_t>(r)];
                    for (int owner = 0; owner < 2; ++owner) {
                        const Row& row = owner == 1 ? rows.owners : rows.others;
                        double sum = 0;
                        double ways = 0;
                        for (int x = 1; x <= 13; ++x)
                            for (int y = x; y <= 13; ++y) {
                                const int nx = left[static_cast<std::size_t>(x)];
                                const int ny = left[static_cast<std::size_t>(y)];
                                const double w = x == y ? choose(nx, 2) : nx * ny;
                                if (w == 0) continue;
                                std::array<int, 6> six = {a, b, c, d, x, y};
                                std::sort(six.begin(), six.end());
                                const Six s = sixOf(six, rules);
                                std::array<double, 15> v{};
                                double most = -1e9;
                                for (int p = 0; p < 15; ++p) {
                                    const auto i = static_cast<std::size_t>(p);
                                    const double box = row[static_cast<std::size_t>(s.toss[i])];
                                    v[i] = s.worth[static_cast<std::size_t>(owner)][i] +
                                           (owner == 1 ? box : -box);
                                    most = std::max(most, v[i]);
                                }
                                double all = 0;
                                double these = 0;
                                for (int p = 0; p < 15; ++p) {
                                    const auto i = static_cast<std::size_t>(p);
                                    const double e = std::pow(kKeepOddsPerPoint, v[i] - most);
                                    all += e;
                                    if (s.four[i] == index) these += e;
                                }
                                sum += w * these / all;
                                ways += w;
                            }
                        odds[static_cast<std::size_t>(owner)][static_cast<std::size_t>(index)] =
                            sum / ways;
                    }
                }
    return odds;
}

void show() {
    const struct {
        const char* name;
        int a;
        int b;
    } pairs[] = {{"5-5", 5, 5},    {"5-10", 5, 10}, {"2-3", 2, 3},  {"A-K", 1, 13},
                 {"10-K", 10, 13}, {"7-8", 7, 8},   {"J-5", 5, 11}, {"9-K", 9, 13}};
    std::printf("{");
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        std::printf("%s\"%s\":{", rules == RuleSet::House ? "" : ",",
                    rules == RuleSet::House ? "house" : "standard");
        bool first = true;
        for (const auto& p : pairs) {
            std::printf("%s\"%s\":[%.3f,%.3f,%.3f]", first ? "" : ",", p.name,
                        boxByPairs(rules, BoxThrow::AnyTwo, p.a, p.b),
                        boxByPairs(rules, BoxThrow::OwnersGiven, p.a, p.b),
                        boxByPairs(rules, BoxThrow::OthersGiven, p.a, p.b));
            first = false;
        }
        std::printf("}");
    }
    std::printf("}\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--show") == 0) {
        show();
        return 0;
    }
    if (argc != 1) {
        std::fputs("usage: box-table [--show]\n", stderr);
        return 2;
    }
    std::printf(
        "// Made by build/box-table (bench/box_table.cpp): for each rule set (house, standard),\n"
        "// the box by the ranks of a pair thrown (lowest first, in order): with any two of the\n"
        "// other's, with the other's two by its keep when the pair is the owner's, and with the\n"
        "// owner's two by its keep when the pair is the other's; in 1/1000 points.\n"
        "// Regenerate: build/box-table > src/rules/box_table.inc\n"
        "constexpr std::int32_t kBoxTable[2][3][%d] = {\n",
        kPairs);
    std::array<std::array<std::array<double, kRankFours>, 2>, 2> odds{};
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        const Rows rows = rowsFor(rules);
        std::fprintf(stderr, "%s: %d rounds, the last moved %.2g points\n",
                     rules == RuleSet::House ? "house" : "standard", rows.rounds, rows.moved);
        std::printf("{\n");
        for (const Row* row : {&rows.plain, &rows.owners, &rows.others}) {
            std::printf("{");
            for (int x = 0; x < kPairs; ++x)
                std::printf("%ld,%s", std::lround(1000 * (*row)[static_cast<std::size_t>(x)]),
                            x % 13 == 12 ? "\n" : "");
            std::printf("},\n");
        }
        std::printf("},\n");
        odds[rules == RuleSet::Standard ? 1 : 0] = rows.odds;
    }
    std::printf("};\n");
    std::printf(
        "// For each rule set, for a player who does not own the box and one who does, and each\n"
        "// set of four ranks (as the play table orders them): the chance a good player keeps\n"
        "// them when they are four of its six, in 1/1,000,000 (never less than 1).\n"
        "constexpr std::int32_t kKeepOdds[2][2][%d] = {\n",
        kRankFours);
    for (const auto& byRules : odds) {
        std::printf("{");
        for (const auto& row : byRules) {
            std::printf("{");
            for (int i = 0; i < kRankFours; ++i)
                std::printf("%ld,%s",
                            std::max(1L, std::lround(1e6 * row[static_cast<std::size_t>(i)])),
                            i % 13 == 12 ? "\n" : "");
            std::printf("},\n");
        }
        std::printf("},\n");
    }
    std::printf("};\n");
}
