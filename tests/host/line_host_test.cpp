// The host of the lines over pipes: the lines go out as written, in one write at each key read
// and with nothing of the screen's (no escape byte, not even at the end); a line end is RETURN
// (CR LF one RETURN); the lines' own keys are answered at once and never reach the game; Ctrl-L
// redraws nothing; the end of input ends the keys.

#include "host/line_host.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace crib {
namespace {

TEST(LineHost, LinesOutAsWrittenKeysAsTheyComeTheLinesOwnKeysAnswered) {
    int keys[2], out[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(pipe(out), 0);
    const std::string typed = "a\r\n=b\n\x0c\r!c";
    ASSERT_EQ(write(keys[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    close(keys[1]);
    std::vector<int> read;
    {
        LineHost host(nullptr, keys[0], out[1]);
        host.answerKeys([](int key) -> std::string {
            if (key == '=') return "Where it stands.\n";
            if (key == '!') return "Again.\n";
            return {};
        });
        host.write("First line.\n");
        host.wait(2250);  // no pause, and nothing sent before the key read
        host.write("A prompt.\n");
        for (;;) {
            try {
                read.push_back(host.readKey());
            } catch (const InputEnded&) {
                break;
            }
        }
        host.write("Last.\n");
        host.finish();
    }
    close(out[1]);
    std::string shown;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) shown.append(buf, n);
    close(keys[0]);
    close(out[0]);
    EXPECT_EQ(read, (std::vector<int>{'a', 13, 'b', 13, 13, 'c'}));
    EXPECT_EQ(shown, "First line.\nA prompt.\nWhere it stands.\nAgain.\nLast.\n");
}

}  // namespace
}  // namespace crib
