// A saved game taken up again with the session's settings changed: the pace and the hints
// given at a resume, a game cut off before its next move and taken up bare, and a journal the
// player may not read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/saved_game.hpp"
#include "app/session.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"
#include "support/store_test_child.hpp"

namespace crib {
namespace {

using store::testing::ScratchFolder;

store::Environment envIn(const ScratchFolder& home) {
    return {home.path().string(), (home / "state").string(), (home / "data").string()};
}

// One start on a scripted terminal, for so many keys of a scripted user: the pace the session
// gave its front, the screen as the keys ran out, and the notes.
struct Start {
    Pace pace = Pace::Normal;
    std::string screen;
    std::vector<std::string> notes;
    std::string err;
    bool played = false;
    PerPlayer<int> score;
    std::uintmax_t journalSize = 0;  // of the one journal there, once the start is over
};

Start startWith(const std::vector<std::string>& args, const ScratchFolder& home, long keys) {
    test::ScriptedHost terminal;
    test::ScriptedUser user(5);
    long taken = 0;
    terminal.onKey = [&](test::ScriptedHost& h) { return taken++ >= keys ? -1 : user.nextKey(h); };
    Start s;
    MakeFront front = [&](Pace pace) {
        s.pace = pace;
        return frontOn(terminal)(pace);
    };
    Session session(parseOptions(args).options, {}, front, envIn(home));
    const Session::Ending end = session.play();
    s.err = end.err;
    if (session.game() != nullptr) {
        s.played = true;
        s.score = session.game()->record.score;
    }
    if (session.saved() != nullptr) s.notes = session.saved()->notes();
    for (int r = 0; r < 23; ++r) s.screen += terminal.screen().rowText(r) + "\n";
    if (std::filesystem::exists(home / "state/crib"))
        for (const auto& f : std::filesystem::directory_iterator(home / "state/crib"))
            if (f.path().extension() == ".journal") s.journalSize = f.file_size();
    return s;
}

bool hintsNoted(const Start& s) {
    return s.screen.find("HINTS") != std::string::npos &&
           s.screen.find("KEY ?") != std::string::npos;
}

TEST(SavedGameResume, ThePaceOfEachStart) {
    ScratchFolder home;
    EXPECT_EQ(startWith({"--seed", "9", "--pace", "fast"}, home, 30).pace, Pace::Fast);
    const Start slow = startWith({"--pace", "slow"}, home, 0);
    EXPECT_EQ(slow.pace, Pace::Slow);
    // Cut off before its next move, then taken up bare: the pace last asked for holds, as
    // the hints do.
    const Start bare = startWith({}, home, 30);
    EXPECT_TRUE(bare.played);
    EXPECT_EQ(bare.pace, Pace::Slow);
    EXPECT_EQ(startWith({"--pace", "normal"}, home, 0).pace, Pace::Normal);
    EXPECT_EQ(startWith({}, home, 0).pace, Pace::Normal);
}

TEST(SavedGameResume, HintsTurnedOnAtAResumeCutOffAtOnce) {
    ScratchFolder home;
    ASSERT_FALSE(hintsNoted(startWith({"--seed", "9"}, home, 30)));
    const Start on = startWith({"--hints"}, home, 0);
    EXPECT_TRUE(hintsNoted(on)) << on.screen;
    // The journal has no move of the resume with hints: taken up bare, they are still on.
    const Start bare = startWith({}, home, 10);
    EXPECT_TRUE(hintsNoted(bare)) << bare.screen;
}

TEST(SavedGameResume, AJournalThePlayerMayNotRead) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ScratchFolder home;
    const Start first = startWith({"--seed", "9"}, home, 30);
    ASSERT_TRUE(first.played);
    std::filesystem::path journal;
    for (const auto& f : std::filesystem::directory_iterator(home / "state/crib"))
        if (f.path().extension() == ".journal") journal = f.path();
    ASSERT_FALSE(journal.empty());
    ASSERT_EQ(::chmod(journal.c_str(), 0), 0);
    // Said, left as it was, and a game of its own begun beside it.
    const Start next = startWith({}, home, 10);
    EXPECT_TRUE(next.played) << next.err;
    ASSERT_EQ(next.notes.size(), 1u);
    EXPECT_TRUE(next.notes[0].starts_with("crib: cannot open " + journal.string() +
                                          ": Permission denied; it was left alone"))
        << next.notes[0];
    ASSERT_EQ(::chmod(journal.c_str(), 0600), 0);
    EXPECT_EQ(std::filesystem::file_size(journal), first.journalSize);
    std::size_t journals = 0;
    for (const auto& f : std::filesystem::directory_iterator(home / "state/crib"))
        journals += f.path().extension() == ".journal" ? 1 : 0;
    EXPECT_EQ(journals, 2u);
}

}  // namespace
}  // namespace crib
