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
#include <random>
#include <string>

#include "game/game.hpp"
#include "rules/hand_count.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/pegging.hpp"
#include "support/fixed_user.hpp"

namespace {

using namespace crib;

using test::SeededHost;
using BestUser = test::FixedUser;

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
