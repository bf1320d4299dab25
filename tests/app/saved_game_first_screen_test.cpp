// The first screen comes before the files: a new game's journal (and on a first start the
// folder it goes in) is made once its first screen, its prompt included, has gone out, and is
// there, whole and locked, with the seed of the deal on the screen, before the game takes its
// first key. Two games started at once each keep to their own journal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/journal_host.hpp"
#include "app/options.hpp"
#include "app/review_game.hpp"
#include "app/saved_game.hpp"
#include "app/session.hpp"
#include "game/game.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"
#include "support/store_test_child.hpp"

namespace crib {
namespace {

using store::testing::ScratchFolder;
namespace fs = std::filesystem;

store::Environment envIn(const ScratchFolder& home) {
    return {home.path().string(), (home / "state").string(), (home / "data").string()};
}

// Every file in the state folder, hidden ones too.
std::vector<fs::path> stateFiles(const ScratchFolder& home) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(home / "state/crib", ec)) files.push_back(f.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool lockedElsewhere(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// A terminal that shows the screen when it is flushed (at a flush, a wait or a key read, like
// the real one), and lets a test look at the files at each of those moments.
class WatchingHost : public test::ScriptedHost {
  public:
    std::function<void(WatchingHost&)> onFlush;  // when the screen goes out
    std::function<void(WatchingHost&)> onRead;   // before each key is taken
    void flush() override {
        if (onFlush) onFlush(*this);
    }
    void wait(long counts) override {
        flush();
        ScriptedHost::wait(counts);
    }
    int readKey() override {
        flush();
        if (onRead) onRead(*this);
        return ScriptedHost::readKey();
    }
    bool shows(std::string_view text) const {
        for (int r = 0; r < 24; ++r)
            if (screen().rowText(r).find(text) != std::string::npos) return true;
        return false;
    }
};

// A game on the saved game's journal, played by a scripted user for so many keys, as main
// plays it.
struct Played {
    Played(const Options& options, const store::Environment& env, Notes::Publish publish = {})
        : session(options, {}, frontOn(terminal), env, std::move(publish)) {}
    void play(long keys, std::uint32_t userSeed = 3) {
        std::optional<test::ScriptedUser> user;
        long taken = 0;
        terminal.onKey = [&](test::ScriptedHost& h) {
            if (!user) user.emplace(userSeed, 0.0, session.saved()->settings().rules);
            return taken++ < keys ? user->nextKey(h) : -1;
        };
        session.play();
        terminal.onKey = nullptr;
    }
    const SavedGame& saved() const { return *session.saved(); }
    WatchingHost terminal;
    Session session;
};

TEST(FirstScreenFiles, TheJournalIsMadeAfterTheFirstScreenAndBeforeTheFirstKey) {
    struct Case {
        std::vector<std::string> args;
        std::string prompt;     // the first screen's question
        std::string beforeKey;  // the journal's records when the first key is taken
    };
    const Case cases[] = {
        // The house rules deal first: the deal's seed is in the journal before any key.
        {{"--seed", "42"}, "CARD TO DISCARD", "seed 42\n"},
        // The standard rules ask for the cut first: the header alone, the seed after the key.
        {{"--seed", "42", "--standard"}, "CUT FOR THE FIRST BOX", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        ScratchFolder home;
        Played game(parseOptions(c.args).options, envIn(home));
        int reads = 0;
        bool promptOutFirst = false;
        game.terminal.onFlush = [&](WatchingHost& t) {
            // Not even a journal in the making, nor the folder it goes in.
            if (reads > 0 || fs::exists(home / "state")) return;
            promptOutFirst = promptOutFirst || (t.shows("MY SCORE") && t.shows(c.prompt));
        };
        game.terminal.onRead = [&](WatchingHost&) {
            if (reads++ > 0) return;
            const auto files = stateFiles(home);
            ASSERT_EQ(files.size(), 1u);
            const std::string text = store::testing::contents(files[0]);
            const std::string head = "crib-journal 1\nprogram " CRIB_VERSION "\nstarted ";
            EXPECT_EQ(text.substr(0, head.size()), head);
            const std::size_t records = text.find("option seed 42\n");
            ASSERT_NE(records, std::string::npos) << text;
            EXPECT_EQ(text.substr(records + 15), c.beforeKey);
            EXPECT_TRUE(lockedElsewhere(files[0]));
        };
        game.play(1);
        EXPECT_TRUE(promptOutFirst);
        EXPECT_EQ(reads, 2);  // the key taken, and the read that found the input ended
        EXPECT_TRUE(game.saved().notes().empty()) << game.saved().notes()[0];
    }
}

// A journal that cannot be made (here its header goes past a file-size limit) is said once it
// was tried, before the first key is taken: from then on the notes that every way out says,
// a signal's too, have it.
TEST(FirstScreenFiles, AJournalThatCannotBeMadeIsSaidBeforeTheFirstKey) {
    ScratchFolder home;
    const auto outcome = store::testing::inChild([&] {
        store::testing::limitFileSize(0);
        std::string published;
        Played game({}, envIn(home), [&](const char* text) { published = text ? text : ""; });
        std::string atFlush = "-", atFirstKey = "-";
        game.terminal.onFlush = [&](WatchingHost&) {
            if (atFlush == "-") atFlush = published;
        };
        game.terminal.onRead = [&](WatchingHost&) {
            if (atFirstKey == "-") atFirstKey = published;
        };
        game.play(1);
        return atFlush + "|" + atFirstKey;
    });
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.said.substr(0, outcome.said.find('|') + 1), "|");
    EXPECT_NE(outcome.said.find("|crib: the game could not be saved: cannot write "),
              std::string::npos)
        << outcome.said;
    EXPECT_NE(outcome.said.find("File too large\n"), std::string::npos) << outcome.said;
    EXPECT_TRUE(stateFiles(home).empty());
}

// The folder is made with the journal: a folder that cannot be made then is said as a journal
// that cannot be, before the first key, and the game plays on.
TEST(FirstScreenFiles, AFolderThatCannotBeMadeIsSaidBeforeTheFirstKey) {
    ScratchFolder home;
    std::string published;
    Played game({}, envIn(home), [&](const char* text) { published = text ? text : ""; });
    bool blocked = false;
    game.terminal.onFlush = [&](WatchingHost&) {
        if (blocked) return;
        blocked = true;
        // Where the folder was to be, a file, put there while the first screen is read.
        ASSERT_FALSE(fs::exists(home / "state"));
        store::testing::writeFile(home / "state", "not a folder\n");
    };
    std::string atFirstKey = "-";
    game.terminal.onRead = [&](WatchingHost&) {
        if (atFirstKey == "-") atFirstKey = published;
    };
    game.play(3);
    EXPECT_EQ(atFirstKey, "crib: the game could not be saved: cannot make " +
                              (home / "state/crib").string() + ": " + (home / "state").string() +
                              " is not a folder\n");
    EXPECT_EQ(store::testing::contents(home / "state"), "not a folder\n");
}

// The records of a game's journal, without its start time.
std::string recordsOf(const fs::path& file) {
    const std::string text = store::testing::contents(file);
    const std::size_t started = text.find("started ");
    return text.substr(0, started) + text.substr(text.find('\n', started) + 1);
}

// Two games at once: a second started while the first shows its first screen plays a game of
// its own in a journal of its own; a third started while the first is being played leaves the
// first's journal alone. The first's journal ends as the same game's played alone.
TEST(FirstScreenFiles, TwoGamesAtOnceKeepToTheirOwnJournals) {
    const Options seeded = parseOptions({"--seed", "99"}).options;
    ScratchFolder alone;
    {
        Played game(seeded, envIn(alone));
        game.play(8);
    }
    const std::string aloneRecords = recordsOf(stateFiles(alone).at(0));

    ScratchFolder home;
    Played first(seeded, envIn(home));
    fs::path secondJournal;
    bool startedSecond = false;
    first.terminal.onFlush = [&](WatchingHost&) {
        if (std::exchange(startedSecond, true)) return;
        // The first's journal is not made yet: the second finds nothing to resume.
        Played second({}, envIn(home));
        second.play(5, 11);
        EXPECT_FALSE(second.saved().resumed());
        ASSERT_EQ(stateFiles(home).size(), 1u);
        secondJournal = stateFiles(home)[0];
    };
    long reads = 0;
    first.terminal.onRead = [&](WatchingHost&) {
        if (++reads != 4) return;
        // The first's journal is held: the third takes up the second's unfinished game.
        Played third({}, envIn(home));
        third.play(3, 12);
        EXPECT_TRUE(third.saved().resumed());
        EXPECT_TRUE(third.saved().notes().empty()) << third.saved().notes()[0];
    };
    first.play(8);
    ASSERT_TRUE(startedSecond);
    const auto files = stateFiles(home);
    ASSERT_EQ(files.size(), 2u);
    const fs::path firstJournal = files[0] == secondJournal ? files[1] : files[0];
    EXPECT_EQ(recordsOf(firstJournal), aloneRecords);
    EXPECT_NE(recordsOf(secondJournal), aloneRecords);
    // The second's journal went on from the third: its own five keys and the third's three.
    const auto second = store::readJournal(secondJournal);
    long keys = 0;
    for (const auto& r : second.journal.records) keys += r.kind == store::JournalRecord::Kind::key;
    EXPECT_EQ(keys, 8);
}

}  // namespace
}  // namespace crib
