/*
 * Checks how the state and data folders are chosen from HOME and the two XDG variables, and how
 * they are then made on disk. The choice is tested as a pure function of an Environment value, so
 * no test touches the process's real variables. The making is tested under a fresh scratch folder
 * per test, with the umask cleared so that exact modes can be compared. Failures come back as a
 * Result with a reason, and the tests compare its text.
 */
#include "store/paths.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/store_test_child.hpp"

namespace crib::store {
namespace {

namespace fs = std::filesystem;
using Var = std::optional<std::string>;

struct Case {
    const char* name;
    // An empty optional is a variable that is not set; an empty string is one that is set to
    // nothing. The table needs both.
    Var home, xdgState, xdgData;
    const char* state;  // the expected path, or nullptr for an error
    const char* data;
};

// An XDG value that is empty or relative counts as unset, and HOME is tried next. In "one XDG" the
// state path falls back to /h/.local/state/crib while data takes /d/crib, so each variable is
// judged on its own. HOME must be absolute too, or there is no path.
const Case kCases[] = {
    {"home only", "/h", {}, {}, "/h/.local/state/crib", "/h/.local/share/crib"},
    {"both XDG", "/h", "/s", "/d", "/s/crib", "/d/crib"},
    {"XDG without HOME", {}, "/s", "/d", "/s/crib", "/d/crib"},
    {"empty XDG", "/h", "", "", "/h/.local/state/crib", "/h/.local/share/crib"},
    {"relative XDG", "/h", "state", "./d", "/h/.local/state/crib", "/h/.local/share/crib"},
    {"one XDG", "/h", {}, "/d", "/h/.local/state/crib", "/d/crib"},
    {"nothing", {}, {}, {}, nullptr, nullptr},
    {"empty HOME", "", {}, {}, nullptr, nullptr},
    {"relative HOME", "h", {}, {}, nullptr, nullptr},
    {"relative XDG, no HOME", {}, "s", "d", nullptr, nullptr},
};

TEST(StorePaths, FoldersFollowTheBaseDirectoryRules) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Environment env{c.home, c.xdgState, c.xdgData};
        const Result<Folder> state = stateFolderPath(env), data = dataFolderPath(env);
        for (const auto& [folder, expected] : {std::pair{state, c.state}, {data, c.data}}) {
            if (expected == nullptr) {
                EXPECT_FALSE(folder.ok());
                EXPECT_FALSE(folder.reason().empty());
            } else {
                // Stops the test here, since reading the path of a failed Result on the next line
                // would be invalid.
                ASSERT_TRUE(folder.ok()) << folder.reason();
                EXPECT_EQ(folder->path, fs::path(expected));
            }
        }
    }
}

TEST(StorePaths, TheErrorNamesWhatIsMissing) {
    EXPECT_EQ(stateFolderPath({}).reason(), "neither XDG_STATE_HOME nor HOME is set");
    EXPECT_EQ(dataFolderPath({}).reason(), "neither XDG_DATA_HOME nor HOME is set");
    EXPECT_EQ(stateFolder({}).reason(), "neither XDG_STATE_HOME nor HOME is set");
}

class StoreFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/crib-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        oldMask_ = umask(0);  // nothing taken away: the modes seen are the ones asked for
    }
    void TearDown() override {
        // The umask belongs to the whole process, so tests that run later in it would inherit the
        // cleared one.
        umask(oldMask_);
        fs::remove_all(root_);
    }
    static unsigned mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
        // Drops the file type bits and keeps the permissions: a folder's 040700 becomes 0700.
        return st.st_mode & 07777;
    }
    fs::path root_;
    mode_t oldMask_ = 0;
};

