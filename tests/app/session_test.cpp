// A start from its files to its last words: every way out of a game says the same notes, the
// config file's among them, and they are published for a signal's handler from before the
// first screen on; a refused start draws nothing.
#include "app/session.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"
#include "support/store_test_child.hpp"

namespace crib {
namespace {

using store::testing::ScratchFolder;

store::Environment envIn(const ScratchFolder& home) {
    return {home.path().string(), (home / "state").string(), (home / "data").string()};
}

const std::string kWarning = "crib: /home/u/.config/crib/config:2: unknown key \"colour\"";

// A terminal whose keys run out, or that fails at its first key read.
class Terminal : public test::ScriptedHost {
  public:
    bool fails = false;
    int readKey() override {
        if (fails) throw std::runtime_error("the terminal went away");
        return ScriptedHost::readKey();
    }
};

TEST(Session, EveryWayOutSaysTheConfigsWarningsAfterTheFilesNotes) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        long keys;  // keys the user gives; -1: the terminal fails
        int status;
        std::string out, err;  // the start of each
    };
    const Case cases[] = {
        {"end of input", {}, 3, 1, "", "crib: input ended"},
        {"an exception", {}, -1, 1, "", "crib: the terminal went away"},
        {"game over", {"--seed", "7"}, 100000, 0, "I won 121 to ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder home;
        // A state folder that cannot be made: a note of the files' of its own.
        store::testing::writeFile(home / "state", "not a folder\n");
        std::vector<std::string> published;
        Terminal terminal;
        terminal.fails = c.keys < 0;
        bool frontMade = false;
        Session session(
            parseOptions(c.args).options, {kWarning},
            [&](Pace pace) {
                frontMade = true;
                // From before the first screen on, the notes are there for a signal to say.
                EXPECT_FALSE(published.empty());
                EXPECT_NE(published.back().find(kWarning + "\n"), std::string::npos);
                return frontOn(terminal)(pace);
            },
            envIn(home), [&](const char* text) { published.emplace_back(text ? text : ""); });
        test::ScriptedUser user(3);
        long taken = 0;
        terminal.onKey = [&](test::ScriptedHost& h) {
            return taken++ < c.keys ? user.nextKey(h) : -1;
        };
        const Session::Ending end = session.play();
        EXPECT_TRUE(frontMade);
        EXPECT_EQ(end.status, c.status);
        EXPECT_EQ(end.out.substr(0, c.out.size()), c.out) << end.out;
        EXPECT_EQ(end.err.substr(0, c.err.size()), c.err) << end.err;
        const std::vector<std::string> lines = session.notes().lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("the game could not be saved"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], kWarning);
        EXPECT_EQ(published.back(), lines[0] + "\n" + lines[1] + "\n");
    }
}

TEST(Session, ARefusedStartDrawsNothingAndSaysWhyAndItsNotes) {
    ScratchFolder home;
    Terminal first;
    Session inPlay({}, {}, frontOn(first), envIn(home));
    int keys = 0;
    first.onKey = [&](test::ScriptedHost&) {
        if (keys++ > 0) return -1;
        // While the first game waits for its first key, a second start.
        bool frontMade = false;
        Session second(
            {}, {kWarning},
            [&](Pace) {
                frontMade = true;
                return std::unique_ptr<Front>();
            },
            envIn(home));
        const Session::Ending end = second.play();
        EXPECT_FALSE(frontMade);
        EXPECT_EQ(end.status, 1);
        EXPECT_NE(end.err.find("is being played in another terminal"), std::string::npos)
            << end.err;
        EXPECT_EQ(second.notes().lines(), std::vector<std::string>{kWarning});
        return -1;
    };
    inPlay.play();
    EXPECT_EQ(keys, 1);
}

}  // namespace
}  // namespace crib
