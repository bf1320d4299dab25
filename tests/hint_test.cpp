// The '?' key, when the player asks for hints: the best keep at the discards, the strong
// computer's card in the play with what each card is worth, on the row below the cards until
// the next key, the prompt standing as it was. Without the option it stays a wrong key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "record/table_view.hpp"
#include "rules/keep_value.hpp"
#include "rules/stronger.hpp"
#include "support/game_runner.hpp"
#include "support/model_bytes.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

constexpr Card c(int rank, Suit suit) { return makeCard(rank, suit); }

// A hand at the discards: the user's six cards, the computer's two already in the box.
void dealHand(Game& game, Player boxOwner) {
    GameRecord& r = game.record;
    r.boxOwner = boxOwner;
    r.hand[Player::User] = CardRow<6>(std::array<Card, 6>{c(2, Suit::Clubs), c(5, Suit::Hearts),
                                                          c(5, Suit::Spades), c(9, Suit::Diamonds),
                                                          c(11, Suit::Hearts), c(13, Suit::Clubs)});
    r.box = CardRow<4>(std::array<Card, 2>{c(1, Suit::Spades), c(3, Suit::Spades)});
    r.turnUp = c(7, Suit::Diamonds);
}

std::array<Card, 6> sixOf(const Game& game) { return game.record.hand[Player::User].first<6>(); }

// The hint on the row below the cards, from the messages' first column, its blank fill taken
// off.
std::string hintRow(const VirtualTerminal& screen) {
    EXPECT_EQ(screen.text(19, 1, 2), "  ");
    return test::trimRight(screen.text(19, 3, 76));
}

TEST(Hints, TheBestKeepStandsBelowTheCardsUntilTheNextKey) {
    for (const Player owner : {Player::User, Player::Computer}) {
        test::SteppedGame t("?A\r?B\r\r  ", {.hints = true});
        Game& game = t.game;
        dealHand(game, owner);
        const auto six = sixOf(game);
        const KeepValues values = keepValues(six, owner == Player::User, RuleSet::House);
        game.discardAndCut();
        // The engine's best keep, by name, and its value to one decimal.
        std::string best = "BEST KEEP";
        for (Card k : keepOf(six, values.best).kept) {
            best += ' ';
            best += test::textOf(k);
        }
        char worth[16];
        std::snprintf(worth, sizeof worth, " WORTH %.1f",
                      values.keeps[static_cast<std::size_t>(values.best)].value());
        best += worth;
        const std::string first =
            "ENTER FIRST  CARD TO DISCARD (A to F) <" + test::reversed(" ") + ">";
        const std::string second =
            "ENTER SECOND CARD TO DISCARD (B to F) <" + test::reversed(" ") + ">";
        // Each prompt once: the hint does not take the message line.
        const auto shown = test::messageTexts(t.host);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], first);
        EXPECT_EQ(shown[1], second);
        // Key 0 is the '?', key 1 the A read with the hint standing and the prompt as it was;
        // by key 2 (the RETURN after the A) the hint is gone.
        ASSERT_GE(t.screens.size(), 6u);
        EXPECT_EQ(hintRow(t.screens[0]), "");
        EXPECT_EQ(hintRow(t.screens[1]), best);
        EXPECT_EQ(test::messageLine(t.screens[1]), test::messageLine(t.screens[0]));
        EXPECT_EQ(hintRow(t.screens[2]), "");
        // At the second prompt: the best of the keeps that send the 2C to the box.
        EXPECT_EQ(hintRow(t.screens[4]).rfind(best + "  WITH 2C OUT ", 0), 0u)
            << hintRow(t.screens[4]);
        EXPECT_EQ(hintRow(t.screens[5]), "");
        // The discards went on as they would have: A and B to the box.
        EXPECT_EQ(game.record.box[0], six[0]);
        EXPECT_EQ(game.record.box[1], six[1]);
    }
}

// The hint waits for nothing: the game pauses exactly as it does without it.
TEST(Hints, TheHintAddsNoPause) {
    auto waitsWith = [](const std::string& keys) {
        test::ScriptedHost host(keys);
        GameSettings hints;
        hints.hints = true;
        Game game(host, hints);
        dealHand(game, Player::User);
        game.discardAndCut();
        return host.waits();
    };
    EXPECT_EQ(waitsWith("?A\r??B\r\r  "), waitsWith("A\rB\r\r  "));
}

TEST(Hints, WithoutTheOptionTheKeyIsAWrongKey) {
    test::SteppedGame t("?A\rB\r\r  ");
    dealHand(t.game, Player::User);
    t.game.discardAndCut();
    const auto shown = test::messageTexts(t.host);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]) << "the prompt again, nothing between";
    for (const auto& s : t.screens) EXPECT_EQ(hintRow(s), "");
}

// With hints on, the corner right of the message frame says so from the start, and the rest
// of the screen is as it is without them.
TEST(Hints, TheScreenTellsThatHintsAreOn) {
    auto startedWith = [](bool hints) {
        test::ScriptedHost host;
        GameSettings settings;
        settings.hints = hints;
        Game game(host, settings);
        game.startUp();
        return host.screen();
    };
    const VirtualTerminal on = startedWith(true);
    const VirtualTerminal off = startedWith(false);
    EXPECT_EQ(on.text(21, 74, 5), "HINTS");
    EXPECT_EQ(on.text(22, 74, 5), "KEY ?");
    EXPECT_EQ(off.text(21, 74, 5), "     ");
    EXPECT_EQ(off.text(22, 74, 5), "     ");
    for (int row = 0; row < 24; ++row) {
        for (int col = 1; col <= 80; ++col) {
            if (row >= 21 && row <= 22 && col >= 74 && col <= 78) continue;
            EXPECT_TRUE(on.at(row, col) == off.at(row, col)) << row << "," << col;
        }
    }
}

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
    t.game.yourTurn();
    ASSERT_GE(t.screens.size(), 2u);
    EXPECT_EQ(hintRow(t.screens[1]), "NO CARD FITS - THE SPACE BAR SAYS GO");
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
            const std::string text = hintRow(h.screen());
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
                    EXPECT_EQ(hintRow(h.screen()), "") << line;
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
