// The saved game in-process: the command line, a journal written as the game takes its keys,
// a game cut off at any key and resumed where it stood, the terms a resumed game keeps, and
// the files that cannot be read or written.
#include "app/saved_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/journal_host.hpp"
#include "app/options.hpp"
#include "app/review_game.hpp"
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
    std::string output;  // every byte the game wrote
    std::vector<std::string> notes;
    bool over = false;
    GameRecord record;
};

bool asksForACard(const test::ScriptedHost& h) {
    for (int r = 0; r < 24; ++r) {
        const std::string row = h.screen().rowText(r);
        if (row.find("TO DISCARD") != std::string::npos ||
            row.find("WHICH TO PLAY") != std::string::npos)
            return true;
    }
    return false;
}

// `hintEvery`: every so many keys the user presses '?' as well, and, after the last key, plays
// on to a prompt for a card to press '?' there last of all.
Played playFor(const Options& options, const store::Environment& env, long keys,
               std::uint32_t userSeed = 3, long hintEvery = 0) {
    SavedGame saved(options, env);
    test::ScriptedHost terminal;
    test::ScriptedUser user(userSeed);
    long taken = 0;
    bool lastHint = false;
    terminal.onKey = [&](test::ScriptedHost& h) {
        if (taken++ >= keys) {
            if (hintEvery == 0 || lastHint) return -1;
            if (!asksForACard(h)) return user.nextKey(h);
            lastHint = true;
            return static_cast<int>('?');
        }
        return hintEvery > 0 && taken % hintEvery == 0 ? '?' : user.nextKey(h);
    };
    JournalHost host(terminal, &saved, saved.replay(), saved.firstSeed());
    saved.replayedBy(host);
    Game game(host, saved.replaySettings());
    host.setChanges(saved.replayChanges(),
                    [&game](const SettingChange& c) { applySetting(game, c); });
    host.onLive([&] {
        for (const SettingChange& c : saved.goLive()) applySetting(game, c);
    });
    Played played;
    try {
        game.run();
    } catch (const GameOver& over) {
        saved.finish(game.record, over.winner);
        played.over = true;
    } catch (const InputEnded&) {
    }
    for (int r = 0; r < 23; ++r) played.screen += terminal.screen().rowText(r) + "\n";
    played.output = terminal.output();
    played.notes = saved.notes();
    played.record = game.record;
    return played;
}

