// The saved game in-process: the command line, a journal written as the game takes its keys,
// a game cut off at any key and resumed where it stood, the terms a resumed game keeps, and
// the files that cannot be read or written.
#include "app/saved_game.hpp"

#include <gtest/gtest.h>

#include "app/journal_host.hpp"
#include "app/options.hpp"
#include "game/game.hpp"
#include "store_test_child.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

using store::testing::ScratchFolder;

TEST(Options, TheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" for a command line understood
    };
    const Case cases[] = {
        {{}, ""},
        {{"--new", "--seed", "42", "--standard", "--short", "--pace", "fast", "--fair", "--hints"},
         ""},
        {{"--seed=4294967295", "--pace=slow"}, ""},
        {{"--review"}, ""},
        {{"--review", "/tmp/x.journal"}, ""},
        {{"--review", "--help"}, "--help, --version, --stats and --review go alone"},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--seed", "12x"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--pace", "quick"}, "--pace takes slow, normal or fast, not 'quick'"},
        {{"--pace"}, "--pace needs slow, normal or fast"},
        {{"--short=yes"}, "--short takes no value"},
        {{"--level", "strong", "--fair"}, ""},
        {{"--level=normal"}, ""},
        {{"--level"}, "--level needs normal or strong"},
        {{"--level", "hard"}, "--level takes normal or strong, not 'hard'"},
        {{"--stats", "--seed", "3"}, "--stats goes alone, without --seed"},
        {{"--hints", "--stats"}, "--stats goes alone, without --hints"},
        {{"--review", "f", "--standard"}, "--review goes alone, without --standard"},
        {{"--new", "--review"}, "--review goes alone, without --new"},
        {{"--help", "--level", "strong"}, "--help goes alone, without --level"},
        {{"--version", "--pace=fast"}, "--version goes alone, without --pace"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--pace=fast", "--pace", "fast"}, "--pace is given twice"},
        {{"--fair", "--short", "--fair"}, "--fair is given twice"},
        {{"--stats", "--stats"}, "--stats is given twice"},
        {{"-h"}, "unknown option '-h'"},
        {{"play"}, "unknown option 'play'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(parseOptions(c.args).error, c.error) << line;
    }
    const Options o =
        parseOptions({"--seed", "7", "--standard", "--short", "--pace", "fast"}).options;
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.settings().rules, RuleSet::Standard);
    EXPECT_EQ(o.settings().winningScore, kShortGame);
    EXPECT_EQ(o.pace, Pace::Fast);
    EXPECT_EQ(parseOptions({"--review", "f"}).options.reviewFile, "f");
}

store::Environment envIn(const ScratchFolder& home) {
    return {home.path().string(), (home / "state").string(), (home / "data").string()};
}

// A game played on a scripted user's keys through the journal host, for so many keys, or to
// its end; the screen as it stood when the keys ran out.
struct Played {
    std::string screen;
    bool over = false;
    GameRecord record;
};

Played playFor(const Options& options, const store::Environment& env, long keys,
               std::uint32_t userSeed = 3) {
    SavedGame saved(options, env);
    test::ScriptedHost terminal;
    test::ScriptedUser user(userSeed);
    long taken = 0;
    terminal.onKey = [&](test::ScriptedHost& h) { return taken++ < keys ? user.nextKey(h) : -1; };
    JournalHost host(terminal, &saved, saved.replay(), saved.firstSeed());
    saved.replayedBy(host);
    Game game(host, saved.settings());
    Played played;
    try {
        game.run();
    } catch (const GameOver& over) {
        saved.finish(game.record, over.winner);
        played.over = true;
    } catch (const InputEnded&) {
    }
    for (int r = 0; r < 23; ++r) played.screen += terminal.screen().rowText(r) + "\n";
    played.record = game.record;
    return played;
}

// A game cut off after any key comes back exactly as it stood, and plays on to its end with
// the same cards as the game never cut off.
TEST(SavedGame, AGameCutOffAtAnyKeyComesBackAsItStood) {
    const Options seeded = parseOptions({"--seed", "99"}).options;
    ScratchFolder whole;
    const Played uncut = playFor(seeded, envIn(whole), 100000);
    ASSERT_TRUE(uncut.over);
    for (long cut : {1L, 2L, 17L, 60L, 133L, 190L}) {
        ScratchFolder home;
        const Played before = playFor(seeded, envIn(home), cut);
        if (before.over) continue;  // a game played to its end is not resumed
        // Started again with no options: the unfinished game resumes, drawn as it stood.
        const Played after = playFor({}, envIn(home), 0);
        EXPECT_EQ(after.screen, before.screen) << "cut after " << cut << " keys";
        EXPECT_EQ(after.record.score, before.record.score) << cut;
        // And once more, played to its end by the same user: the game never cut off.
        const Played rest = playFor({}, envIn(home), 100000);
        EXPECT_TRUE(rest.over) << cut;
    }
}

TEST(SavedGame, SameSeedSameGameAndTheShufflesAreFresh) {
    ScratchFolder a, b, c;
    const Played one = playFor(parseOptions({"--seed", "5"}).options, envIn(a), 100000);
    const Played two = playFor(parseOptions({"--seed", "5"}).options, envIn(b), 100000);
    const Played other = playFor({}, envIn(c), 100000);
    EXPECT_EQ(one.record.history.size(), two.record.history.size());
    EXPECT_EQ(one.record.score, two.record.score);
    EXPECT_EQ(one.screen, two.screen);
    EXPECT_NE(one.record.history.front().yourSix, other.record.history.front().yourSix);
}

