// Runs in the play as the game itself scores them, against a literal count of the rule.
//
// Every set of 3 to 7 cards that can stand in one sequence (at most four of a rank, adding to
// 31 or less) is played in every order through the game's own turn, the two players taking
// turns, under the standard rules (or the house rules); each card's points for a run, as the
// game adds them to the player's score, are checked against a literal count: under the
// standard rules the longest tail of three or more cards whose ranks, sorted, follow on with
// none twice; under the house rules the same, the tail also in the order played, rising or
// falling. Then whole games under the standard rules are played and watched (the game watch
// has its own reading of the rule and stops at the first card it scores otherwise).
// Prints one line of JSON.
//   build/play-runs-flow [standard|house] [games=2000]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game.hpp"
#include "rules/pegging.hpp"
#include "support/game_runner.hpp"

namespace {

using namespace crib;

// A host that shows nothing and never waits (the game's screen is not what is measured), and
// whose keys play the user's one card: A, then RETURN.
class NoScreen : public Host {
  public:
    void write(std::string_view) override {}
    int readKey() override { return (keys_++ % 2 == 0) ? 'A' : '\r'; }
    void wait(long) override {}
    std::uint32_t seed() override { return 0; }
    void sendPort(int, int) override {}

  private:
    long keys_ = 0;
};

int literalRun(const std::vector<int>& ranks, bool anyOrder) {
    const int n = static_cast<int>(ranks.size());
    for (int length = n; length >= 3; --length) {
        const std::vector<int> tail(ranks.end() - length, ranks.end());
        std::vector<int> up = tail;
        std::sort(up.begin(), up.end());
        bool consecutive = true;
        for (int i = 1; i < length; ++i) consecutive = consecutive && up[i] == up[0] + i;
        const std::vector<int> down(up.rbegin(), up.rend());
        if (consecutive && (anyOrder || tail == up || tail == down)) return length;
    }
    return 0;
}

struct OrderTally {
    long sequences = 0;
    long cards = 0;
    long runs = 0;
    long runsOutOfOrder = 0;
    long wrong = 0;
};

// One order played through the game: the computer leads and the players take turns, each
// holding only the card it is to play.
void playOrder(const std::vector<int>& order, RuleSet rules, OrderTally& t) {
    NoScreen host;
    Game game(host, {.rules = rules});
    GameRecord& r = game.record;
    r.boxOwner = Player::User;
    game.setUpPlay();
    std::array<int, 14> suitsUsed{};
    std::vector<int> played;
    for (int rank : order) {
        const Player p = r.turn;
        const Card card = makeCard(rank, static_cast<Suit>(++suitsUsed[rank]));
        r.unplayed[p].clear();
        r.unplayed[p].push_back(card);
        const int before = r.pointsFor[p][static_cast<int>(Points::Run)];
        if (p == Player::Computer) {
            game.computerTurn();
        } else {
            game.userTurn();
        }
        played.push_back(rank);
        const int run = r.pointsFor[p][static_cast<int>(Points::Run)] - before;
        const int expected = literalRun(played, rules == RuleSet::Standard);
        ++t.cards;
        if (expected != 0) {
            ++t.runs;
            if (literalRun(played, false) != expected) ++t.runsOutOfOrder;
        }
        if (run != expected) {
            if (t.wrong++ < 5) {
                std::fprintf(stderr, "after");
                for (int x : played) std::fprintf(stderr, " %d", x);
                std::fprintf(stderr, ": the game scored a run of %d, the rule %d\n", run, expected);
            }
        }
    }
    ++t.sequences;
}

void everyOrder(RuleSet rules, OrderTally& t) {
    std::vector<int> ranks;
    auto visit = [&](auto&& self, int from, int count) -> void {
        if (ranks.size() >= 3) {
            std::vector<int> order = ranks;  // rising: next_permutation gives every order once
            do {
                playOrder(order, rules, t);
            } while (std::next_permutation(order.begin(), order.end()));
        }
        if (ranks.size() == 7) return;
        for (int rank = from; rank <= 13; ++rank) {
            if (count + rankValue(rank) > kPlayLimit) break;
            if (std::count(ranks.begin(), ranks.end(), rank) == 4) continue;
            ranks.push_back(rank);
            self(self, rank, count + rankValue(rank));
            ranks.pop_back();
        }
    };
    visit(visit, 1, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const bool house = argc > 1 && std::strcmp(argv[1], "house") == 0;
    const int games = argc > 2 ? std::atoi(argv[2]) : 2000;
    const RuleSet rules = house ? RuleSet::House : RuleSet::Standard;
    const auto start = std::chrono::steady_clock::now();
    OrderTally t;
    everyOrder(rules, t);
    const double orderSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Whole games, watched.
    long over = 0, problems = 0;
    crib::test::WatchTally watched;
    for (int i = 0; i < games; ++i) {
        GameSettings settings{.rules = rules};
        if (i % 2 == 1) settings.winningScore = kShortGame;
        const auto r = crib::test::playWholeGame({.seed = static_cast<std::uint32_t>(i),
                                                  .wrongKeyRate = i % 3 == 0 ? 0.05 : 0.0,
                                                  .rules = settings});
        over += r.over ? 1 : 0;
        if (!r.problem.empty() && problems++ < 5)
            std::fprintf(stderr, "game %d: %s\n", i, r.problem.c_str());
        watched.add(r.tally);
    }
    std::printf(
        "{\"rules\":\"%s\",\"orders\":%ld,\"cards\":%ld,\"runs\":%ld,\"runs_out_of_order\":%ld,"
        "\"disagreements\":%ld,\"orders_seconds\":%.1f,\"games\":%d,\"games_over\":%ld,"
        "\"game_problems\":%ld,\"game_cards\":%ld,\"game_runs\":%ld,"
        "\"game_runs_out_of_order\":%ld}\n",
        house ? "house" : "standard", t.sequences, t.cards, t.runs, t.runsOutOfOrder, t.wrong,
        orderSeconds, games, over, problems, watched.cards,
        watched.times[crib::test::WatchTally::Run], watched.runsOutOfOrder);
    return t.wrong == 0 && problems == 0 ? 0 : 1;
}
