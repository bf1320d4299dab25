#include "rules/pegging_search.hpp"

#include <algorithm>
#include <limits>

#include "rules/card.hpp"
#include "rules/pegging.hpp"

namespace crib {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Search {
    RuleSet rules;
    const PlayEnd& end;

    // Points for a seat; true when they end the game.
    bool award(Pegging& s, int seat, int points) const {
        s.points[seat] += points;
        return end.need[seat] != 0 && s.points[seat] >= end.need[seat];
    }

    PlayOutcome won(const Pegging& s, int seat) const { return {seat == 0 ? 1.0 : 0.0, s.points}; }

    PlayOutcome leaf(const Pegging& s) const {
        if (!end.worth) return {static_cast<double>(s.points[0] - s.points[1]), s.points};
        return {end.worth(s.points[0], s.points[1]), s.points};
    }

    // The steps no one chooses: the end of the play, the reset after two goes, a go.
    // Returns true with `out` set when the play (or the game) ends here.
    bool forced(Pegging& s, PlayOutcome& out) const {
        for (;;) {
            if (s.left[0] == 0 && s.left[1] == 0) {
                if (s.count != kPlayLimit && award(s, s.last, 1)) {
                    out = won(s, s.last);
                } else {
                    out = leaf(s);
                }
                return true;
            }
            if (s.saidGo[0] && s.saidGo[1]) {
                if (s.count != kPlayLimit && award(s, s.last, 1)) {
                    out = won(s, s.last);
                    return true;
                }
                s.length = 0;
                s.count = 0;
                s.saidGo = {};
            }
            const int m = s.turn;
            bool fits = false;
            for (int i = 0; i < s.left[m]; ++i)
                fits = fits || s.count + rankValue(s.ranks[m][i]) <= kPlayLimit;
            if (fits) return false;
            s.saidGo[m] = true;
            s.turn = 1 - m;
        }
    }

    // Seat s.turn puts down its card i. Returns true when that ends the game.
    bool put(Pegging& s, int i) const {
        const int m = s.turn;
        const int rank = s.ranks[m][i];
        const PegPoints p =
            pegPoints(std::span<const int>(s.sequence.data(), static_cast<std::size_t>(s.length)),
                      rank, s.count, rules);
        s.ranks[m][i] = s.ranks[m][s.left[m] - 1];
        --s.left[m];
        s.last = m;
        s.count += rankValue(rank);
        s.sequence[static_cast<std::size_t>(s.length++)] = rank;
        if (s.count == kPlayLimit) {
            s.length = 0;
            s.saidGo = {true, true};
        }
        s.turn = 1 - m;
        return p.total() != 0 && award(s, m, p.total());
    }

    PlayOutcome after(const Pegging& from, int i, double alpha, double beta) const {
        Pegging s = from;
        const int m = s.turn;
        if (put(s, i)) return won(s, m);
        return value(s, alpha, beta);
    }

    PlayOutcome value(Pegging s, double alpha, double beta) const {
        PlayOutcome out;
        if (forced(s, out)) return out;
        const int m = s.turn;
        // Each rank once: two cards of one rank lead to the same play. The cards that score
        // most at once are tried first, so that the others are more often cut short.
        std::array<int, 4> order{};
        std::array<int, 4> gain{};
        int n = 0;
        unsigned tried = 0;
        for (int i = 0; i < s.left[m]; ++i) {
            const int rank = s.ranks[m][i];
            if (s.count + rankValue(rank) > kPlayLimit || (tried & (1u << rank)) != 0) continue;
            tried |= 1u << rank;
            const int g = pegPoints(std::span<const int>(s.sequence.data(),
                                                         static_cast<std::size_t>(s.length)),
                                    rank, s.count, rules)
                              .total();
            int k = n++;
            while (k > 0 && gain[k - 1] < g) {
                order[k] = order[k - 1];
                gain[k] = gain[k - 1];
                --k;
            }
            order[k] = i;
            gain[k] = g;
        }
        PlayOutcome best;
        best.value = m == 0 ? -kInfinity : kInfinity;
        for (int j = 0; j < n; ++j) {
            const PlayOutcome o = after(s, order[j], alpha, beta);
            if (m == 0 ? o.value > best.value : o.value < best.value) best = o;
            if (m == 0) {
                alpha = std::max(alpha, o.value);
            } else {
                beta = std::min(beta, o.value);
            }
            if (alpha >= beta) break;
        }
        return best;
    }
};

}  // namespace

PlayOutcome playOut(const Pegging& from, RuleSet rules, const PlayEnd& end, int first) {
    const Search search{rules, end};
    if (first < 0) return search.value(from, -kInfinity, kInfinity);
    return search.after(from, first, -kInfinity, kInfinity);
}

}  // namespace crib
