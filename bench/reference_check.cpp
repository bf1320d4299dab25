// The strong computer against the plain reference of tests/support over many positions in the
// play small enough to take whole: random cards that fit are played until it is one player's
// turn holding one to four cards while the other holds at most two (one near the end, where
// the reference also takes every two cards of the box; three in one position of eight, where
// the engine draws its hands), under each rule set, either seat, far from the end or with both
// players within 30 of it. Prints one line of JSON: the positions
// by kind, the largest difference of a margin, and of a chance, also as a share of the error
// the engine's draw of 96 hands allows (four standard errors).
// With --win-hands N, also the table of chances against its definition: N hands of the strong
// computer against itself under each rule set, dealt and scored by the reference, and every
// entry where each needs 1 to 10 recomputed from them, the largest difference also in standard
// errors of those hands.
//   build/reference-check [--positions N] [--win-hands N]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "rules/strong.hpp"
#include "support/reference_engine.hpp"

namespace {

using namespace crib;

std::vector<Card> pack() {
    std::vector<Card> p;
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r) p.push_back(makeCard(r, Suit{static_cast<std::int8_t>(s)}));
    return p;
}

struct Made {
    TableView view;
    bool thirtyOne = false;  // a 31 was made in the play so far
    bool go = false;         // a go was said
};

