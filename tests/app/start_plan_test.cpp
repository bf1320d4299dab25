// What a start does, from what it found in the state folder and what it was asked: a table of
// cases, each the folder's unfinished games (the one played last first), the options, and the
// plan that must come of them.
#include "app/start_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace crib {
namespace {

using State = FoundGame::State;
using Game = StartPlan::Game;
using Indices = std::vector<std::size_t>;

FoundGame found(const char* name, State state) {
    FoundGame g;
    g.name = name;
    g.state = state;
    if (state == State::Damaged) g.damage = "line 3 is not a record";
    return g;
}

// A game to resume, on the standard rules to 61, last recorded with hints on at the fast pace.
FoundGame standardShort(const char* name) {
    FoundGame g = found(name, State::Waiting);
    g.terms.rules = RuleSet::Standard;
    g.terms.winningScore = kShortGame;
    g.last = g.terms;
    g.last.hints = true;
    g.last.pace = Pace::Fast;
    return g;
}

Options args(const std::vector<std::string>& words) {
    const ParsedOptions parsed = parseOptions(words);
    EXPECT_EQ(parsed.error, "");
    return parsed.options;
}
Options plain() { return {}; }
Options fresh() { return args({"--new"}); }
Options named(const char* name) { return args({"--resume", name}); }
// The standard rules, named on the command line or only the config file's default.
Options standardRules(bool named) {
    if (named) return args({"--standard"});
    Options o;
    o.defaults.rules = RuleSet::Standard;
    return o;
}

struct Case {
    const char* what;
    StartFound::Folder folder;
    std::vector<FoundGame> games;
    Options asked;
    // The plan.
    Game game;
    std::optional<std::size_t> resume;
    std::optional<std::size_t> abandon;
    Indices putAside, results, waiting;
    std::string refusal = {};  // the start of the line
};

TEST(StartPlan, WhatAStartDoes) {
    const auto Missing = StartFound::Folder::Missing;
    const auto Ready = StartFound::Folder::Ready;
    const auto Unusable = StartFound::Folder::Unusable;
    const FoundGame a = found("a", State::Waiting), b = found("b", State::Waiting);
    const FoundGame held = found("held", State::InPlay), bad = found("bad", State::Damaged),
                    over = found("over", State::Over);
    // The folder, its unfinished games (the one played last first), the options; then the plan:
    // the game, the one resumed, the one given up, those put aside, those whose results are
    // kept, those left waiting, and the refusal's line.
    // A case a line:
    // clang-format off
    const Case cases[] = {
        {"a first start", Missing, {}, plain(), Game::New, {}, {}, {}, {}, {}},
        {"no folder to be had", Unusable, {}, plain(), Game::New, {}, {}, {}, {}, {}},
        {"nothing unfinished", Ready, {}, plain(), Game::New, {}, {}, {}, {}, {}},
        {"one to resume", Ready, {a}, plain(), Game::Resume, 0, {}, {}, {}, {}},
        {"the one played last resumes, the other is said", Ready, {a, b}, plain(), Game::Resume, 0, {}, {}, {}, {1}},
        {"--new gives up the one played last", Ready, {a, b}, fresh(), Game::New, {}, 0, {}, {}, {1}},
        {"--resume names the older", Ready, {a, b}, named("b"), Game::Resume, 1, {}, {}, {}, {0}},
        {"damaged ones aside, the next resumes", Ready, {bad, a}, plain(), Game::Resume, 1, {}, {0}, {}, {}},
        {"a damaged one aside, a new game", Ready, {bad}, plain(), Game::New, {}, {}, {0}, {}, {}},
        {"a game over has its result kept, the next resumes", Ready, {over, a}, plain(), Game::Resume, 1, {}, {}, {0}, {}},
        {"a game over behind the one resumed is not passed by", Ready, {a, over}, plain(), Game::Resume, 0, {}, {}, {1}, {}},
        {"the config's terms never set a game aside", Ready, {a}, standardRules(false), Game::Resume, 0, {}, {}, {}, {}},
        {"other terms named: a new game, the old one given up", Ready, {a}, standardRules(true), Game::New, {}, 0, {}, {}, {}},
        {"the same terms named: it resumes", Ready, {standardShort("s")}, standardRules(true), Game::Resume, 0, {}, {}, {}, {}},
        {"one in play elsewhere, nothing else: refused", Ready, {held}, plain(), Game::Refused, {}, {}, {}, {}, {}, "crib: a game is being played in another terminal (held); crib --new"},
        {"one in play elsewhere and --new", Ready, {held}, fresh(), Game::New, {}, {}, {}, {}, {}},
        {"one in play elsewhere, another waits: that one resumes", Ready, {held, a}, plain(), Game::Resume, 1, {}, {}, {}, {}},
        {"in play elsewhere, other terms named: refused, nothing given up", Ready, {held, a}, standardRules(true), Game::Refused, {}, {}, {}, {}, {}, "crib: a game is being played in another terminal"},
        {"a refusal touches nothing", Ready, {held, bad, over}, plain(), Game::Refused, {}, {}, {}, {}, {}, "crib: a game is being played"},
        {"--resume of a game in play elsewhere", Ready, {held, a}, named("held"), Game::Refused, {}, {}, {}, {}, {}, "crib: the game in held is being played in another terminal"},
        {"--resume of a damaged one", Ready, {bad}, named("bad"), Game::Refused, {}, {}, {}, {}, {}, "crib: the game in bad cannot be played back (line 3 is not a record)"},
        {"--resume of a game over", Ready, {over}, named("over"), Game::Refused, {}, {}, {}, {}, {}, "crib: the game in over is over"},
        {"--resume of no such game", Ready, {a}, named("z"), Game::Refused, {}, {}, {}, {}, {}, "crib: there is no unfinished game z (crib --games lists them)"},
        {"a name that would work the terminal is shown escaped", Ready, {a}, named("z\x1b[2J"), Game::Refused, {}, {}, {}, {}, {}, "crib: there is no unfinished game z\\x1b[2J (crib"},
        {"--resume with no folder", Missing, {}, named("z"), Game::Refused, {}, {}, {}, {}, {}, "crib: there is no unfinished game z"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StartPlan plan = planStart({c.folder, c.games}, c.asked);
        EXPECT_EQ(plan.game, c.game);
        EXPECT_EQ(plan.resume, c.resume);
        EXPECT_EQ(plan.abandon, c.abandon);
        EXPECT_EQ(plan.putAside, c.putAside);
        EXPECT_EQ(plan.results, c.results);
        EXPECT_EQ(plan.waiting, c.waiting);
        EXPECT_EQ(plan.refusal.substr(0, c.refusal.size()), c.refusal) << plan.refusal;
        EXPECT_EQ(plan.refusal.empty(), c.game != Game::Refused);
        EXPECT_EQ(plan.makeFolder, c.folder == Missing && c.game == Game::New);
        EXPECT_EQ(plan.otherTerms, c.abandon.has_value() && !c.asked.newGame);
    }
}

// Which settings hold: a resumed game's terms are its own; the hints and the pace are the
// session's where it gives them, else what the journal last recorded.
TEST(StartPlan, WhichSettingsHold) {
    const StartFound folder{StartFound::Folder::Ready, {standardShort("s")}};
    Options bare;
    bare.defaults.level = Level::Strong;  // the config's: a new game's only
    StartPlan plan = planStart(folder, bare);
    ASSERT_EQ(plan.game, Game::Resume);
    for (const GameSettings& s : {plan.settings, plan.session}) {
        EXPECT_EQ(s.rules, RuleSet::Standard);
        EXPECT_EQ(s.winningScore, kShortGame);
        EXPECT_EQ(s.level, Level::Normal);
    }
    // Played back as it began, played on as it was last left.
    EXPECT_FALSE(plan.settings.hints);
    EXPECT_EQ(plan.settings.pace, Pace::Normal);
    EXPECT_TRUE(plan.session.hints);
    EXPECT_EQ(plan.session.pace, Pace::Fast);

    plan = planStart(folder, args({"--pace", "slow"}));
    EXPECT_TRUE(plan.session.hints);
    EXPECT_EQ(plan.session.pace, Pace::Slow);

    plan = planStart(folder, args({"--new", "--standard", "--hints", "--pace", "fast"}));
    ASSERT_EQ(plan.game, Game::New);
    EXPECT_EQ(plan.session.rules, RuleSet::Standard);
    EXPECT_EQ(plan.session.winningScore, kLongGame);
    EXPECT_TRUE(plan.session.hints);
    EXPECT_EQ(plan.session.pace, Pace::Fast);

    // A journal named by its path is taken by its name.
    plan = planStart(folder, named("/some/where/s"));
    EXPECT_EQ(plan.game, Game::Resume);
}

}  // namespace
}  // namespace crib
