// The review of a game, from the record of a whole game played on the scripted host.
#include "report/review.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "app/options.hpp"
#include "record/table_view.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/stronger.hpp"
#include "support/game_runner.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

// The columns a line takes: UTF-8 characters count once, colour switches not at all.
int columns(const std::string& line) {
    int n = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\x1b') {
            while (i < line.size() && line[i] != 'm') ++i;
            continue;
        }
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct PlayedGame {
    GameRecord record;
    GameSettings settings;
    bool youWon;
};

PlayedGame playedGame(std::uint32_t seed, GameSettings settings) {
    test::WatchedGame wg(settings);
    test::ScriptedUser user(seed, 0.0, settings.rules);
    const auto r = wg.play(seed, [&](test::ScriptedHost& h) { return user.nextKey(h); });
    EXPECT_TRUE(r.over);
    return {wg.game.record, settings, r.winner == 2};
}

TEST(Review, EveryHandOfAGameInEightyColumns) {
    for (const bool standard : {false, true}) {
        GameSettings settings;
        if (standard) settings.rules = RuleSet::Standard;
        const PlayedGame g = playedGame(standard ? 21 : 22, settings);
        for (const report::TextStyle style :
             {report::TextStyle{true, true}, report::TextStyle{true, false},
              report::TextStyle{false, false}}) {
            const std::string text = report::reviewText(
                g.record, g.settings, {"2026-12-22T05:38:04Z", true, g.youWon}, style);
            const auto all = lines(text);
            for (const auto& line : all) EXPECT_LE(columns(line), 80) << line;
            // A line for each hand, with its number.
            int hands = 0;
            for (const auto& line : all)
                if (line.size() > 3 && line[0] == ' ' && line[1] >= '1' && line[1] <= '9') ++hands;
            for (const auto& line : all)
                if (line.size() > 3 && line[0] >= '1' && line[0] <= '9') ++hands;
            EXPECT_EQ(hands, g.record.hands);
            if (!style.utf8) {
                for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 128u);
            }
            EXPECT_EQ(text.find("\x1b[31m") != std::string::npos, style.colour);
            // The totals of the play are the record's.
            const int play = playPoints(g.record, Player::User);
            EXPECT_NE(text.find("Points in the play: you " + std::to_string(play) + ","),
                      std::string::npos)
                << text;
        }
    }
}

// The play of a game actually played: each hand lists the user's cards as they were played,
// and the points they gave away add up to what the strong engine makes of each position as the
// user stood at it, summed while the game was played.
TEST(Review, ThePlayGivenAwayIsTheStrongEnginesOverAGamePlayed) {
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        GameSettings settings;
        settings.rules = rules;
        test::WatchedGame wg(settings);
        test::ScriptedUser user(31, 0.0, rules);
        double given = 0;
        int notBest = 0;
        int played = 0;
        std::vector<std::vector<Card>> yourCards;  // each hand's cards the user played
        const GameRecord& r = wg.game.record;
        auto next = [&](test::ScriptedHost& h) {
            const int key = user.nextKey(h);
            const std::string line = test::messageLine(h.screen());
            if (line.starts_with("WHICH TO PLAY") &&
                line.find("PRESS RETURN") != std::string::npos && key == '\r') {
                const Card card = r.unplayed[Player::User][h.screen().text(21, 35, 1)[0] - 'A'];
                const StrongPlay engine = strongerPlays(tableView(r, settings, Player::User),
                                                        {.base = {.playToWin = false}});
                double best = -1e9, mine = 0;
                for (const StrongCardValue& v : engine.cards) {
                    best = std::max(best, v.margin);
                    if (v.card == card) mine = v.margin;
                }
                if (best - mine >= 0.05) {
                    given += best - mine;
                    ++notBest;
                }
                ++played;
                yourCards.resize(static_cast<std::size_t>(r.hands));
                yourCards.back().push_back(card);
            }
            return key;
        };
        const auto result = wg.play(4, next);
        ASSERT_TRUE(result.over);
        const std::string text =
            report::reviewText(r, settings, {"then", true, result.winner == 2}, {false, false});
        char total[128];
        std::snprintf(total, sizeof total,
                      "Points given away in the play: %.1f expected, by %d of your %d cards.",
                      given, notBest, played);
        EXPECT_NE(text.find(total), std::string::npos) << total << "\n" << text;
        EXPECT_GT(notBest, 0) << "the user's cards and the strong engine's best differ";
        EXPECT_LT(notBest, played);
        // Each hand's line of cards (wrapped at 80 columns) names the user's cards in the order
        // played.
        std::vector<std::string> named;
        bool open = false;
        for (const std::string& line : lines(text)) {
            const bool first = line.starts_with("    your cards: ");
            if (!first && !(open && line.starts_with(std::string(16, ' ')))) {
                open = false;
                continue;
            }
            if (first) named.emplace_back();
            open = true;
            std::istringstream in(line.substr(16));
            for (std::string word; in >> word;) {
                if (word == "(best") {
                    in >> word >> word >> word;  // the best card, what was given away, "given)"
                    continue;
                }
                if (word.back() == ',') word.pop_back();
                named.back() += word + " ";
            }
        }
        ASSERT_EQ(named.size(), yourCards.size());
        for (std::size_t hand = 0; hand < named.size(); ++hand) {
            std::string expected;
            for (Card c : yourCards[hand]) expected += cardName(c) + " ";
            EXPECT_EQ(named[hand], expected) << hand;
        }
    }
}

// The heading names the computer played against, as the command line set it.
TEST(Review, TheHeadingNamesTheComputer) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "to 121: "},
        {{"--fair"}, "to 121, fair: "},
        {{"--level", "strong"}, "to 121, strong: "},
        {{"--level", "strong", "--fair"}, "to 121, strong: "},
    };
    for (const auto& c : cases) {
        const GameSettings settings = parseOptions(c.args).options.settings();
        const std::string text = report::reviewText({}, settings, {"then", false, false}, {});
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

// A keep that is the best gives nothing away; the review says what the best keep was worth.
TEST(Review, AKeepThatIsTheBestGivesNothingAway) {
    GameRecord record;
    HandHistory& hand = record.history.emplace_back();
    hand.boxOwner = Player::User;
    hand.turnUp = makeCard(7, Suit::Diamonds);
    hand.yourSix = {makeCard(5, Suit::Hearts), makeCard(5, Suit::Spades),
                    makeCard(5, Suit::Clubs),  makeCard(10, Suit::Hearts),
                    makeCard(11, Suit::Clubs), makeCard(1, Suit::Spades)};
    const KeepValues values = keepValues(hand.yourSix, true, RuleSet::House);
    hand.discarded = true;
    const Keep best = keepOf(hand.yourSix, values.best);
    hand.yourKeep = best.kept;
    hand.yourDiscards = best.discarded;
    record.hands = 1;
    const std::string text = report::reviewText(record, {}, {"then", false, false}, {false, false});
    EXPECT_NE(text.find("Points given away: 0.0 expected by your discards, 0 by your claims."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("not finished"), std::string::npos);
}

}  // namespace
}  // namespace crib
