// The computer that looks at the turn-up against the fair one, over whole games in-process
// against one fixed user: the user keeps the four cards of best value by the engine, plays by
// the computer's own rule of play and claims every count right. Each pair of games, one
// against each computer, is dealt from the same seeds. With --strong, a third game from the
// same seeds against the strong computer, played by the game's own flow at the strong level.
// Prints one line of JSON: the share of games each computer wins with its 95 % interval, and
// the points per hand of each player by kind.
//   build/opponent-bench [games=10000] [--standard] [--strong] [--short]
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>

#include "game/game.hpp"
#include "rules/hand_count.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/play.hpp"
#include "support/scripted_host.hpp"

namespace {

using namespace crib;

// The scripted host with seeds from a generator of its own, so that games are dealt from all
// 2^32 packs and not the clock's sixty.
class SeededHost : public test::ScriptedHost {
  public:
    explicit SeededHost(std::uint32_t seed) : seeds_(seed) {}
    std::uint32_t seed() override { return static_cast<std::uint32_t>(seeds_()); }

  private:
    std::mt19937 seeds_;
};

bool has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// The fixed user: reads the prompt, looks at its own cards in the record.
class BestUser {
  public:
    BestUser(const Game& game, RuleSet rules) : game_(game), rules_(rules) {}

    int next(const test::ScriptedHost& host) {
        if (pending_.empty()) plan(host.screen().text(21, 3, 69));
        if (pending_.empty()) return ' ';
        const int key = pending_.front();
        pending_.pop_front();
        return key;
    }

  private:
    void plan(const std::string& line) {
        const GameRecord& r = game_.record;
        if (has(line, "ENTER FIRST")) {
            const std::array<Card, 6> six = r.hand[Player::User].first<6>();
            const int best = keepValues(six, r.boxOwner == Player::User, rules_).best;
            const auto& kept = kKeepPatterns[static_cast<std::size_t>(best)];
            for (int i = 0; i < 6; ++i) {
                bool keptHere = false;
                for (int k : kept) keptHere = keptHere || k == i;
                if (!keptHere) pending_.insert(pending_.end(), {'A' + i, '\r'});
            }
            pending_.push_back('\r');
        } else if (has(line, "WHICH TO PLAY")) {
            const CardRow<4>& mine = r.unplayed[Player::User];
            const int pos = chooseMyCard(mine.cards(), r.count, r.sequence.cards());
            if (pos == 0) {
                pending_.push_back(' ');
            } else {
                pending_.insert(pending_.end(), {'A' + pos - 1, '\r'});
            }
        } else if (has(line, "ENTER SCORE")) {
            const bool box = has(line, "YOUR BOX");
            const auto four = box ? r.box.firstFour() : r.hand[Player::User].firstFour();
            const int count = countHand(withTurnUp(four, r.turnUp), flushRule(rules_, box)).total();
            for (char c : std::to_string(count)) pending_.push_back(c);
            if (count == 0) pending_.clear();
            pending_.push_back('\r');
        } else {
            pending_.push_back(' ');
        }
    }

    const Game& game_;
    RuleSet rules_;
    std::deque<int> pending_;
};

struct Totals {
    long games = 0;
    long computerWins = 0;
    long hands = 0;
    PerPlayer<std::array<long, static_cast<int>(Points::kKinds)>> points{};
};

void playOne(std::uint32_t seed, GameSettings settings, Totals& t) {
    SeededHost host(seed);
    host.keepLog = false;
    Game game(host, settings);
    BestUser user(game, settings.rules);
    host.onKey = [&](test::ScriptedHost& h) { return user.next(h); };
    try {
        game.run();
    } catch (const GameOver& over) {
        ++t.games;
        t.computerWins += over.winner == Player::Computer ? 1 : 0;
        t.hands += game.record.hands;
        for (Player p : {Player::Computer, Player::User})
            for (int k = 0; k < static_cast<int>(Points::kKinds); ++k)
                t.points[p][static_cast<std::size_t>(k)] +=
                    game.record.pointsFor[p][static_cast<std::size_t>(k)];
    }
}

std::string json(const char* name, const Totals& t) {
    const double p = static_cast<double>(t.computerWins) / static_cast<double>(t.games);
    const double half = 1.96 * std::sqrt(p * (1 - p) / static_cast<double>(t.games));
    auto per = [&](Player who, std::initializer_list<Points> kinds) {
        long sum = 0;
        for (Points k : kinds) sum += t.points[who][static_cast<std::size_t>(k)];
        return static_cast<double>(sum) / static_cast<double>(t.hands);
    };
    auto play = [&](Player who) {
        long sum = 0;
        for (int k = 0; k < static_cast<int>(Points::kKinds); ++k)
            if (madeInThePlay(static_cast<Points>(k)))
                sum += t.points[who][static_cast<std::size_t>(k)];
        return static_cast<double>(sum) / static_cast<double>(t.hands);
    };
    auto player = [&](Player who) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "{\"play\":%.3f,\"hand\":%.3f,\"box\":%.3f,\"jack\":%.3f,\"claims\":%.3f}",
                      play(who), per(who, {Points::Hand}), per(who, {Points::Box}),
                      per(who, {Points::Jack}), per(who, {Points::Claim}));
        return std::string(text);
    };
    char text[512];
    std::snprintf(text, sizeof text,
                  "\"%s\":{\"games\":%ld,\"computer_wins\":%.4f,\"interval\":[%.4f,%.4f],"
                  "\"hands_per_game\":%.2f,\"computer_per_hand\":%s,\"user_per_hand\":%s}",
                  name, t.games, p, p - half, p + half,
                  static_cast<double>(t.hands) / static_cast<double>(t.games),
                  player(Player::Computer).c_str(), player(Player::User).c_str());
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    long games = 10000;
    RuleSet rules = RuleSet::House;
    int length = kLongGame;
    bool strong = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--standard") == 0) {
            rules = RuleSet::Standard;
        } else if (std::strcmp(argv[i], "--strong") == 0) {
            strong = true;
        } else if (std::strcmp(argv[i], "--short") == 0) {
            length = kShortGame;
        } else if (char* end = nullptr; (games = std::strtol(argv[i], &end, 10)) <= 0 || *end) {
            std::fputs("usage: opponent-bench [games] [--standard] [--strong] [--short]\n", stderr);
            return 2;
        }
    }
    Totals looking, fair, strongest;
    GameSettings strongLevel{rules, length, false, false};
    strongLevel.level = Level::Strong;
    for (long g = 0; g < games; ++g) {
        const auto seed = static_cast<std::uint32_t>(g * 2654435761u + 1);
        playOne(seed, {rules, length, false, false}, looking);
        playOne(seed, {rules, length, true, false}, fair);
        if (strong) playOne(seed, strongLevel, strongest);
    }
    std::string strongPart;
    if (strong) {
        strongPart = ',';
        strongPart += json("strong", strongest);
    }
    std::printf("{\"rules\":\"%s\",\"length\":%d,%s,%s%s}\n",
                rules == RuleSet::Standard ? "standard" : "house", length,
                json("looks_at_turn_up", looking).c_str(), json("fair", fair).c_str(),
                strongPart.c_str());
}