TEST_F(StoreFolders, MadeWithParentsEachPrivate) {
    fs::create_directory(root_ / "home");
    // Differs from the 0700 given to new folders, so a changed mode on the existing parent would
    // show.
    fs::permissions(root_ / "home", fs::perms(0755));
    const Environment env{(root_ / "home").string(), {}, {}};
    const Result<Folder> state = stateFolder(env);
    ASSERT_TRUE(state.ok()) << state.reason();
    EXPECT_EQ(state->path, root_ / "home/.local/state/crib");
    EXPECT_TRUE(fs::is_directory(state->path));
    EXPECT_EQ(mode(root_ / "home/.local"), 0700u);
    EXPECT_EQ(mode(root_ / "home/.local/state"), 0700u);
    EXPECT_EQ(mode(state->path), 0700u);
    EXPECT_EQ(mode(root_ / "home"), 0755u) << "a folder that was there keeps its mode";

    fs::permissions(state->path, fs::perms(0750));
    const Result<Folder> again = stateFolder(env);
    EXPECT_TRUE(again.ok()) << again.reason();
    EXPECT_EQ(mode(state->path), 0750u) << "the user's own choice is left alone";

    const Result<Folder> data = dataFolder(env);
    ASSERT_TRUE(data.ok()) << data.reason();
    EXPECT_EQ(mode(root_ / "home/.local/share/crib"), 0700u);
}

TEST_F(StoreFolders, TheHomeFolderIsNeverMade) {
    const fs::path home = root_ / "gone";
    const Result<Folder> state = stateFolder({home.string(), {}, {}});
    EXPECT_FALSE(state.ok());
    EXPECT_EQ(state.reason(), "the home folder " + home.string() + " does not exist");
    EXPECT_FALSE(fs::exists(home));
    // An XDG folder is the user's word for it, and is made.
    EXPECT_TRUE(stateFolder({home.string(), (root_ / "xdg/state").string(), {}}).ok());
}

TEST_F(StoreFolders, AFolderOthersMayWriteToDrawsAWarning) {
    const Environment env{{}, (root_ / "state").string(), (root_ / "data").string()};
    // This first call also makes state/crib, which the permission changes below need.
    EXPECT_EQ(stateFolder(env)->warning, "");
    fs::permissions(root_ / "state/crib", fs::perms(0777));
    const Result<Folder> open = stateFolder(env);
    EXPECT_TRUE(open.ok());
    EXPECT_NE(open->warning.find("may be written by other users (mode 0777)"), std::string::npos)
        << open->warning;
    // Others have lost write access but the group still has it, and that alone must keep the
    // warning.
    fs::permissions(root_ / "state/crib", fs::perms(0770));
    EXPECT_NE(stateFolder(env)->warning, "");
}

TEST_F(StoreFolders, AFileInTheWayIsAnErrorValue) {
    std::ofstream(root_ / "state") << "not a folder\n";
    const Result<Folder> state = stateFolder({{}, (root_ / "state").string(), {}});
    EXPECT_FALSE(state.ok());
    EXPECT_NE(state.reason().find("is not a folder"), std::string::npos) << state.reason();
    // The reason names both the folder asked for and the parent that blocks it.
    EXPECT_EQ(makeFolders(root_ / "state/deeper").reason(),
              "cannot make " + (root_ / "state/deeper").string() + ": " +
                  (root_ / "state").string() + " is not a folder");
}

TEST(StorePaths, AReadOnlyHomeIsAnErrorValue) {
    testing::ScratchFolder dir;
    const fs::path home = dir / "home";
    fs::create_directory(home);
    // Readable and searchable but not writable, so making .local inside must fail.
    fs::permissions(home, fs::perms(0500));
    testing::giveAway(dir.path());
    // Root ignores the mode bits, so the attempt runs as an ordinary user, and in a child so that
    // this process keeps its own rights. If the switch fails, the text returned differs from the
    // expected reason and the test fails.
    const testing::ChildOutcome out = testing::inChild([&] {
        if (!testing::becomeOrdinaryUser()) return std::string("no ordinary user");
        return stateFolder({home.string(), {}, {}}).reason();
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.said, "cannot make " + (home / ".local").string() + ": Permission denied");
    EXPECT_TRUE(fs::is_empty(home));
}

}  // namespace
}  // namespace crib::store
