#include "host/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"

namespace crib {
namespace {

constexpr int K = kOtherKey;

struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

// Complete input: every key is out once the bytes are in, nothing waits for a time-out.
const Case kComplete[] = {
    {"letter", "A", {65}},
    {"small letter", "f", {102}},
    {"return", "\r", {13}},
    {"line feed", "\n", {10}},
    {"space", " ", {32}},
    {"NUL", std::string(1, '\0'), {0}},
    {"Ctrl-L", "\x0c", {12}},
    {"Ctrl-D", "\x04", {4}},
    {"delete", "\x7f", {127}},
    {"several plain keys", "A\rB", {65, 13, 66}},
    {"arrow up", "\x1b[A", {K}},
    {"arrow keys in a row", "\x1b[A\x1b[B\x1b[C\x1b[D", {K, K, K, K}},
    {"arrow in application mode", "\x1bOA", {K}},
    {"F1", "\x1bOP", {K}},
    {"F1 with Ctrl", "\x1bO1;5P", {K}},
    {"F5", "\x1b[15~", {K}},
    {"Ctrl-right", "\x1b[1;5C", {K}},
    {"Home", "\x1b[H", {K}},
    {"Linux console F1", "\x1b[[A", {K}},
    {"SGR mouse report", "\x1b[<0;10;5M", {K}},
    {"focus in", "\x1b[I", {K}},
    {"Alt-a",
     "\x1b"
     "a",
     {K}},
    {"Alt-A",
     "\x1b"
     "A",
     {K}},
    {"Alt-return", "\x1b\r", {K}},
    {"Alt-arrow as ESC ESC [", "\x1b\x1b[A", {K}},
    {"Alt-e-acute", "\x1b\xc3\xa9", {K}},
    {"keys around an arrow", "a\x1b[Bb", {97, K, 98}},
    {"paste", "\x1b[200~AB\r\x1b[201~", {K}},
    {"paste holding sequences", "\x1b[200~x\x1b[Ay\x1b\x1b[201~", {K}},
    {"paste then a key", "\x1b[200~hi\x1b[201~B", {K, 66}},
    {"empty paste", "\x1b[200~\x1b[201~", {K}},
    {"two-byte UTF-8", "\xc3\xa9", {K}},
    {"three-byte UTF-8", "\xe2\x82\xac", {K}},
    {"four-byte UTF-8", "\xf0\x9f\x98\x80", {K}},
    {"UTF-8 between letters",
     "A\xe2\x99\xa5"
     "B",
     {65, K, 66}},
    {"broken UTF-8 then a letter",
     "\xc3"
     "A",
     {K, 65}},
    {"stray continuation byte", "\x80", {128}},
    {"byte that starts nothing", "\xff", {255}},
    {"sequence broken by a control", "\x1b[1\rA", {K, 13, 65}},
};

std::vector<int> decode(KeyDecoder& d, const std::string& bytes) {
    std::vector<int> keys;
    d.feed(bytes, keys);
    return keys;
}

TEST(KeyDecoder, DecodesEachFormOfKey) {
    for (const Case& c : kComplete) {
        KeyDecoder d;
        EXPECT_EQ(decode(d, c.bytes), c.keys) << c.name;
        EXPECT_FALSE(d.pending()) << c.name;
    }
}

TEST(KeyDecoder, GivesTheSameKeysWhenBytesArriveOneByOne) {
    for (const Case& c : kComplete) {
        KeyDecoder d;
        std::vector<int> keys;
        for (char b : c.bytes) d.feed(static_cast<unsigned char>(b), keys);
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

// Unfinished input: the keys so far, then what the time-out makes of the rest.
struct PendingCase {
    const char* name;
    std::string bytes;
    std::vector<int> before;
    int timeoutMs;
};

const PendingCase kPending[] = {
    {"lone Escape", "\x1b", {}, KeyDecoder::kEscapeTimeoutMs},
    {"Escape after a letter", "A\x1b", {65}, KeyDecoder::kEscapeTimeoutMs},
    {"two Escapes", "\x1b\x1b", {}, KeyDecoder::kEscapeTimeoutMs},
    {"CSI without its final byte", "\x1b[1;", {}, KeyDecoder::kEscapeTimeoutMs},
    {"ESC O alone", "\x1bO", {}, KeyDecoder::kEscapeTimeoutMs},
    {"half a UTF-8 character", "\xe2\x82", {}, KeyDecoder::kEscapeTimeoutMs},
    {"paste without its end", "\x1b[200~abc", {}, KeyDecoder::kPasteTimeoutMs},
};

TEST(KeyDecoder, TimesOutAnUnfinishedSequenceAsOneKey) {
    for (const PendingCase& c : kPending) {
        KeyDecoder d;
        EXPECT_EQ(decode(d, c.bytes), c.before) << c.name;
        ASSERT_TRUE(d.pending()) << c.name;
        EXPECT_EQ(d.timeoutMs(), c.timeoutMs) << c.name;
        std::vector<int> keys;
        d.expire(keys);
        EXPECT_EQ(keys, std::vector<int>{K}) << c.name;
        EXPECT_FALSE(d.pending()) << c.name;
        // What follows the time-out is read afresh.
        EXPECT_EQ(decode(d, "b"), std::vector<int>{98}) << c.name;
    }
}

// A key dropped while its bytes are still coming: the rest of it is read as part of it (the
// digits of "ESC [ 1 ; 5 C" or of a paste never become keys) and it gives no key, whether it
// ends with its last byte or with the time-out; what follows is read afresh.
TEST(KeyDecoder, AKeyDroppedHalfWayGivesNoKey) {
    const struct {
        const char* name;
        std::string begun;
        std::string rest;  // its last bytes, then a key of its own
    } cases[] = {
        {"Ctrl-right", "\x1b[", "1;5C7"},
        {"F1 with Ctrl", "\x1bO", "1;5P7"},
        {"a paste", "\x1b[200~1", "2\r\x1b[201~7"},
        {"a UTF-8 character", "\xe2",
         "\x82\xac"
         "7"},
        {"Alt with a digit", "\x1b", "77"},
    };
    for (const auto& c : cases) {
        KeyDecoder d;
        EXPECT_TRUE(decode(d, c.begun).empty()) << c.name;
        d.dropPending();
        EXPECT_EQ(decode(d, c.rest), std::vector<int>{'7'}) << c.name;
        EXPECT_FALSE(d.pending()) << c.name;
        // Cut short by the time-out instead.
        KeyDecoder t;
        decode(t, c.begun);
        t.dropPending();
        std::vector<int> keys;
        t.expire(keys);
        EXPECT_TRUE(keys.empty()) << c.name;
        EXPECT_EQ(decode(t, "7\x1b[A"), (std::vector<int>{'7', K})) << c.name;
    }
    // Nothing begun: nothing to drop, the next key comes whole.
    KeyDecoder d;
    d.dropPending();
    EXPECT_EQ(decode(d, "\x1b[A5"), (std::vector<int>{K, '5'}));
}

TEST(KeyDecoder, EscapeTimeOutIsTensOfMilliseconds) {
    EXPECT_GE(KeyDecoder::kEscapeTimeoutMs, 10);
    EXPECT_LT(KeyDecoder::kEscapeTimeoutMs, 100);
}

TEST(KeyDecoder, ExpireWithNothingStartedGivesNoKey) {
    KeyDecoder d;
    std::vector<int> keys;
    d.expire(keys);
    EXPECT_TRUE(keys.empty());
}

TEST(KeyDecoder, WithoutUtf8EveryByteAboveAsciiIsItsOwnKey) {
    KeyDecoder d(false);
    EXPECT_EQ(decode(d, "\xc3\xa9"), (std::vector<int>{0xc3, 0xa9}));
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(decode(d, "\x1b[A"), std::vector<int>{K});
}

}  // namespace
}  // namespace crib
