// The '?' key in the play, when the player asks for hints: the strong computer's card with
// what each card is worth, on the row below the cards until the next key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "record/table_view.hpp"
#include "rules/stronger.hpp"
#include "support/game_runner.hpp"
#include "support/model_bytes.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

TEST(Hints, NoCardFits) {
    test::SteppedGame t("? ", {.hints = true});
    GameRecord& r = t.game.record;
    r.hand[Player::User] = test::row<6>({"7D", "10H", "QC", "KH"});
    r.hand[Player::Computer] = test::row<6>({"10S", "5S", "2C", "3C"});
    r.box = test::row<4>({"AH", "AD", "4C", "4D"});
    r.unplayed[Player::User] = test::row<4>({"7D", "QC", "KH"});
    r.unplayed[Player::Computer] = test::row<4>({"2C", "3C"});
    Player by = Player::Computer;
    for (const char* name : {"10S", "10H", "5S"}) {
        r.played.push_back({by, test::card(name)});
        r.sequence.push_back(test::card(name));
        r.count += cardValue(test::card(name));
        by = other(by);
    }
    r.turn = Player::User;
    t.game.userTurn();
    ASSERT_GE(t.screens.size(), 2u);
    EXPECT_EQ(test::hintRow(t.screens[1]), "NO CARD FITS - THE SPACE BAR SAYS GO");
    EXPECT_TRUE(r.saidGo[Player::User]);
}

// One card as the play's hint names it: its letter, its name and its figure.
struct NamedCard {
    char letter = 0;
    std::string name;
    double figure = 0;  // the margin in points, or the chance to win in per cent
};

struct PlayHint {
    NamedCard best;
    bool byChance = false;
    std::vector<NamedCard> others;  // the other cards, or the card picked ("WITH")
    bool with = false;
};

// Reads "BEST PLAY B 5H +1.3 IN THE PLAY  A 2C -0.8 ..." or "... TO WIN  WITH A 2C 48%".
PlayHint readPlayHint(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    PlayHint h;
    auto named = [&](NamedCard& n) {
        std::string letter, figure;
        in >> letter >> n.name >> figure;
        n.letter = letter.empty() ? 0 : letter[0];
        n.figure = std::strtod(figure.c_str(), nullptr);
    };
    in >> word >> word;  // BEST PLAY
    named(h.best);
    in >> word;
    h.byChance = word == "TO";
    in >> word;                   // WIN or THE
    if (!h.byChance) in >> word;  // PLAY
    while (in >> std::ws && !in.eof()) {
        if (in.peek() == 'W') {
            in >> word;
            h.with = true;
        }
        NamedCard n;
        named(n);
        h.others.push_back(n);
    }
    return h;
}

// Whole games with the coach asked at every turn of the play, and again once a card is
// picked: every figure on the screen is the stronger engine's for the position the user was in,
// each card named by the letter that plays it.
TEST(Hints, ThePlaysHintIsTheStrongEnginesFigureInAGamePlayed) {
    for (const Level level : {Level::Normal, Level::Strong}) {
        GameSettings settings;
        settings.hints = true;
        settings.level = level;
        settings.winningScore = kShortGame;
        test::WatchedGame wg(settings);
        test::ScriptedUser user(8);
        int last = 0;
        int hints = 0, picks = 0, pickNotBest = 0, byChance = 0;
        auto check = [&](const test::ScriptedHost& h, int picked) {
            const GameRecord& r = wg.game.record;
            const CardRow<4>& yours = r.unplayed[Player::User];
            const StrongPlay engine = strongerPlays(tableView(r, settings, Player::User));
            const std::string text = test::hintRow(h.screen());
            ++hints;
            if (engine.best < 0) {
                EXPECT_EQ(text, "NO CARD FITS - THE SPACE BAR SAYS GO");
                return;
            }
            const PlayHint hint = readPlayHint(text);
            auto agrees = [&](const NamedCard& n) {
                const int position = n.letter - 'A';
                ASSERT_GE(position, 0) << text;
                ASSERT_LT(position, yours.size()) << text;
                const Card card = yours[position];
                EXPECT_EQ(n.name, cardName(card)) << text;
                for (const StrongCardValue& v : engine.cards)
                    if (v.card == card) {
                        if (hint.byChance) {
                            EXPECT_NEAR(n.figure, 100 * v.chance, 0.5 + 1e-9) << text;
                        } else {
                            // To a tenth: a margin of exactly n.n5 may show either way.
                            EXPECT_NEAR(n.figure, v.margin, 0.05 + 1e-9) << text;
                        }
                    }
            };
            const StrongCardValue& best = engine.cards[static_cast<std::size_t>(engine.best)];
            EXPECT_EQ(hint.best.name, cardName(best.card)) << text;
            EXPECT_EQ(hint.byChance, best.chance >= 0) << text;
            byChance += hint.byChance ? 1 : 0;
            agrees(hint.best);
            for (const NamedCard& n : hint.others) agrees(n);
            if (picked == 0) {
                EXPECT_FALSE(hint.with) << text;
                EXPECT_EQ(hint.others.size() + 1, engine.cards.size()) << text;
            } else {
                ++picks;
                ASSERT_TRUE(hint.with) << text;
                ASSERT_EQ(hint.others.size(), 1u) << text;
                EXPECT_EQ(hint.others[0].letter, 'A' + picked - 1) << text;
                if (!(yours[picked - 1] == best.card)) ++pickNotBest;
            }
        };
        auto next = [&](test::ScriptedHost& h) {
            const std::string line = test::messageLine(h.screen());
            const bool play = line.starts_with("WHICH TO PLAY");
            const bool pick = play && line.find("PRESS RETURN") != std::string::npos;
            int key = 0;
            if (play && last != keys::kHint) {
                key = keys::kHint;
            } else {
                if (play && last == keys::kHint) {
                    check(h, pick ? h.screen().text(21, 35, 1)[0] - 'A' + 1 : 0);
                } else {
                    EXPECT_EQ(test::hintRow(h.screen()), "") << line;
                }
                key = user.nextKey(h);
            }
            last = key;
            return key;
        };
        const auto result = wg.play(3, next);
        ASSERT_EQ(result.problem, "");
        ASSERT_TRUE(result.over);
        EXPECT_GT(picks, 10);
        EXPECT_GT(pickNotBest, 0) << "the user's pick and the best differ somewhere";
        EXPECT_GT(byChance, 0) << "the end in reach";
        EXPECT_GT(hints, 2 * picks - 1);
    }
}

}  // namespace
}  // namespace crib
