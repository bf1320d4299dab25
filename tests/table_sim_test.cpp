// The table of the measuring programs (bench/table_sim.hpp) plays the game as the game does:
// whole games of the game itself against a user who keeps and plays by the computer's own
// rules, and the same games at the table from the same seeds, give the same winner, the same
// number of hands and the same points of every kind to each player. And a game to 61 is the
// game to 121 from 60 each.

#include "../bench/table_sim.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/game.hpp"
#include "support/fixed_user.hpp"

namespace crib {
namespace {

using test::FixedUser;
using test::SeededHost;

// Under both rule sets: the same winner, hands and points of every kind as the game itself.
TEST(TableSim, PlaysTheGameAsTheGameDoes) {
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        for (bool fair : {false, true}) {
            for (int goal : {kLongGame, kShortGame}) {
                for (std::uint32_t seed = 1; seed <= 6; ++seed) {
                    SCOPED_TRACE(std::string(rules == RuleSet::Standard ? "standard" : "house") +
                                 (fair ? " fair" : " looking") + " to " + std::to_string(goal) +
                                 ", seed " + std::to_string(seed));
                    SeededHost host(seed);
                    host.keepLog = false;
                    host.keepDigest = false;
                    Game game(host, {rules, goal, fair, false});
                    FixedUser user(game, rules);
                    host.onKey = [&](test::ScriptedHost& h) { return user.next(h); };
                    Player winner = Player::User;
                    try {
                        game.run();
                    } catch (const GameOver& over) {
                        winner = over.winner;
                    }

                    sim::Chooser computer = fair ? sim::Chooser::fair() : sim::Chooser::looking();
                    sim::Chooser you = sim::Chooser::fair();
                    you.sortsHand = true;
                    sim::Table table(rules, goal, {computer, you});
                    std::mt19937 seeds(seed);
                    table.seeds = [&] { return static_cast<std::uint32_t>(seeds()); };
                    const sim::GameResult r = table.game(0);

                    EXPECT_EQ(r.winner, winner == Player::Computer ? 0 : 1);
                    EXPECT_EQ(r.hands, game.record.hands);
                    for (int seat = 0; seat < 2; ++seat) {
                        const auto& by =
                            game.record.pointsFor[seat == 0 ? Player::Computer : Player::User];
                        auto of = [&](Points k) { return by[static_cast<std::size_t>(k)]; };
                        const auto& mine = r.points[static_cast<std::size_t>(seat)];
                        EXPECT_EQ(mine[sim::kPlay], of(Points::Fifteen) + of(Points::ThirtyOne) +
                                                        of(Points::Pair) + of(Points::Run) +
                                                        of(Points::Go) + of(Points::LastCard));
                        EXPECT_EQ(mine[sim::kHand], of(Points::Hand));
                        EXPECT_EQ(mine[sim::kBox], of(Points::Box));
                        EXPECT_EQ(mine[sim::kJackTurned], of(Points::Jack));
                        EXPECT_EQ(of(Points::Claim), 0);
                    }
                }
            }
        }
    }
}

// The strong computer's choices look at what each player still needs, never at the score
// itself: a game to 61 is the game to 121 from 60 each, hand for hand.
TEST(TableSim, SixtyOneIsOneHundredTwentyOneFromSixtyEach) {
    for (RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            const std::array<sim::Chooser, 2> seats = {sim::Chooser::strong(),
                                                       sim::Chooser::fair()};
            sim::Table shortGame(rules, kShortGame, seats);
            sim::Table fromSixty(rules, kLongGame, seats);
            const sim::GameResult a = shortGame.game(seed);
            const sim::GameResult b = fromSixty.game(seed, 60);
            EXPECT_EQ(a.winner, b.winner);
            EXPECT_EQ(a.hands, b.hands);
            EXPECT_EQ(a.points, b.points);
        }
    }
}

}  // namespace
}  // namespace crib
