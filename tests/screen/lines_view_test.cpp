// The game told in lines: whole games played on the screen by the scripted user, then played
// again with the same seeds and keys in lines, which must come out the same, with every key
// read at a line that says which keys it takes; and the words of the cards and the wrapping.

#include "screen/lines_view.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

struct Played {
    std::vector<int> keys;
    GameRecord record;
    std::optional<Player> winner;
    std::string output;
    std::vector<std::string> promptsAtKeys;  // the last line before each key read
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Played playOnScreen(std::uint32_t userSeed, const GameSettings& settings, const char* time) {
    test::ScriptedHost host("", time);
    host.keepLog = false;
    test::ScriptedUser user(userSeed, 0.05, settings.rules);
    Played p;
    host.onKey = [&](test::ScriptedHost& h) {
        const int key = p.keys.size() < 4000 ? user.nextKey(h) : -1;
        if (key >= 0) p.keys.push_back(key);
        return key;
    };
    Game game(host, settings);
    try {
        game.run();
    } catch (const GameOver& over) {
        p.winner = over.winner;
    } catch (const InputEnded&) {
    }
    p.record = game.record;
    return p;
}

Played playInLines(const std::vector<int>& keys, const GameSettings& settings, const char* time,
                   CardWords words = CardWords::Long) {
    test::ScriptedHost host("", time);
    LinesView view(host, words);
    Played p;
    host.onKey = [&](test::ScriptedHost& h) {
        if (p.keys.size() >= keys.size()) return -1;
        const auto lines = linesOf(h.output());
        p.promptsAtKeys.push_back(lines.empty() ? "" : lines.back());
        p.keys.push_back(keys[p.keys.size()]);
        return p.keys.back();
    };
    Game game(host, view, settings);
    try {
        game.run();
    } catch (const GameOver& over) {
        p.winner = over.winner;
    } catch (const InputEnded&) {
    }
    p.record = game.record;
    p.output = host.output();
    return p;
}

// Every prompt of the lines, known by its line alone.
const std::vector<std::regex>& prompts() {
    static const std::vector<std::regex> all = [] {
        std::vector<std::regex> r;
        for (
            const char* p : {
                R"(Cut for the first box: press space\.)",
                R"(First card for the box: a letter A to F, then return\.)",
                R"(Second card for the box: A to F but not [A-F], then return; space starts again\.)",
                R"([A-F]: [a-z]+ of [a-z]+\. Return takes it, other keys choose again\.)",
                R"(Return sends [a-z ]+ and [a-z ]+ to the box; others cancel\.)",
                R"(Cut for the turn-up: press space\.)",
                R"(Press space to go on to the play\.)",
                R"(Count \d+: no card fits; press space to say go\.)",
                R"(Count \d+, your play: a letter A( to [B-D])?, then return\.)",
                R"([A-D]: [a-z]+ of [a-z]+\. Return plays it, other keys choose again\.)",
                R"(Total \d+\. Press space to go on\.)",
                R"(Your (hand|box): how many points\? Digits, then return; return alone for none\.)",
                R"(You claim \d+: return to confirm, other keys start again\.)",
            })
            r.emplace_back(p);
        return r;
    }();
    return all;
}

GameSettings settingsOf(RuleSet rules, int length, bool fair, Level level, bool hints) {
    GameSettings s;
    s.rules = rules;
    s.winningScore = length;
    s.fairKeep = fair || level == Level::Strong;
    s.level = level;
    s.hints = hints;
    return s;
}

struct Case {
    std::uint32_t userSeed;
    const char* time;
    GameSettings settings;
};

// How the test's listing shows a game: its user, never the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << "user " << c.userSeed << " at " << c.time; }

class LinesGame : public ::testing::TestWithParam<Case> {};

// The same seeds and keys make the same game in lines as on the screen: the same points of
// each kind for each player, the same hands, the same winner.
TEST_P(LinesGame, TheSameKeysPlayTheSameGameAsOnTheScreen) {
    const Case& c = GetParam();
    const Played screen = playOnScreen(c.userSeed, c.settings, c.time);
    ASSERT_TRUE(screen.winner) << "the scripted game did not end";
    const Played lines = playInLines(screen.keys, c.settings, c.time);
    ASSERT_TRUE(lines.winner);
    EXPECT_EQ(*lines.winner, *screen.winner);
    EXPECT_EQ(lines.record.score, screen.record.score);
    EXPECT_EQ(lines.record.pointsFor, screen.record.pointsFor);
    EXPECT_EQ(lines.record.history.size(), screen.record.history.size());
    EXPECT_EQ(lines.keys.size(), screen.keys.size());
}

// Plain text only, no line over 80 characters, every key read at a prompt that says which
// keys it takes, each point told with both scores, and the end with the winner.
TEST_P(LinesGame, EveryKeyIsReadAtALineThatSaysWhichKeysItTakes) {
    const Case& c = GetParam();
    const Played screen = playOnScreen(c.userSeed, c.settings, c.time);
    const Played lines = playInLines(screen.keys, c.settings, c.time);
    for (unsigned char b : lines.output) {
        ASSERT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7f)) << "byte " << int(b);
    }
    const auto all = linesOf(lines.output);
    for (const std::string& line : all) EXPECT_LE(line.size(), 80u) << line;
    for (const std::string& line : lines.promptsAtKeys) {
        const bool known =
            std::any_of(prompts().begin(), prompts().end(),
                        [&](const std::regex& r) { return std::regex_match(line, r); });
        EXPECT_TRUE(known) << "a key read at: " << line;
    }
    // The two cards sent to the box, as the prompt that sent them named them.
    std::vector<std::string> sent, discarded;
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i].starts_with("Return sends ") && all[i + 1].starts_with("You keep "))
            sent.push_back(all[i]);
    for (const HandHistory& h : lines.record.history)
        if (h.discarded)
            discarded.push_back("Return sends " + cardWords(h.userDiscards[0], CardWords::Long) +
                                " and " + cardWords(h.userDiscards[1], CardWords::Long) +
                                " to the box; others cancel.");
    EXPECT_EQ(sent, discarded);
    // The last scores told are the game's final scores.
    const std::regex scored(R"(.*; me (\d+), you (\d+)\.)");
    std::smatch m;
    std::string last;
    for (const std::string& line : all)
        if (std::regex_match(line, m, scored)) last = m[1].str() + " " + m[2].str();
    EXPECT_EQ(last, std::to_string(lines.record.score[Player::Computer]) + " " +
                        std::to_string(lines.record.score[Player::User]));
    EXPECT_EQ(all.back(), *lines.winner == Player::User ? "Game over: you have won."
                                                        : "Game over: I have won.");
    if (c.settings.hints) {
        EXPECT_NE(lines.output.find("Hints are on"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, LinesGame,
    ::testing::Values(
        Case{3, "12:00:07", settingsOf(RuleSet::House, kLongGame, false, Level::Normal, false)},
        Case{8, "09:14:33", settingsOf(RuleSet::House, kLongGame, true, Level::Normal, true)},
        Case{5, "23:59:41", settingsOf(RuleSet::Standard, kLongGame, false, Level::Normal, false)},
        Case{11, "06:30:12", settingsOf(RuleSet::Standard, kShortGame, false, Level::Strong, true)},
        Case{2, "17:45:58", settingsOf(RuleSet::House, kShortGame, false, Level::Strong, false)}),
    // A name of each game's own, the same in every run, for the test's name.
    [](const ::testing::TestParamInfo<Case>& info) {
        const GameSettings& s = info.param.settings;
        return std::string(s.rules == RuleSet::Standard ? "Standard" : "House") +
               (s.winningScore == kShortGame ? "To61" : "To121") +
               (s.level == Level::Strong ? "Strong" : "") + (s.hints ? "Hints" : "") + "User" +
               std::to_string(info.param.userSeed);
    });

TEST(LinesView, CardsInEachOfTheirWords) {
    struct {
        Card card;
        const char* longWords;
        const char* shortWords;
        const char* symbols;
    } cases[] = {
        {makeCard(1, Suit::Hearts), "ace of hearts", "Ah", "A\u2665"},
        {makeCard(10, Suit::Clubs), "ten of clubs", "10c", "10\u2663"},
        {makeCard(11, Suit::Diamonds), "jack of diamonds", "Jd", "J\u2666"},
        {makeCard(13, Suit::Spades), "king of spades", "Ks", "K\u2660"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardWords(c.card, CardWords::Long), c.longWords);
        EXPECT_EQ(cardWords(c.card, CardWords::Short), c.shortWords);
        EXPECT_EQ(cardWords(c.card, CardWords::Symbols), c.symbols);
    }
}

// A long text is cut at blanks (after a comma when one is near the end of the room), the lines
// after the first indented by two, none wider than 80 characters, a suit's symbol one of them.
TEST(LinesView, LongTextIsCutIntoLinesOfEightyAtMost) {
    const std::string cards =
        "Your cards: A: queen of diamonds, B: eight of diamonds, C: seven of spades, D: three "
        "of hearts, E: jack of clubs, F: king of spades.";
    const auto lines = linesOf(wrapped(cards));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "Your cards: A: queen of diamonds, B: eight of diamonds, C: seven of spades,");
    EXPECT_EQ(lines[1], "  D: three of hearts, E: jack of clubs, F: king of spades.");
    EXPECT_EQ(wrapped("Right."), "Right.\n");
    std::string suits;
    for (int i = 0; i < 60; ++i) suits += "\u2665 ";
    const auto suitLines = linesOf(wrapped(suits));
    ASSERT_EQ(suitLines.size(), 2u);
    for (const std::string& line : suitLines) {
        std::size_t columns = 0;
        for (unsigned char b : line) columns += (b & 0xC0) != 0x80;
        EXPECT_LE(columns, 80u);
    }
    EXPECT_EQ(suitLines[0].size(), 40u * 4 - 1);  // forty symbols of three bytes and blanks
    // A word longer than a line is cut where the line ends.
    const auto cut = linesOf(wrapped(std::string(100, 'x')));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), 80u);
}