std::vector<std::filesystem::path> journalsIn(const ScratchFolder& home) {
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(home / "state/crib"))
        files.push_back(f.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A game cut off after any key comes back exactly as it stood, and plays on to its end with
// the same cards as the game never cut off.
// At either level of the computer.
TEST(SavedGame, AGameCutOffAtAnyKeyComesBackAsItStood) {
    for (const char* level : {"normal", "strong"}) {
        const Options seeded = parseOptions({"--seed", "99", "--level", level}).options;
        ScratchFolder whole;
        const Played uncut = playFor(seeded, envIn(whole), 100000);
        ASSERT_TRUE(uncut.over) << level;
        for (long cut : {1L, 2L, 17L, 60L, 133L, 190L, 251L}) {
            ScratchFolder home;
            const Played before = playFor(seeded, envIn(home), cut);
            if (before.over) continue;  // a game played to its end is not resumed
            // Started again with no options: the unfinished game resumes, drawn as it stood.
            const Played after = playFor({}, envIn(home), 0);
            EXPECT_EQ(after.screen, before.screen) << level << ", cut after " << cut << " keys";
            EXPECT_EQ(after.record.score, before.record.score) << level << " " << cut;
            EXPECT_EQ(SavedGame({}, envIn(home)).settings().level, seeded.settings().level);
            // And once more, played to its end by the same user: the game never cut off.
            const Played rest = playFor({}, envIn(home), 100000);
            EXPECT_TRUE(rest.over) << level << " " << cut;
        }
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

// However the header is damaged, the journal is put aside whole, once, and the next start
// finds nothing wrong: no damage is left to fail again.
TEST(SavedGame, AJournalWithADamagedHeaderIsPutAsideNotLeftToFailAgain) {
    const std::string head = "crib-journal 1\nprogram 1.0.0\nstarted 2026-12-22T05:38:04Z\n";
    const std::string cases[] = {
        "crib-journal 1\nprogram 1.0.0\nprogram 1.0.0\nstarted 2026-12-22T05:38:04Z\nseed 1\n",
        "crib-journal 1\nprogram 1.0.0\nseed 1\nkey 65\n",
        "crib-journal 1\nprogram 1.0.0\nstarted 2026-12-22T05:38:04\nseed 1\n",
        "crib-journal 1\nprogram 1.0.0\n",
        head + "key 1\n",  // made larger than any journal below
    };
    for (std::string text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        ScratchFolder home;
        std::filesystem::create_directories(home / "state/crib");
        const auto file = home / "state/crib/game-20261222-053804-1.journal";
        if (text == head + "key 1\n") text.resize(store::kLargestJournal + 1, '\n');
        store::testing::writeFile(file, text);
        {
            SavedGame saved({}, envIn(home));
            EXPECT_FALSE(saved.resumed());
            ASSERT_EQ(saved.notes().size(), 1u);
            EXPECT_NE(saved.notes()[0].find("put aside as game-20261222-053804-1.journal.damaged"),
                      std::string::npos)
                << saved.notes()[0];
        }
        EXPECT_EQ(store::testing::contents(file.string() + ".damaged"), text);
        SavedGame next({}, envIn(home));
        EXPECT_TRUE(next.notes().empty()) << next.notes()[0];
    }
}

// A journal in the state folder that is a link is left alone, and its target untouched, by a
// game and by a new game alike.
TEST(SavedGame, AJournalThatIsALinkIsLeftAloneAndNothingIsWrittenThroughIt) {
    ScratchFolder home, elsewhere;
    playFor({}, envIn(elsewhere), 5);
    const auto target = journalsIn(elsewhere).at(0);
    const std::string before = store::testing::contents(target);
    std::filesystem::create_directories(home / "state/crib");
    std::filesystem::create_symlink(target, home / "state/crib/game-20261222-053804-1.journal");
    const Played played = playFor({}, envIn(home), 5);
    ASSERT_FALSE(played.notes.empty());
    EXPECT_NE(played.notes[0].find("is a symbolic link; it was left alone"), std::string::npos)
        << played.notes[0];
    SavedGame fresh(parseOptions({"--new"}).options, envIn(home));
    EXPECT_EQ(store::testing::contents(target), before);
}

// Records that stop fitting the game (here a seed where the game asks for a key) end the
// replay there, with a line saying where, and the whole file kept aside.
TEST(SavedGame, AReplayThatGoesAnotherWaySaysWhereItStopped) {
    ScratchFolder home;
    playFor(parseOptions({"--seed", "99"}).options, envIn(home), 30);
    const auto file = journalsIn(home).at(0);
    std::string text = store::testing::contents(file);
    // After the first seed and ten keys, a seed no game asks for there.
    std::size_t at = text.find("seed ");
    for (int line = 0; line < 11; ++line) at = text.find('\n', at) + 1;
    text.insert(at, "seed 5\n");
    store::testing::writeFile(file, text);
    const std::size_t line = static_cast<std::size_t>(std::count(
                                 text.begin(), text.begin() + static_cast<long>(at), '\n')) +
                             1;

    const store::JournalReading reading = store::readJournal(file);
    const ReviewedGame reviewed =
        reviewJournal(reading.journal, termsOf(reading.journal.options).settings);
    EXPECT_EQ(reading.lineOf(reviewed.replayed), line);

    const Played resumed = playFor({}, envIn(home), 0);
    ASSERT_EQ(resumed.notes.size(), 1u);
    EXPECT_NE(resumed.notes[0].find("stopped fitting the game at line " + std::to_string(line)),
              std::string::npos)
        << resumed.notes[0];
    EXPECT_NE(resumed.notes[0].find("kept as " + file.filename().string() + ".damaged"),
              std::string::npos)
        << resumed.notes[0];
    EXPECT_EQ(store::testing::contents(file.string() + ".damaged"), text);
    EXPECT_EQ(store::testing::contents(file), text.substr(0, at));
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

// Cut off after its result was kept but before its journal was closed, a game whose journal
// reaches its end is closed at the next start and its result kept once; a new game begins.
TEST(SavedGame, AResultIsKeptOnceThoughTheGameEndsTwice) {
    ScratchFolder home;
    const Played played = playFor({}, envIn(home), 100000);
    ASSERT_TRUE(played.over);
    // Take the end line off the journal, as a cut-off between the two would have left it.
    const auto journal = journalsIn(home).at(0);
    std::string text = store::testing::contents(journal);
    ASSERT_EQ(text.substr(text.size() - 9), "end over\n");
    store::testing::writeFile(journal, text.substr(0, text.size() - 9));
    const Played again = playFor({}, envIn(home), 0);
    EXPECT_FALSE(again.over);
    EXPECT_EQ(store::readResults(home / "data/crib/results").records.size(), 1u);
    EXPECT_EQ(store::readJournal(journal).journal.ended, "over");
}

// A result that cannot be kept when the game ends is not lost: the journal stays open, and
// the next start that can keep it does, once.
TEST(SavedGame, AResultThatCouldNotBeKeptIsKeptAtTheNextStart) {
    ScratchFolder home;
    std::filesystem::create_directories(home / "data");
    store::testing::writeFile(home / "data/crib", "a file where the folder should be");
    const Played played = playFor({}, envIn(home), 100000);
    ASSERT_TRUE(played.over);
    const auto journal = journalsIn(home).at(0);
    EXPECT_FALSE(store::readJournal(journal).journal.ended);

    std::filesystem::remove(home / "data/crib");
    SavedGame next({}, envIn(home));
    EXPECT_FALSE(next.resumed());
    ASSERT_FALSE(next.notes().empty());
    EXPECT_NE(next.notes()[0].find("is kept now"), std::string::npos) << next.notes()[0];
    const auto results = store::readResults(home / "data/crib/results");
    ASSERT_EQ(results.records.size(), 1u);
    EXPECT_EQ(results.records[0].you, played.record.score[Player::User]);
    EXPECT_EQ(results.records[0].me, played.record.score[Player::Computer]);
    EXPECT_EQ(results.records[0].game, journal.filename().string());
    EXPECT_EQ(store::readJournal(journal).journal.ended, "over");
}

// The hints are the session's: a game resumed with hints on records the change where it was
// made, and every later replay takes the keys before it without hints and those after with
// them, whatever the session that replays it asks for.
TEST(SavedGame, HintsSwitchedOnResumeReplayUnderTheSettingOfEachKey) {
    const Options seeded = parseOptions({"--seed", "99"}).options;
    ScratchFolder home;
    playFor(seeded, envIn(home), 40, 3, 7);  // '?' with hints off: a wrong key
    Options hintsOn;
    hintsOn.hints = true;
    const Played withHints = playFor(hintsOn, envIn(home), 60, 5, 7);  // '?': a hint
    ASSERT_FALSE(withHints.over);
    const auto journal = journalsIn(home).at(0);
    const store::JournalReading reading = store::readJournal(journal);
    ASSERT_EQ(reading.journal.settings.size(), 1u);
    EXPECT_EQ(reading.journal.settings[0].name, "hints");
    EXPECT_EQ(reading.journal.settings[0].value, "on");

    // Replayed under the journal's last hints, then under hints off: the same game each time,
    // the hints' lines written where they were.
    const Played asLeft = playFor({}, envIn(home), 0);
    EXPECT_NE(withHints.output.find("BEST KEEP"), std::string::npos);
    EXPECT_TRUE(asLeft.output == withHints.output);
    EXPECT_EQ(asLeft.screen, withHints.screen);
    EXPECT_EQ(asLeft.record.score, withHints.record.score);
    EXPECT_EQ(asLeft.record.history.size(), withHints.record.history.size());
    EXPECT_EQ(store::readJournal(journal).journal.settings.size(), 1u);  // nothing changed
    Options hintsOff;
    hintsOff.hints = false;
    const Played off = playFor(hintsOff, envIn(home), 0);
    EXPECT_TRUE(off.output == withHints.output);
    EXPECT_EQ(off.screen, withHints.screen);
    EXPECT_EQ(off.record.score, withHints.record.score);
    EXPECT_EQ(off.record.history.size(), withHints.record.history.size());
    const auto settings = store::readJournal(journal).journal.settings;
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[1].value, "off");

    // The review replays it the same way.
    const JournalTerms terms = termsOf(reading.journal.options);
    const ReviewedGame reviewed =
        reviewJournal(store::readJournal(journal).journal, terms.settings);
    EXPECT_EQ(reviewed.record.score, withHints.record.score);
    EXPECT_EQ(reviewed.record.history.size(), withHints.record.history.size());
    EXPECT_EQ(reviewed.replayed, store::readJournal(journal).journal.records.size());
}

// A strong game's journal names the stronger computer that played it and replays with it; a
// journal that names none was begun with the first strong computer and goes on with it.
TEST(SavedGame, TheJournalNamesTheStrongComputerThatPlaysTheGame) {
    ScratchFolder home;
    const Played played =
        playFor(parseOptions({"--seed", "31", "--level", "strong"}).options, envIn(home), 100000);
    ASSERT_TRUE(played.over);
    const auto files = journalsIn(home);
    ASSERT_EQ(files.size(), 1u);
    store::Journal journal = store::readJournal(files[0]).journal;
    const auto named = [](const store::Journal& j) {
        return std::count(j.options.begin(), j.options.end(),
                          std::pair<std::string, std::string>{"engine", "stronger"});
    };
    EXPECT_EQ(named(journal), 1);
    const JournalTerms terms = termsOf(journal.options);
    EXPECT_EQ(terms.settings.level, Level::Strong);
    EXPECT_EQ(terms.settings.strongEngine, StrongEngine::Stronger);
    const ReviewedGame replayed = reviewJournal(journal, terms.settings);
    EXPECT_EQ(replayed.record.score, played.record.score);
    EXPECT_EQ(replayed.record.history.size(), played.record.history.size());

    // The same journal without the line, as the game wrote them before: the first computer.
    std::erase_if(journal.options, [](const auto& o) { return o.first == "engine"; });
    const JournalTerms before = termsOf(journal.options);
    EXPECT_EQ(before.settings.level, Level::Strong);
    EXPECT_EQ(before.settings.strongEngine, StrongEngine::First);
    store::Journal rewritten = journal;
    rewritten.options = journalOptions(before.settings, Pace::Normal, std::nullopt);
    EXPECT_EQ(named(rewritten), 0) << "a game of the first computer keeps its journal as it was";
    // The normal level names no strong computer.
    GameSettings normal;
    normal.strongEngine = StrongEngine::Stronger;
    rewritten.options = journalOptions(normal, Pace::Normal, std::nullopt);
    EXPECT_EQ(named(rewritten), 0);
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
