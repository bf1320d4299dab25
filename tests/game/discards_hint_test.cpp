// The '?' key at the discards, when the player asks for hints: the best keep on the row below
// the cards until the next key, the prompt standing as it was. Without the option it stays a
// wrong key.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "rules/keep_value.hpp"
#include "support/model_bytes.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"

namespace crib {
namespace {

using test::hintRow;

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

}  // namespace
}  // namespace crib