// A position reached by random play, or none when the play did not come to one.
bool makePosition(std::mt19937& random, bool nearTheEnd, bool drawn, Made& made) {
    std::vector<Card> p = pack();
    std::shuffle(p.begin(), p.end(), random);
    TableView& v = made.view;
    v = TableView{};
    v.rules = random() % 2 ? RuleSet::Standard : RuleSet::House;
    v.selfBox = random() % 2 == 1;
    std::copy(p.begin(), p.begin() + 6, v.dealt.begin());
    v.discards = {v.dealt[4], v.dealt[5]};
    v.turnUp = p[12];
    if (nearTheEnd) {
        v.selfScore = 100 + static_cast<int>(random() % 20);
        v.otherScore = 100 + static_cast<int>(random() % 20);
    } else {
        v.selfScore = static_cast<int>(random() % 80);
        v.otherScore = static_cast<int>(random() % 80);
    }
    std::array<std::vector<Card>, 2> held = {std::vector<Card>(p.begin(), p.begin() + 4),
                                             std::vector<Card>(p.begin() + 6, p.begin() + 10)};
    // Three of the other's cards are more hands than the engine takes one by one: it draws.
    const std::size_t otherMost = nearTheEnd ? 1 : drawn ? 3 : 2;
    int turn = v.selfBox ? 1 : 0;
    int count = 0;
    int last = 1 - turn;
    std::array<bool, 2> go{};
    while (!held[0].empty() || !held[1].empty()) {
        auto& mine = held[static_cast<std::size_t>(turn)];
        std::vector<std::size_t> fits;
        for (std::size_t i = 0; i < mine.size(); ++i)
            if (count + cardValue(mine[i]) <= 31) fits.push_back(i);
        if (turn == 0 && !fits.empty() && held[1].size() <= otherMost &&
            (!drawn || held[1].size() == 3))
            return true;
        if (fits.empty()) {
            v.play.push_back({turn == 0, Card{}});
            made.go = true;
            go[static_cast<std::size_t>(turn)] = true;
            if (go[0] && go[1]) {
                count = 0;
                go = {};
                turn = 1 - last;
            } else {
                turn = 1 - turn;
            }
            continue;
        }
        const std::size_t i = fits[random() % fits.size()];
        v.play.push_back({turn == 0, mine[i]});
        count += cardValue(mine[i]);
        mine.erase(mine.begin() + static_cast<long>(i));
        last = turn;
        if (count == 31) {
            made.thirtyOne = true;
            count = 0;
            go = {};
        }
        turn = 1 - turn;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int positions = 200;
    int winHands = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--positions") == 0 && i + 1 < argc &&
            std::atoi(argv[i + 1]) > 0) {
            positions = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--win-hands") == 0 && i + 1 < argc &&
                   std::atoi(argv[i + 1]) > 0) {
            winHands = std::atoi(argv[++i]);
        } else {
            std::fputs("usage: reference-check [--positions N] [--win-hands N]\n", stderr);
            return 2;
        }
    }
    if (winHands > 0) {
        constexpr int kSide = 10;
        for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
            std::mt19937 deal(rules == RuleSet::House ? 101 : 103);
            std::vector<std::vector<reference::Score>> hands;
            for (int n = 0; n < winHands; ++n)
                hands.push_back(reference::selfPlayHand(rules, deal));
            const auto w = reference::chancesFrom(hands, kSide);
            double largest = 0;
            double sigmas = 0;
            for (int o = 1; o <= kSide; ++o) {
                for (int p = 1; p <= kSide; ++p) {
                    const double mine =
                        w[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(p - 1)];
                    const double d = std::abs(chanceToWin(rules, o, p, true) - mine);
                    const double sigma = std::sqrt(std::max(mine * (1 - mine), 0.01) / winHands);
                    largest = std::max(largest, d);
                    sigmas = std::max(sigmas, d / sigma);
                }
            }
            std::printf(
                "{\"win_table\":\"%s\",\"hands\":%d,\"entries\":%d,"
                "\"largest_difference\":%.4f,\"largest_in_standard_errors\":%.2f}\n",
                rules == RuleSet::House ? "house" : "standard", winHands, kSide * kSide, largest,
                sigmas);
        }
    }
    std::mt19937 random(31);
    long made = 0, cards = 0, near = 0, standard = 0, selfBox = 0, thirtyOne = 0, goes = 0;
    std::array<long, 5> byHeld{};
    double marginDiff = 0, chanceDiff = 0, chanceShare = 0, drawnShare = 0, drawnDiff = 0;
    long drawnPositions = 0;
    long outside = 0;
    while (made < positions) {
        const bool nearTheEnd = made % 2 == 1;
        const bool drawn = made % 8 == 0;
        Made m;
        if (!makePosition(random, nearTheEnd, drawn, m)) continue;
        const TableView& v = m.view;
        const StrongPlay e = strongPlays(v);
        const reference::PlayFigures r = reference::playFigures(v, nearTheEnd);
        if (e.cards.size() != r.cards.size() || e.exact == drawn) {
            ++outside;
            continue;
        }
        ++made;
        drawnPositions += drawn ? 1 : 0;
        near += nearTheEnd ? 1 : 0;
        standard += v.rules == RuleSet::Standard ? 1 : 0;
        selfBox += v.selfBox ? 1 : 0;
        thirtyOne += m.thirtyOne ? 1 : 0;
        goes += m.go ? 1 : 0;
        ++byHeld[static_cast<std::size_t>(playState(v).selfUnplayed.size())];
        for (std::size_t k = 0; k < r.cards.size(); ++k) {
            ++cards;
            const double md = std::abs(e.cards[k].margin - r.cards[k].margin);
            if (drawn) {
                // The engine draws 256 hands: four standard errors of their mean.
                const double allowed = 4 * r.cards[k].marginSpread / 16;
                drawnDiff = std::max(drawnDiff, md);
                if (md > 1e-9) drawnShare = std::max(drawnShare, allowed > 0 ? md / allowed : 1e9);
            } else {
                marginDiff = std::max(marginDiff, md);
            }
            if (!nearTheEnd) continue;
            const double d = std::abs(e.cards[k].chance - r.cards[k].chance);
            chanceDiff = std::max(chanceDiff, d);
            const double allowed = 4 * r.cards[k].chanceSpread / std::sqrt(96.0);
            if (d > 1e-9) chanceShare = std::max(chanceShare, allowed > 0 ? d / allowed : 1e9);
        }
    }
    std::printf(
        "{\"positions\":%ld,\"cards\":%ld,\"near_the_end\":%ld,\"standard\":%ld,"
        "\"self_owns_the_box\":%ld,\"after_31\":%ld,\"after_a_go\":%ld,"
        "\"holding\":{\"1\":%ld,\"2\":%ld,\"3\":%ld,\"4\":%ld},\"largest_margin_difference\":%.2e,"
        "\"largest_chance_difference\":%.4f,\"largest_chance_difference_of_allowed\":%.3f,"
        "\"drawn_positions\":%ld,\"largest_drawn_margin_difference\":%.3f,"
        "\"largest_drawn_margin_difference_of_allowed\":%.3f,\"left_out\":%ld}\n",
        made, cards, near, standard, selfBox, thirtyOne, goes, byHeld[1], byHeld[2], byHeld[3],
        byHeld[4], marginDiff, chanceDiff, chanceShare, drawnPositions, drawnDiff, drawnShare,
        outside);
    return chanceShare <= 1 && drawnShare <= 1 && marginDiff < 1e-9 ? 0 : 1;
}
