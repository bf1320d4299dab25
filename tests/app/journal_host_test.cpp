// The journal host: the drop of keys typed ahead on its way to the terminal (the saved game
// passes it on once its replay is over and never during it, since the journal holds only the
// keys the game took); and the saved game's moves when the journal cannot be written for a
// while: the game says so at once and keeps the mark up, the writer holds the moves, and once
// the file can be written again the journal takes them all, so that the game resumes at its
// last move.
#include "app/journal_host.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/options.hpp"
#include "app/review_game.hpp"
#include "app/saved_game.hpp"
#include "app/session.hpp"
#include "game/game.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"
#include "support/store_test_child.hpp"

namespace crib {
namespace {

TEST(TypedAhead, ASavedGameDropsNothingWhileItReplays) {
    test::ScriptedHost terminal("x5");
    terminal.typedAhead = true;
    const std::vector<Recorded> replay = {{Recorded::Kind::Key, '1'}, {Recorded::Kind::Key, '2'}};
    JournalHost host(terminal, nullptr, {replay, {}});
    EXPECT_EQ(host.readKey(), '1');
    host.dropTypedAhead();  // the journal's keys are the game's own: nothing to drop
    EXPECT_EQ(host.readKey(), '2');
    EXPECT_EQ(terminal.drops(), 0);
    // The replay is over: the keys typed at the terminal meanwhile are typed ahead.
    host.dropTypedAhead();
    EXPECT_EQ(terminal.drops(), 1);
    EXPECT_EQ(terminal.keysDropped(), 2);
    EXPECT_THROW(host.readKey(), InputEnded);
}

namespace fs = std::filesystem;
using store::testing::ScratchFolder;

store::Environment envIn(const fs::path& home) {
    return {home.string(), (home / "state").string(), (home / "data").string()};
}

// A game on the saved game and a scripted user, for so many keys from the real host;
// `before(n)` runs as the key n (from 1) is asked for. What the screen showed: the whole of it
// when the keys ran out, and beside the frame as each key was asked for ('!' for the mark).
struct Shown {
    std::string screen;
    std::string marks;
    std::string messages;  // every message, a line each
};

Shown play(const store::Environment& env, long keys, const std::function<void(long)>& before = {}) {
    test::ScriptedHost terminal;
    test::ScriptedUser user(3);
    Shown run;
    long asked = 0;
    terminal.onKey = [&](test::ScriptedHost& h) {
        ++asked;
        if (before) before(asked);
        run.marks += h.screen().text(20, 74, 5) == "SAVE!" ? '!' : '.';
        return asked > keys ? -1 : user.nextKey(h);
    };
    Session session(Options{}, {}, frontOn(terminal), env);
    session.play();
    for (int r = 0; r < 23; ++r) run.screen += terminal.screen().rowText(r) + "\n";
    for (const std::string& line : test::writesAt(terminal.output(), 21, 3))
        run.messages += line + "\n";
    return run;
}

fs::path onlyJournal(const fs::path& home) {
    fs::path found;
    for (const auto& f : fs::directory_iterator(home / "state/crib"))
        if (f.path().extension() == ".journal") found = f.path();
    return found;
}

void setFileLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

constexpr std::string_view kSep = "\n----\n";

std::string said(const Shown& r) {
    return r.screen + std::string(kSep) + r.marks + std::string(kSep) + r.messages;
}

Shown heard(const std::string& text) {
    Shown r;
    const auto a = text.find(kSep);
    const auto b = text.find(kSep, a + kSep.size());
    r.screen = text.substr(0, a);
    r.marks = text.substr(a + kSep.size(), b - a - kSep.size());
    r.messages = text.substr(b + kSep.size());
    return r;
}

// A limit on the file's size stands for a full disk: the journal cannot grow from the key 8
// to the key 40, then it can.
TEST(JournalHostSaving, MovesNotWrittenForAWhileAreWrittenOnceTheyCanBe) {
    ScratchFolder home;
    constexpr long kFail = 8, kMend = 40, kKeys = 70;
    const auto out = store::testing::inChild([&] {
        const Shown r = play(envIn(home.path()), kKeys, [&](long asked) {
            if (asked == kFail) setFileLimit(fs::file_size(onlyJournal(home.path())));
            if (asked == kMend) setFileLimit(RLIM_INFINITY);
        });
        return said(r);
    });
    ASSERT_EQ(out.status, 0);
    const Shown first = heard(out.said);
    // The key 8 is the first not written: the mark is up when the key 9 is asked for, and goes
    // with the first key written once the limit is lifted.
    const std::string marks = std::string(kFail, '.') + std::string(kMend - kFail, '!') +
                              std::string(kKeys + 1 - kMend, '.');
    EXPECT_EQ(first.marks, marks);
    EXPECT_NE(first.messages.find("GAME NOT SAVED: ITS FILE HAS REACHED A SIZE LIMIT"),
              std::string::npos);
    // Nothing missing: the game resumes at its last move.
    const Shown resumed = play(envIn(home.path()), 0);
    EXPECT_EQ(resumed.screen, first.screen);
    EXPECT_EQ(resumed.marks, ".");
    const auto reading = store::readJournal(onlyJournal(home.path()));
    EXPECT_EQ(reading.damage, store::JournalDamage::none) << reading.description;
}

// A journal made read-only before the game resumed: the game plays on and says so; made
// writable again, it takes every move since the resume.
TEST(JournalHostSaving, AReadOnlyJournalMadeWritableAgainTakesTheMovesHeld) {
    ScratchFolder home;
    play(envIn(home.path()), 12);
    const fs::path journal = onlyJournal(home.path());
    fs::permissions(journal, fs::perms(0400));
    store::testing::giveAway(home.path());
    constexpr long kMend = 20, kKeys = 40;
    const auto out = store::testing::inChild([&] {
        if (!store::testing::becomeOrdinaryUser()) return std::string("no ordinary user");
        const Shown r = play(envIn(home.path()), kKeys, [&](long asked) {
            if (asked == kMend) fs::permissions(journal, fs::perms(0600));
        });
        return said(r);
    });
    ASSERT_EQ(out.status, 0);
    ASSERT_NE(out.said, "no ordinary user");
    const Shown first = heard(out.said);
    // The first key taken after the resume is the first not written: marked from then on.
    EXPECT_EQ(first.marks, "." + std::string(kMend - 1, '!') + std::string(kKeys + 1 - kMend, '.'));
    EXPECT_NE(first.messages.find("GAME NOT SAVED: ITS FILE IS READ-ONLY - MAKE IT WRITABLE"),
              std::string::npos);
    const Shown resumed = play(envIn(home.path()), 0);
    EXPECT_EQ(resumed.screen, first.screen);
}

}  // namespace
}  // namespace crib
