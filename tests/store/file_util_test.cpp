// File names as the notes show them: nothing in a name reaches the terminal as a control.
#include "store/file_util.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/options.hpp"
#include "app/saved_game.hpp"
#include "store/journal.hpp"
#include "support/store_test_child.hpp"

namespace crib::store {
namespace {

TEST(StoreShownName, ControlsAndBytesThatAreNotTextAreWrittenAsText) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"/home/u/game-1.journal", "/home/u/game-1.journal"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"red\x1b[31m", "red\\x1b[31m"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x99\xa5 \xf0\x9f\x83\x8f", "caf\xc3\xa9 \xe2\x99\xa5 \xf0\x9f\x83\x8f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\xc2\\x9b31m"},  // CSI as a C1 control
        {"stray \x80 cut \xe2\x99", "stray \\x80 cut \\xe2\\x99"},
        {"overlong \xc0\xaf surrogate \xed\xa0\x80",
         "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownName(c.name), c.shown) << c.shown;
}

bool holdsControls(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// A journal whose name holds an escape sequence and a line feed: every note that names it
// shows the name as text.
TEST(StoreShownName, AJournalsNameInTheNotesIsShownAsText) {
    testing::ScratchFolder home;
    const std::filesystem::path state = home / "state/crib";
    std::filesystem::create_directories(state);
    const std::string name = "game-\x1b]0;owned\x07\n.journal";
    testing::writeFile(state / name, "not a journal at all\n");
    const JournalReading read = readJournal(state / name);
    EXPECT_FALSE(holdsControls(read.description)) << read.description;

    const Environment env{home.path().string(), (home / "state").string(),
                          (home / "data").string()};
    const SavedGame saved({}, env);
    ASSERT_FALSE(saved.notes().empty());
    bool named = false;
    for (const std::string& note : saved.notes()) {
        EXPECT_FALSE(holdsControls(note)) << note;
        named = named || note.find("game-\\x1b]0;owned\\x07\\n.journal") != std::string::npos;
    }
    EXPECT_TRUE(named) << saved.notes().front();
    // A file that is no regular file, named so too.
    std::filesystem::create_directory(state / ("game-\x1b[2J.journal"));
    const auto folder = readJournal(state / ("game-\x1b[2J.journal"));
    EXPECT_NE(folder.description.find("game-\\x1b[2J.journal"), std::string::npos)
        << folder.description;
}

// A file read line by line that grows while it is read stops at the limit, with EFBIG; one
// that stays at the limit is read to its end.
TEST(StoreForEachLine, AFileThatGrowsWhileItIsReadStopsAtTheLimit) {
    testing::ScratchFolder dir;
    const std::filesystem::path file = dir / "growing";
    testing::writeFile(file, "one\ntwo\n");
    auto read = [&](std::uint64_t limit, bool grow) {
        detail::Opened opened = detail::openRegular(file, O_RDONLY);
        std::vector<std::string> lines;
        const int error = detail::forEachLine(
            opened.fd.get(), 100,
            [&](std::string_view line, bool) {
                if (grow && lines.empty()) {
                    std::ofstream(file, std::ios::app) << std::string(3 << 20, 'x') << "\n";
                }
                lines.emplace_back(line);
            },
            limit);
        return std::pair{error, lines.size()};
    };
    EXPECT_EQ(read(8, false), (std::pair{0, std::size_t{2}})) << "at the limit";
    EXPECT_EQ(read(7, false).first, EFBIG) << "one past it";
    testing::writeFile(file, "one\ntwo\n");
    EXPECT_EQ(read(1 << 20, true).first, EFBIG) << "grown past it while read";
}

// The whole-file read stops at its limit however large the file said it was as it was opened:
// one whose size says nothing (a file of /proc gives 0) is read to the limit and no further.
TEST(StoreReadAll, MoreThanTheLimitIsRefusedWhateverTheSizeSaid) {
    auto read = [](std::uint64_t limit) {
        const detail::Fd fd(::open("/proc/version", O_RDONLY | O_CLOEXEC));
        std::string text;
        const int error = detail::readAll(fd.get(), text, limit);
        return std::pair{error, text.size()};
    };
    const auto [error, size] = read(1 << 20);
    ASSERT_EQ(error, 0);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(read(size), (std::pair{0, size})) << "at the limit";
    EXPECT_EQ(read(size - 1).first, EFBIG) << "one past it";
}

}  // namespace
}  // namespace crib::store