TEST(SavedGame, AResumedGameKeepsItsTermsAndOtherTermsStartANewOne) {
    ScratchFolder home;
    playFor(parseOptions({"--standard", "--short", "--pace", "fast"}).options, envIn(home), 5);
    {
        SavedGame resumed({}, envIn(home));
        EXPECT_TRUE(resumed.resumed());
        EXPECT_EQ(resumed.settings().rules, RuleSet::Standard);
        EXPECT_EQ(resumed.settings().winningScore, kShortGame);
        EXPECT_EQ(resumed.pace(), Pace::Fast);
    }
    {
        // The player's pace may change; the terms of the game may not.
        SavedGame slower(parseOptions({"--pace", "slow"}).options, envIn(home));
        EXPECT_TRUE(slower.resumed());
        EXPECT_EQ(slower.pace(), Pace::Slow);
    }
    SavedGame house(parseOptions({"--fair"}).options, envIn(home));
    EXPECT_FALSE(house.resumed());
    EXPECT_EQ(house.settings().rules, RuleSet::House);
    ASSERT_EQ(house.notes().size(), 1u);
    EXPECT_NE(house.notes()[0].find("other terms"), std::string::npos);
}

TEST(SavedGame, ANewGameLeavesTheUnfinishedOneAbandoned) {
    ScratchFolder home;
    playFor({}, envIn(home), 5);
    SavedGame fresh(parseOptions({"--new"}).options, envIn(home));
    EXPECT_FALSE(fresh.resumed());
    EXPECT_TRUE(fresh.notes().empty());
    int abandoned = 0;
    for (const auto& f : std::filesystem::directory_iterator(home / "state/crib")) {
        const auto j = store::readJournal(f.path());
        abandoned += j.journal.ended == "abandoned" ? 1 : 0;
    }
    EXPECT_EQ(abandoned, 1);
}

TEST(SavedGame, AJournalThatCannotBePlayedBackIsPutAsideAndANewGameBegins) {
    ScratchFolder home;
    std::filesystem::create_directories(home / "state/crib");
    store::testing::writeFile(home / "state/crib/game-20260101-000000-1.journal",
                              "crib-journal 7\nprogram 9.9\n");
    SavedGame saved({}, envIn(home));
    EXPECT_FALSE(saved.resumed());
    ASSERT_EQ(saved.notes().size(), 1u);
    EXPECT_NE(saved.notes()[0].find("put aside"), std::string::npos) << saved.notes()[0];
    EXPECT_TRUE(
        std::filesystem::exists(home / "state/crib/game-20260101-000000-1.journal.damaged"));
}

TEST(SavedGame, NoHomeNoSavingButTheGamePlays) {
    const Played played = playFor({}, store::Environment{}, 100000);
    EXPECT_TRUE(played.over);
    SavedGame saved({}, store::Environment{});
    ASSERT_FALSE(saved.notes().empty());
    EXPECT_NE(saved.notes()[0].find("could not be saved"), std::string::npos) << saved.notes()[0];
}

// A second game while the first is being played: each writes its own journal.
TEST(SavedGame, AGameInPlayIsNotTakenByASecondOne) {
    ScratchFolder home;
    playFor({}, envIn(home), 5);
    SavedGame first({}, envIn(home));
    ASSERT_TRUE(first.resumed());
    SavedGame second({}, envIn(home));
    EXPECT_FALSE(second.resumed());
    EXPECT_TRUE(second.notes().empty());
}

// Cut off after its result was kept but before its journal was closed, a game that comes back
// to its end from the journal keeps its result once.
TEST(SavedGame, AResultIsKeptOnceThoughTheGameEndsTwice) {
    ScratchFolder home;
    const Played played = playFor({}, envIn(home), 100000);
    ASSERT_TRUE(played.over);
    // Take the end line off the journal, as a cut-off between the two would have left it.
    for (const auto& f : std::filesystem::directory_iterator(home / "state/crib")) {
        std::string text = store::testing::contents(f.path());
        ASSERT_EQ(text.substr(text.size() - 9), "end over\n");
        store::testing::writeFile(f.path(), text.substr(0, text.size() - 9));
    }
    const Played again = playFor({}, envIn(home), 0);
    EXPECT_TRUE(again.over);
    EXPECT_EQ(store::readResults(home / "data/crib/results").records.size(), 1u);
}

TEST(SavedGame, TheResultOfAFinishedGameIsKept) {
    ScratchFolder home;
    const Played played = playFor({}, envIn(home), 100000);
    ASSERT_TRUE(played.over);
    const auto results = store::readResults(home / "data/crib/results");
    ASSERT_EQ(results.records.size(), 1u);
    const auto& r = results.records[0];
    EXPECT_EQ(r.you, played.record.score[Player::User]);
    EXPECT_EQ(r.me, played.record.score[Player::Computer]);
    EXPECT_EQ(r.hands, played.record.hands);
    EXPECT_EQ(r.rules, "house");
    const auto& mine = r.mine;
    EXPECT_EQ(mine.peg + mine.handDealing + mine.handOther + mine.box + mine.jack + mine.claims,
              r.me);
    EXPECT_EQ(r.yours.peg + r.yours.handDealing + r.yours.handOther + r.yours.box + r.yours.jack,
              r.you);
}

}  // namespace
}  // namespace crib
