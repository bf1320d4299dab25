// The folder of the journals: a name of its own for each game, the unfinished game found and
// taken, a journal in use or held by another process left alone, a damaged one put aside, an
// abandoned one closed, and the old finished ones pruned.
#include "store/journal_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/journal.hpp"
#include "store/journal_writer.hpp"
#include "support/journal_fixtures.hpp"
#include "support/store_test_child.hpp"

namespace crib::store {
namespace {

namespace fs = std::filesystem;
using testing::contents;
using testing::filesIn;
using testing::kHead;
using testing::kHeader;
using testing::ScratchFolder;
using testing::touch;
using testing::writeFile;

TEST(JournalFolder, GamesStartedInTheSameSecondGetNamesOfTheirOwn) {
    ScratchFolder dir;
    // Both writers get the same header and so the same start time, which the file name is made
    // from; only the number at the end can keep the names apart.
    JournalWriter a = JournalWriter::create(dir.path(), kHeader);
    JournalWriter b = JournalWriter::create(dir.path(), kHeader);
    ASSERT_TRUE(a.outcome().ok() && b.outcome().ok())
        << a.outcome().reason() << b.outcome().reason();
    EXPECT_NE(a.path(), b.path());
    // Both files are compared while their writers are still open: a record must be in the file by
    // the time key returns, not waiting in a buffer of the process.
    a.key(1);
    b.key(2);
    EXPECT_EQ(contents(a.path()), kHead + "key 1\n");
    EXPECT_EQ(contents(b.path()), kHead + "key 2\n");
}

TEST(JournalFolder, AbandonedAfterTheLastWholeRecord) {
    ScratchFolder dir;
    const fs::path file = dir / "game-20261222-053804-1.journal";
    // The last record has no line feed. It does not make the game unfindable, but it has to be cut
    // off before the end record is added, or the two would run together on one line.
    writeFile(file, kHead + "key 1\nkey 2");
    EXPECT_EQ(findUnfinished(dir.path()), file);
    EXPECT_EQ(markAbandoned(file).reason(), "");
    EXPECT_EQ(contents(file), kHead + "key 1\nend abandoned\n");
    EXPECT_EQ(readJournal(file).journal.ended, "abandoned");
    EXPECT_EQ(findUnfinished(dir.path()), std::nullopt);
    EXPECT_EQ(markAbandoned(file).reason(), "") << "a finished game is left as it is";
    EXPECT_EQ(contents(file), kHead + "key 1\nend abandoned\n");
    // A record cut short is dropped without a copy, so no file put aside stands beside the
    // journal.
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST(JournalFolder, TheFinderTakesTheLatestUnfinishedJournal) {
    ScratchFolder dir;
    const fs::path older = dir / "game-20260101-000000-1.journal";
    const fs::path newer = dir / "game-20260101-000000-2.journal";
    const fs::path finished = dir / "game-20260101-000000-3.journal";
    const fs::path aside = dir / "game-20260101-000000-4.journal.damaged";
    writeFile(older, kHead + "key 1\n");
    writeFile(newer, kHead + "key 1\nkey");
    writeFile(finished, kHead + "key 1\nend over\n");
    writeFile(aside, kHead + "key 1\n");
    writeFile(dir / "notes.txt", "key 1\n");
    // The times run in the order older, newer, finished. The finished game is the latest of the
    // three, so findLatest gives it while findUnfinished has to go past it to newer, whose last
    // record is cut short.
    touch(older, -300);
    touch(newer, -200);
    touch(finished, -100);

    EXPECT_EQ(findUnfinished(dir.path()), newer);
    EXPECT_EQ(findLatest(dir.path()), finished);
    touch(older, -10);
    EXPECT_EQ(findUnfinished(dir.path()), older) << "by when it was last played, not by name";
    touch(aside, 0);
    EXPECT_EQ(findLatest(dir.path()), older) << "a journal put aside is no journal";

    // A folder that does not exist is the same as one with no journals: no value, and nothing
    // thrown.
    EXPECT_EQ(findUnfinished(dir / "missing"), std::nullopt);
    EXPECT_EQ(findLatest(dir / "missing"), std::nullopt);
}

TEST(JournalFolder, AJournalInUseIsNeitherFoundNorTaken) {
    ScratchFolder dir;
    const fs::path older = dir / "game-20260101-000000-1.journal";
    writeFile(older, kHead + "key 1\n");
    touch(older, -300);
    fs::path file;
    {
        JournalWriter a = JournalWriter::create(dir.path(), kHeader);
        a.key(1);
        file = a.path();
        // The lock belongs to a's open file: another open of it, even here, is refused.
        EXPECT_EQ(findUnfinished(dir.path()), older);
        JournalWriter b = JournalWriter::resume(file);
        EXPECT_FALSE(b.outcome().ok());
        EXPECT_NE(b.outcome().reason().find("in use"), std::string::npos) << b.outcome().reason();
        // A writer that was refused the file must ignore these calls. The comparison after the
        // block shows it: key 1 and key 3 are there, key 2 is not.
        b.continueAfter(1);
        b.key(2);
        EXPECT_FALSE(markAbandoned(file).ok());
        EXPECT_NE(renameDamaged(file).reason(), "");
        EXPECT_TRUE(fs::exists(file));
        a.key(3);
        EXPECT_TRUE(a.outcome().ok()) << a.outcome().reason();
    }
    EXPECT_EQ(contents(file), kHead + "key 1\nkey 3\n");
    // The lock went with the writer at the end of the block. older was set back in time, so the
    // file just written is now the later of two unfinished games.
    EXPECT_EQ(findUnfinished(dir.path()), file) << "free once its writer is gone";
}

TEST(JournalFolder, AJournalHeldByAnotherProcessIsSkipped) {
    ScratchFolder dir;
    const fs::path older = dir / "game-20260101-000000-1.journal";
    const fs::path held = dir / "game-20260101-000000-2.journal";
    writeFile(older, kHead + "key 1\n");
    writeFile(held, kHead + "key 1\n");
    touch(older, -300);

    // Two pipes keep the processes in step: over ready the child tells that it has tried for the
    // lock, and on go it waits, still holding the journal, until the parent closes its end.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child has to close its own copy of the write end of go. While any copy is open the
        // read below never meets the end of the pipe, and the child would wait forever.
        close(ready[0]);
        close(go[1]);
        JournalWriter w = JournalWriter::resume(held);
        const char said = w.outcome().ok() ? 'y' : 'n';
        char ignored;
        if (write(ready[1], &said, 1) != 1 || read(go[0], &ignored, 1) < 0) _exit(2);
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    char said = 0;
    // Nothing may be looked at before this byte comes, or the parent could search the folder
    // before the child has the lock. Since the parent closed its write end, a child that died
    // early gives 0 here, not a wait.
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    EXPECT_EQ(said, 'y');
    EXPECT_EQ(findUnfinished(dir.path()), older);
    EXPECT_FALSE(JournalWriter::resume(held).outcome().ok());
    EXPECT_NE(renameDamaged(held).reason(), "");
    // Keeping 0 finished journals still removes nothing, as both games are unfinished.
    EXPECT_EQ(pruneJournals(dir.path(), 0), 0u);
    close(go[1]);  // the child goes, and its lock with it
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(findUnfinished(dir.path()), held);
    EXPECT_TRUE(JournalWriter::resume(held).outcome().ok());
}

TEST(JournalFolder, ADamagedJournalIsPutAsideUnderAFreeName) {
    ScratchFolder dir;
    const fs::path file = dir / "game-20260101-000000-1.journal";
    writeFile(file, "garbage\n");
    const Result<fs::path> first = renameDamaged(file);
    ASSERT_TRUE(first.ok()) << first.reason();
    EXPECT_EQ(*first, fs::path(file.string() + ".damaged"));
    EXPECT_EQ(contents(*first), "garbage\n");
    EXPECT_FALSE(fs::exists(file));
    // The same name is used again, so the plain .damaged name is taken: the second copy must get a
    // number and leave the first untouched.
    writeFile(file, "more garbage\n");
    const Result<fs::path> second = renameDamaged(file);
    ASSERT_TRUE(second.ok()) << second.reason();
    EXPECT_EQ(*second, fs::path(file.string() + ".2.damaged"));
    EXPECT_EQ(contents(*first), "garbage\n");
    EXPECT_EQ(findUnfinished(dir.path()), std::nullopt);
    EXPECT_NE(renameDamaged(file).reason(), "") << "it is gone";
}

TEST(JournalFolder, PruningRemovesOnlyOldCleanFinishedJournals) {
    ScratchFolder dir;
    const std::string done = kHead + "key 1\nend over\n";
    std::vector<fs::path> finished;  // newest first
    // Age goes by the file's time, not its name: finished[4] has the highest date in its name but
    // the oldest time. Pruning by name would remove the wrong ones.
    for (int i = 0; i < 5; ++i) {
        finished.push_back(dir / ("game-2026010" + std::to_string(i) + "-000000-1.journal"));
        writeFile(finished.back(), done);
        touch(finished.back(), -100 * (i + 1));
    }
    const fs::path damaged = dir / "game-20250101-000000-1.journal";  // finished, garbage inside
    writeFile(damaged, kHead + "key 1\n??\nend over\n");
    touch(damaged, -700);
    const fs::path unfinished = dir / "game-20240101-000000-1.journal";
    writeFile(unfinished, kHead + "key 1\n");
    touch(unfinished, -900);
    const fs::path aside = dir / "game-20230101-000000-1.journal.damaged";
    writeFile(aside, done);
    touch(aside, -900);
    // Two temporary files that differ in age: the stale one is to go, while the fresh one may
    // belong to a journal just being made and has to stay.
    const fs::path staleTemporary = dir / ".game-20230101-000000-9.journal.new";
    writeFile(staleTemporary, "crib-journal 1\n");
    touch(staleTemporary, -120);
    const fs::path freshTemporary = dir / ".game-20230101-000000-8.journal.new";
    writeFile(freshTemporary, "crib-journal 1\n");

    // The oldest finished one is open in a game's writer.
    JournalWriter holder = JournalWriter::resume(finished[4]);
    ASSERT_TRUE(holder.outcome().ok());

    // The three removed are finished[2], finished[3] and the stale temporary file, which is in the
    // count too. finished[0] and finished[1] are the two to keep, and finished[4] is spared by its
    // lock. Of ten files seven are left.
    EXPECT_EQ(pruneJournals(dir.path(), 2), 3u);
    const std::vector<fs::path> left = filesIn(dir.path());
    for (const fs::path& kept :
         {finished[0], finished[1], finished[4], damaged, unfinished, aside, freshTemporary}) {
        EXPECT_NE(std::find(left.begin(), left.end(), kept.filename()), left.end()) << kept;
    }
    EXPECT_EQ(left.size(), 7u);
    // holder is still open, so finished[4] is spared again and a second pruning finds nothing to
    // do.
    EXPECT_EQ(pruneJournals(dir.path(), 2), 0u);
}

}  // namespace
}  // namespace crib::store
