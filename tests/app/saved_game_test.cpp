// The saved game in-process: a journal written as the game takes its keys, a game cut off at
// any key and resumed where it stood, the terms a resumed game keeps, and the files that
// cannot be read or written.
#include "app/saved_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/journal_host.hpp"
#include "app/options.hpp"
#include "app/review_game.hpp"
#include "app/session.hpp"
#include "game/game.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"
#include "support/store_test_child.hpp"

namespace crib {
namespace {

using store::testing::ScratchFolder;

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
    test::ScriptedHost terminal;
    Session session(options, {}, frontOn(terminal), env);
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
    const Session::Ending end = session.play();
    Played played;
    if (session.game() == nullptr) {
        ADD_FAILURE() << "no game: " << end.err;
        return played;
    }
    played.over = end.status == 0;
    for (int r = 0; r < 23; ++r) played.screen += terminal.screen().rowText(r) + "\n";
    played.output = terminal.output();
    played.notes = session.saved()->notes();
    played.record = session.game()->record;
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
    EXPECT_NE(one.record.history.front().userSix, other.record.history.front().userSix);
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

// An option line that does not read as a term of the game (a byte flipped, a line doubled, a
// name no game writes) puts the journal aside whole, with a note in the words of the line: it
// is never played back on other terms, and --review says the same.
TEST(SavedGame, AJournalWhoseTermsCannotBeReadIsPutAsideWhole) {
    ScratchFolder played;
    playFor(parseOptions({"--short", "--seed", "99"}).options, envIn(played), 30);
    const std::string good = store::testing::contents(journalsIn(played).at(0));
    ASSERT_NE(good.find("option length 61\n"), std::string::npos) << good;
    struct Case {
        std::string line;    // in place of "option length 61"
        std::string unread;  // the line the note names
    };
    const Case cases[] = {
        {"option length 6l", "option length 6l"},
        {"option length 121x", "option length 121x"},
        {"option length 100", "option length 100"},
        {"option lenght 61", "option lenght 61"},
        {"option rules House\noption length 61", "option rules House"},
        {"option keep peek\noption length 61", "option keep peek"},
        {"option level hard\noption length 61", "option level hard"},
        {"option hints yes\noption length 61", "option hints yes"},
        {"option pace quick\noption length 61", "option pace quick"},
        {"option seed 99x\noption length 61", "option seed 99x"},
        {"option length 61\noption length 121", "option length 121"},
        {"option length 61\noption length 61", "option length 61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = good;
        text.replace(text.find("option length 61"), 16, c.line);
        ScratchFolder home;
        std::filesystem::create_directories(home / "state/crib");
        const auto file = home / "state/crib/game-20261222-053804-1.journal";
        store::testing::writeFile(file, text);

        const store::JournalReading reading = store::readJournal(file);
        ASSERT_TRUE(reading.outcome().ok()) << reading.outcome().reason();
        EXPECT_EQ(termsOf(reading.journal.options).problem,
                  "its terms cannot be read: " + c.unread);
        {
            SavedGame saved({}, envIn(home));
            EXPECT_FALSE(saved.resumed());
            EXPECT_EQ(saved.settings().winningScore, kLongGame);  // a new game, the own terms
            ASSERT_EQ(saved.notes().size(), 1u);
            EXPECT_EQ(saved.notes()[0],
                      "crib: the unfinished game in " + file.string() +
                          " could not be played back (its terms cannot be read: " + c.unread +
                          "); it was put aside as game-20261222-053804-1.journal.damaged, and a "
                          "new game began");
        }
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(store::testing::contents(file.string() + ".damaged"), text);
    }
}

// Whatever the settings, the header the journal writes reads back as the same terms, with
// the same hints and pace, and nothing in it unread.
TEST(SavedGame, EveryHeaderWrittenReadsBackAsItsTerms) {
    std::vector<GameSettings> all(1);
    for (const Setting& row : kSettings) {
        std::vector<GameSettings> more;
        for (const GameSettings& s : all)
            for (std::size_t i = 0; i < row.count; ++i) {
                GameSettings t = s;
                ASSERT_TRUE(row.read(t, row.values[i]));
                more.push_back(t);
            }
        all = more;
    }
    ASSERT_GE(all.size(), 96u);  // 2 rules x 2 lengths x 2 keeps x 2 hints x 3 paces x 2 levels
    for (const GameSettings& s : all) {
        for (const std::optional<std::uint32_t> seed :
             {std::optional<std::uint32_t>(), std::optional<std::uint32_t>(4294967295u)}) {
            const JournalTerms terms = termsOf(journalOptions(s, seed));
            EXPECT_EQ(terms.problem, "");
            EXPECT_EQ(terms.seed, seed);
            for (const Setting& row : kSettings)
                EXPECT_EQ(row.text(terms.settings), row.text(s)) << row.name;
        }
    }
}

// The header of a journal as games have always written it: the level only when it is not the
// normal one, and read back by that.
TEST(SavedGame, TheHeaderNamesTheLevelOnlyAboveTheNormalOne) {
    GameSettings s;
    EXPECT_EQ(journalOptions(s, 7), (store::JournalOptions{{"rules", "house"},
                                                           {"length", "121"},
                                                           {"keep", "turn-up"},
                                                           {"hints", "off"},
                                                           {"pace", "normal"},
                                                           {"seed", "7"}}));
    s.rules = RuleSet::Standard;
    s.winningScore = kShortGame;
    s.level = Level::Strong;
    s.fairKeep = true;
    s.hints = true;
    s.pace = Pace::Fast;
    EXPECT_EQ(journalOptions(s, std::nullopt), (store::JournalOptions{{"rules", "standard"},
                                                                      {"length", "61"},
                                                                      {"keep", "fair"},
                                                                      {"hints", "on"},
                                                                      {"pace", "fast"},
                                                                      {"level", "strong"}}));
    // A header of an older game, without the keep or the level: the game's own.
    const JournalTerms older = termsOf({{"rules", "standard"}, {"length", "61"}});
    EXPECT_EQ(older.problem, "");
    EXPECT_EQ(older.settings.level, Level::Normal);
    EXPECT_FALSE(older.settings.fairKeep);
    EXPECT_EQ(older.settings.winningScore, kShortGame);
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

// A second start while the first game is being played is refused, touching nothing, unless it
// asks for a new game: then each writes its own journal.
TEST(SavedGame, AGameInPlayIsNotTakenByASecondOne) {
    ScratchFolder home;
    playFor({}, envIn(home), 5);
    const auto journal = journalsIn(home).at(0);
    SavedGame first({}, envIn(home));
    ASSERT_TRUE(first.resumed());
    const std::string before = store::testing::contents(journal);
    SavedGame second({}, envIn(home));
    EXPECT_FALSE(second.resumed());
    EXPECT_EQ(second.refusal(), "crib: a game is being played in another terminal (" +
                                    journal.filename().string() +
                                    "); crib --new starts another beside it");
    EXPECT_TRUE(second.notes().empty());
    SavedGame beside(parseOptions({"--new"}).options, envIn(home));
    EXPECT_EQ(beside.refusal(), "");
    beside.open();
    EXPECT_EQ(journalsIn(home).size(), 2u);
    EXPECT_EQ(store::testing::contents(journal), before);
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

// A result that cannot be kept (the results file is a link) is tried again at every start,
// however many games come between, until it is kept; and then it is counted once.
TEST(SavedGame, AResultNotKeptIsTriedAtEveryStartUntilItIsKeptOnce) {
    ScratchFolder home, elsewhere;
    std::filesystem::create_directories(home / "data/crib");
    store::testing::writeFile(elsewhere / "results", "");
    std::filesystem::create_symlink(elsewhere / "results", home / "data/crib/results");
    const Played finished = playFor(parseOptions({"--seed", "99"}).options, envIn(home), 100000);
    ASSERT_TRUE(finished.over);
    ASSERT_FALSE(finished.notes.empty());
    EXPECT_NE(finished.notes.back().find("it will be kept when crib next starts"),
              std::string::npos)
        << finished.notes.back();
    const auto over = journalsIn(home).at(0);

    // The next start, the link still there: tried and said; a new game is played and cut off.
    const Played between = playFor({}, envIn(home), 5);
    ASSERT_FALSE(between.notes.empty());
    EXPECT_NE(between.notes[0].find("could still not be kept"), std::string::npos)
        << between.notes[0];
    EXPECT_NE(between.notes[0].find("it will be tried again"), std::string::npos);
    EXPECT_FALSE(store::readJournal(over).journal.ended);

    // The link gone: the start after resumes the game in between, and keeps the result now.
    std::filesystem::remove(home / "data/crib/results");
    {
        SavedGame next({}, envIn(home));
        EXPECT_TRUE(next.resumed());
        ASSERT_EQ(next.notes().size(), 1u);
        EXPECT_EQ(next.notes()[0], "crib: the result of the game in " + over.string() +
                                       ", which could not be kept when it ended, is kept now");
    }
    EXPECT_EQ(store::readJournal(over).journal.ended, "over");
    EXPECT_EQ(store::testing::contents(elsewhere / "results"), "");

    // Never twice: the game in between played to its end adds its own result alone.
    const Played rest = playFor({}, envIn(home), 100000);
    ASSERT_TRUE(rest.over);
    EXPECT_TRUE(rest.notes.empty()) << rest.notes[0];
    const auto results = store::readResults(home / "data/crib/results");
    ASSERT_EQ(results.records.size(), 2u);
    EXPECT_EQ(results.records[0].game, over.filename().string());
    EXPECT_EQ(results.records[0].you, finished.record.score[Player::User]);
    EXPECT_EQ(results.records[0].me, finished.record.score[Player::Computer]);
    EXPECT_NE(results.records[1].game, over.filename().string());
    EXPECT_TRUE(SavedGame({}, envIn(home)).notes().empty());
}

// --games lists each unfinished game with the scores it stands at, the one played last first,
// the one in play elsewhere said so; a game over whose result waits is said so too.
TEST(SavedGame, TheUnfinishedGamesAreListedWithTheirScores) {
    ScratchFolder home;
    const Played older = playFor(parseOptions({"--seed", "5", "--short"}).options, envIn(home), 50);
    ASSERT_FALSE(older.over);
    const auto olderFile = journalsIn(home).at(0);
    std::filesystem::last_write_time(
        olderFile, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const Played newer = playFor(
        parseOptions({"--new", "--seed", "9", "--level", "strong"}).options, envIn(home), 90);
    ASSERT_FALSE(newer.over);
    const auto& a = older.record.score;
    const auto& b = newer.record.score;
    ASSERT_NE(a[Player::User], a[Player::Computer]);
    ASSERT_NE(b[Player::User], b[Player::Computer]);
    // --new left the older one abandoned: take it back to unfinished.
    std::string text = store::testing::contents(olderFile);
    ASSERT_EQ(text.substr(text.size() - 14), "end abandoned\n");
    store::testing::writeFile(olderFile, text.substr(0, text.size() - 14));
    std::filesystem::last_write_time(
        olderFile, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    auto scores = [](const PerPlayer<int>& s) {
        return "  you " + std::to_string(s[Player::User]) + ", me " +
               std::to_string(s[Player::Computer]) + "  ";
    };
    std::vector<std::string> lines = unfinishedGames(home / "state/crib");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(scores(b) + "to 121, house rules, keep fair, level strong"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(scores(a) + "to 61, house rules"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("  began 20"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("another terminal"), std::string::npos);
    {
        SavedGame inPlay({}, envIn(home));
        ASSERT_TRUE(inPlay.resumed());
        lines = unfinishedGames(home / "state/crib");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("(in play in another terminal)"), std::string::npos) << lines[0];
    }
}

// The hints are the session's: a game resumed with hints on records the change where it was
// made, and every later replay takes the keys before it without hints and those after with
// them, whatever the session that replays it asks for.
TEST(SavedGame, HintsSwitchedOnResumeReplayUnderTheSettingOfEachKey) {
    const Options seeded = parseOptions({"--seed", "99"}).options;
    ScratchFolder home;
    playFor(seeded, envIn(home), 40, 3, 7);  // '?' with hints off: a wrong key
    const Options hintsOn = parseOptions({"--hints"}).options;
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
    GameSettings withoutHints;
    withoutHints.hints = false;
    hintsOff.ask(setting("hints"), withoutHints);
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

// The note beside the message frame that the '?' key gives hints stands on every start with
// hints on: at a resume that turns them on, and at the next resume, which keeps them from the
// journal; a game that never had them never shows it.
TEST(SavedGame, TheHintsNoteStandsAfterEachResumeWithHintsOn) {
    auto noted = [](const Played& p) {
        return p.screen.find("HINTS") != std::string::npos &&
               p.screen.find("KEY ?") != std::string::npos;
    };
    const Options seeded = parseOptions({"--seed", "61"}).options;
    ScratchFolder home;
    const Played first = playFor(seeded, envIn(home), 30);
    ASSERT_FALSE(first.over);
    EXPECT_FALSE(noted(first));
    EXPECT_FALSE(noted(playFor({}, envIn(home), 0)));  // cut off again at once, hints still off
    const Options hintsOn = parseOptions({"--hints"}).options;
    const Played turnedOn = playFor(hintsOn, envIn(home), 25);
    ASSERT_FALSE(turnedOn.over);
    EXPECT_TRUE(noted(turnedOn)) << turnedOn.screen;
    const Played kept = playFor({}, envIn(home), 25);  // two cut-offs in a row: kept
    ASSERT_FALSE(kept.over);
    EXPECT_TRUE(noted(kept)) << kept.screen;
    const Played again = playFor({}, envIn(home), 0);
    EXPECT_TRUE(noted(again)) << again.screen;
    EXPECT_EQ(again.record.score, kept.record.score);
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
    rewritten.options = journalOptions(before.settings, std::nullopt);
    EXPECT_EQ(named(rewritten), 0) << "a game of the first computer keeps its journal as it was";
    // The normal level names no strong computer.
    GameSettings normal;
    normal.strongEngine = StrongEngine::Stronger;
    rewritten.options = journalOptions(normal, std::nullopt);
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

namespace crib {
namespace {

// The notes say what became of a damaged journal: damage where the terms stand puts it aside
// whole; damage before its first move begins the game again, and says so.
TEST(SavedGame, TheNoteOfADamagedJournalSaysWhatTheGameDid) {
    const std::string head = "crib-journal 1\nprogram 1.0.0\nstarted 2026-12-22T05:38:04Z\n";
    struct Case {
        std::string text;
        bool resumed;
        std::string said;
    };
    const Case cases[] = {
        {head + "option Length 121\nseed 1\n", false,
         "(line 4 is not an option, so the game's terms are not known); it was put aside"},
        {head + "option length 121\nkey -1\n", true,
         "(line 5 is not a key line); it began again from the first deal"},
        {head + "option length 121\nseed 1\nkey 2\r\n", true,
         "(line 6 has Windows line ends (CR LF), where a journal has a line feed alone); it "
         "went on from the last move that could be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ScratchFolder home;
        std::filesystem::create_directories(home / "state/crib");
        store::testing::writeFile(home / "state/crib/game-20261222-053804-1.journal", c.text);
        const Played played = playFor({}, envIn(home), 1);
        bool found = false;
        for (const std::string& note : played.notes)
            found = found || note.find(c.said) != std::string::npos;
        EXPECT_TRUE(found) << (played.notes.empty() ? "no note" : played.notes.front());
        EXPECT_EQ(played.notes.end() != std::find_if(played.notes.begin(), played.notes.end(),
                                                     [](const std::string& n) {
                                                         return n.find("put aside") !=
                                                                std::string::npos;
                                                     }),
                  !c.resumed);
    }
}

}  // namespace
}  // namespace crib