// The lines' own keys: where the game stands (both scores, the box, the cards with their
// letters, the turn-up, the count and the cards of the sequence, the prompt), and the last
// line again.
TEST(LinesView, TheStandingAndTheLastLineAgain) {
    test::ScriptedHost host("", "12:00:07");
    LinesView view(host);
    std::string standing, again, lastLine;
    int reads = 0;
    host.onKey = [&](test::ScriptedHost& h) {
        const auto lines = linesOf(h.output());
        // At the first prompt of the play: play the first card, then ask.
        if (lines.back().starts_with("Count 0, your play") && standing.empty()) {
            standing = view.answer(kStandingKey);
            again = view.answer(kAgainKey);
            lastLine = lines.back() + "\n";
            return -1;
        }
        ++reads;
        const std::string& l = lines.back();
        if (l.starts_with("First card")) return int('A');
        if (l.starts_with("Second card")) return int('B');
        if (l.find("press space") != std::string::npos || l.starts_with("Press space"))
            return int(' ');
        return int('\r');
    };
    Game game(host, view);
    EXPECT_THROW(game.run(), InputEnded);
    EXPECT_EQ(again, lastLine);
    EXPECT_EQ(view.answer('x'), "");
    const std::string flat = std::regex_replace(standing, std::regex("\n  "), " ");
    EXPECT_TRUE(flat.starts_with("Hand 1. Score me 0, you 0. The box is mine. Your cards: A: "))
        << standing;
    EXPECT_NE(flat.find("The turn-up is the "), std::string::npos) << standing;
    EXPECT_NE(flat.find("Count 0."), std::string::npos) << standing;
    EXPECT_NE(flat.find("Now: Count 0, your play: a letter A to D, then return."),
              std::string::npos)
        << standing;
    EXPECT_EQ(flat.find("Your cards: A: ", 60), std::string::npos);  // once
    EXPECT_GT(reads, 5);
}

}  // namespace
}  // namespace crib
