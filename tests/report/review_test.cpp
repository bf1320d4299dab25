// The review of a game, from the record of a whole game played on the scripted host.
#include "report/review.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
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

// The hint as the screen showed it: the best card, the measure, and each card's figure.
struct HintSeen {
    bool toWin = false;
    std::string best;
    std::map<std::string, std::string> figure;  // card name -> "+1.3" or "35%"
};

HintSeen readHint(const std::string& text) {
    HintSeen h;
    static const std::regex head(R"(^BEST PLAY [A-D] (\S+) (\S+) (TO WIN|IN THE PLAY)(.*)$)");
    std::smatch m;
    if (!std::regex_match(text, m, head)) return h;
    h.best = m[1];
    h.figure[m[1]] = m[2];
    h.toWin = m[3] == "TO WIN";
    static const std::regex other(R"(  [A-D] (\S+) (\S+))");
    const std::string rest = m[4];
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), other);
         it != std::sregex_iterator(); ++it)
        h.figure[(*it)[1]] = (*it)[2];
    return h;
}

// The review's word on each card, in the order played: the card, and where another was better,
// the measure, that card, and the figures.
struct CardJudged {
    std::string card;
    std::string measure;  // "", "given" or "to win"
    std::string best;
    std::string mine;   // to win: the played card's chance; given: the points given
    std::string bests;  // to win: the best card's chance
};

// Hand by hand, as the review's lines of cards (wrapped at 80 columns) list them.
std::vector<std::vector<CardJudged>> handsJudged(const std::string& review) {
    std::vector<std::string> joined;
    bool open = false;
    for (const std::string& line : lines(review)) {
        const bool first = line.starts_with("    your cards: ");
        if (!first && !(open && line.starts_with(std::string(16, ' ')))) {
            open = false;
            continue;
        }
        if (first) joined.emplace_back();
        open = true;
        joined.back() += line.substr(16) + " ";
    }
    static const std::regex item(
        R"((\S+?)(?: (\d+%) to win \(best (\S+) (\d+%)\)| \(best (\S+), ([\d.]+) given\))?,? )");
    std::vector<std::vector<CardJudged>> out;
    for (const std::string& hand : joined) {
        out.emplace_back();
        for (auto it = std::sregex_iterator(hand.begin(), hand.end(), item);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            CardJudged c{m[1], "", "", "", ""};
            if (m[3].matched) c = {m[1], "to win", m[3], m[2], m[4]};
            if (m[5].matched) c = {m[1], "given", m[5], m[6], ""};
            out.back().push_back(c);
        }
    }
    return out;
}

std::vector<CardJudged> cardsJudged(const std::string& review) {
    std::vector<CardJudged> out;
    for (const auto& hand : handsJudged(review)) out.insert(out.end(), hand.begin(), hand.end());
    return out;
}

double figureOf(const std::string& margin) { return std::stod(margin); }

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
                // Near the end the chance to win judges a card, not the points.
                const StrongPlay engine = strongerPlays(tableView(r, settings, Player::User));
                double best = -1e9, mine = 0;
                bool toWin = false;
                for (const StrongCardValue& v : engine.cards) {
                    best = std::max(best, v.margin);
                    if (v.card == card) mine = v.margin;
                    toWin = toWin || v.chance >= 0;
                }
                if (!toWin && best - mine >= 0.05) {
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
        for (const auto& hand : handsJudged(text)) {
            named.emplace_back();
            for (const CardJudged& c : hand) named.back() += c.card + " ";
        }
        ASSERT_EQ(named.size(), yourCards.size());
        for (std::size_t hand = 0; hand < named.size(); ++hand) {
            std::string expected;
            for (Card c : yourCards[hand]) expected += cardName(c) + " ";
            EXPECT_EQ(named[hand], expected) << hand;
        }
    }
}

