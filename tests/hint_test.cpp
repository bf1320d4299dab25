// The '?' key, when the player asks for hints: the best keep at the discards, a card to play in
// the play. Without the option it stays a wrong key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.hpp"
#include "rules/keep_value.hpp"
#include "support/model_bytes.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"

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

TEST(Hints, TheBestKeepAtEitherDiscardPrompt) {
    for (const Player owner : {Player::User, Player::Computer}) {
        test::ScriptedHost host("?A\r?B\r\r  ");
        Game game(host, {.hints = true});
        dealHand(game, owner);
        const auto six = sixOf(game);
        const KeepValues values = keepValues(six, owner == Player::User, RuleSet::House);
        game.discardAndCut();
        const auto shown = test::messageTexts(host);
        // The engine's best keep, by name, and its value to one decimal.
        std::string best = "BEST KEEP";
        for (Card k : keepOf(six, values.best).kept)
            best += std::string(" ") +
                    (k.rank == 11   ? "J"
                     : k.rank == 13 ? "K"
                                    : std::to_string(k.rank)) +
                    "HCDS"[k.suit - 1];
        char worth[16];
        std::snprintf(worth, sizeof worth, " WORTH %.1f",
                      values.keeps[static_cast<std::size_t>(values.best)].value());
        best += worth;
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ(shown[0], "ENTER FIRST  CARD TO DISCARD (A to F) <" + test::reversed(" ") + ">");
        EXPECT_EQ(shown[1], best);
        EXPECT_EQ(shown[2], shown[0]) << "the prompt again as it stood";
        EXPECT_EQ(shown[3], "ENTER SECOND CARD TO DISCARD (B to F) <" + test::reversed(" ") + ">");
        // At the second prompt: the best of the keeps that send the 2C to the box.
        ASSERT_GE(shown.size(), 6u);
        EXPECT_EQ(shown[4].rfind(best + "  WITH 2C OUT ", 0), 0u) << shown[4];
        EXPECT_EQ(shown[5], shown[3]);
        // The discards went on as they would have: A and B to the box.
        EXPECT_EQ(game.record.box[0], six[0]);
        EXPECT_EQ(game.record.box[1], six[1]);
    }
}

// The hint stands for a normal message's pause and leaves the pause of the prompts as it was.
TEST(Hints, TheHintPausesWithoutChangingThePromptsPause) {
    auto waitsWith = [](const std::string& keys, bool hints) {
        test::ScriptedHost host(keys);
        Game game(host, {.hints = hints});
        dealHand(game, Player::User);
        game.discardAndCut();
        return host.waits();
    };
    const auto plain = waitsWith("A\rB\r\r  ", true);
    const auto hinted = waitsWith("?A\rB\r\r  ", true);
    ASSERT_EQ(hinted.size(), plain.size() + 1);
    EXPECT_EQ(hinted[0], 2250);
    EXPECT_EQ(std::vector<long>(hinted.begin() + 1, hinted.end()), plain);
}

TEST(Hints, WithoutTheOptionTheKeyIsAWrongKey) {
    test::ScriptedHost host("?A\rB\r\r  ");
    Game game(host);
    dealHand(game, Player::User);
    game.discardAndCut();
    const auto shown = test::messageTexts(host);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]) << "the prompt again, nothing between";
    for (const auto& m : shown) EXPECT_EQ(m.find("BEST KEEP"), std::string::npos);
}

TEST(Hints, TheCardTheComputersRuleWouldPlay) {
    struct Case {
        std::vector<Card> hand;
        int count;
        std::vector<Card> sequence;
        const char* hint;
    };
    const Case cases[] = {
        // A pair with the last card comes first.
        {{c(4, Suit::Clubs), c(9, Suit::Hearts), c(10, Suit::Spades)},
         9,
         {c(9, Suit::Spades)},
         "I WOULD PLAY B - THE 9H"},
        // Fifteen.
        {{c(2, Suit::Clubs), c(5, Suit::Hearts)},
         10,
         {c(10, Suit::Spades)},
         "I WOULD PLAY B - THE 5H"},
        // Nothing fits under 31.
        {{c(12, Suit::Clubs), c(13, Suit::Hearts)},
         25,
         {c(10, Suit::Spades), c(10, Suit::Hearts), c(5, Suit::Spades)},
         "NO CARD FITS - THE SPACE BAR SAYS GO"},
    };
    for (const Case& k : cases) {
        // The hint, then RETURN alone cancels nothing: a letter that names no card ends it.
        test::ScriptedHost host("?");
        Game game(host, {.hints = true});
        GameRecord& r = game.record;
        for (Card card : k.hand)
            r.unplayed[Player::User].push_back(card), r.hand[Player::User].push_back(card);
        for (Card card : k.sequence) r.sequence.push_back(card);
        r.count = k.count;
        r.turn = Player::User;
        EXPECT_THROW(game.yourTurn(), InputEnded);
        const auto shown = test::messageTexts(host);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[1], k.hint);
        EXPECT_EQ(shown.size(), 3u) << "the prompt again after the hint";
    }
}

}  // namespace
}  // namespace crib