// Each card the user played, as the hint judged it at that moment and as the review judges it
// afterwards: the same measure (the chance to win near the end, the points elsewhere), the
// same best card, the same figures. The user asks for the hint before each card and then plays
// a card of its own, the best or not.
TEST(Review, EachCardJudgedAsTheHintJudgedIt) {
    int nearTheEnd = 0;
    int notBestNearTheEnd = 0;
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        for (const std::uint32_t seed : {5u, 6u, 7u}) {
            SCOPED_TRACE(std::string(rules == RuleSet::House ? "house" : "standard") + ", seed " +
                         std::to_string(seed));
            GameSettings settings;
            settings.rules = rules;
            settings.hints = true;
            settings.winningScore = seed == 6 ? 121 : 61;
            std::mt19937 coin(seed);
            test::WatchedGame wg(settings);
            test::ScriptedUser user(seed, 0.0, rules);
            const GameRecord& r = wg.game.record;
            std::vector<HintSeen> hints;  // the hint before each card the user played
            std::vector<std::string> played;
            bool asked = false;
            std::string hint;
            auto next = [&](test::ScriptedHost& h) {
                const std::string line = test::messageLine(h.screen());
                if (line.starts_with("WHICH TO PLAY") &&
                    line.find("PRESS RETURN") == std::string::npos && !asked) {
                    asked = true;
                    return static_cast<int>('?');
                }
                if (asked && hint.empty()) hint = test::trimRight(h.screen().text(19, 3, 73));
                int key = user.nextKey(h);
                // Half the time the user takes the hint's card.
                if (line.starts_with("WHICH TO PLAY") &&
                    line.find("PRESS RETURN") == std::string::npos && key != ' ' &&
                    hint.starts_with("BEST PLAY ") && coin() % 2 == 0)
                    key = hint[10];
                if (line.starts_with("WHICH TO PLAY") &&
                    line.find("PRESS RETURN") != std::string::npos && key == '\r') {
                    const Card card = r.unplayed[Player::User][h.screen().text(21, 35, 1)[0] - 'A'];
                    if (card.rank != 0 &&
                        r.count + cardValue(card) <= 31) {  // a card the game takes
                        hints.push_back(readHint(hint));
                        played.push_back(cardName(card));
                        asked = false;
                        hint.clear();
                    }
                }
                if (key == ' ') {  // a go: the next card asks anew
                    asked = false;
                    hint.clear();
                }
                return key;
            };
            const auto result = wg.play(seed, next);
            ASSERT_TRUE(result.over);
            const auto judged = cardsJudged(report::reviewText(
                r, settings, {"then", true, result.winner == 2}, {false, false}));
            ASSERT_EQ(judged.size(), played.size());
            for (std::size_t i = 0; i < judged.size(); ++i) {
                const HintSeen& h = hints[i];
                const CardJudged& j = judged[i];
                SCOPED_TRACE("card " + std::to_string(i) + " " + played[i] + ", best " + h.best);
                ASSERT_FALSE(h.best.empty()) << "a hint before each card";
                ASSERT_EQ(j.card, played[i]);
                ASSERT_TRUE(h.figure.contains(j.card));
                if (h.toWin) {
                    ++nearTheEnd;
                    EXPECT_NE(j.measure, "given");
                    if (j.measure.empty()) {
                        EXPECT_EQ(h.figure.at(j.card), h.figure.at(h.best));
                    } else {
                        ++notBestNearTheEnd;
                        EXPECT_EQ(j.best, h.best);
                        EXPECT_EQ(j.mine, h.figure.at(j.card));
                        EXPECT_EQ(j.bests, h.figure.at(h.best));
                    }
                } else {
                    EXPECT_NE(j.measure, "to win");
                    const double apart =
                        figureOf(h.figure.at(h.best)) - figureOf(h.figure.at(j.card));
                    if (j.measure.empty()) {
                        EXPECT_LE(apart, 0.1 + 1e-9);
                    } else {
                        EXPECT_EQ(j.best, h.best);
                        EXPECT_NEAR(figureOf(j.mine), apart, 0.1 + 1e-9);
                    }
                }
            }
        }
    }
    EXPECT_GT(nearTheEnd, 0);
    EXPECT_GT(notBestNearTheEnd, 0) << "a card near the end that was not the best";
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
    hand.userSix = {makeCard(5, Suit::Hearts), makeCard(5, Suit::Spades),
                    makeCard(5, Suit::Clubs),  makeCard(10, Suit::Hearts),
                    makeCard(11, Suit::Clubs), makeCard(1, Suit::Spades)};
    const KeepValues values = keepValues(hand.userSix, true, RuleSet::House);
    hand.discarded = true;
    const Keep best = keepOf(hand.userSix, values.best);
    hand.userKeep = best.kept;
    hand.userDiscards = best.discarded;
    record.hands = 1;
    const std::string text = report::reviewText(record, {}, {"then", false, false}, {false, false});
    EXPECT_NE(text.find("Points given away: 0.0 expected by your discards, 0 by your claims."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("not finished"), std::string::npos);
}

}  // namespace
}  // namespace crib
