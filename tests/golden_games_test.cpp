// The same game, byte for byte: a corpus of whole games, each kept as the digest of its
// complete host log (every byte written, every wait, tone byte and key read, in order). The
// keys come from the soak's keyboard (good answers mixed with every kind of wrong key and
// wild claims) and from the scripted user with wrong keys, so every prompt, refusal and way
// to score is in it. A change that only reshapes the code must leave every digest as it is.
// Beside each game the corpus keeps the digest of its log before every eighth key read
// (checkpoints.inc), so that a game that plays differently is told with the point where its
// log parts from the corpus: the step, the keys and the bytes from there.
//
// A few of its games are also kept as a person reads them (tests/golden/screens/): the screen
// at every key the game reads, as the game's own shadow screen holds it, in UTF-8 text. They
// are checked too, so that a change of behaviour shows there as well as a line that differs.
//
// To write the corpus again after a deliberate change of behaviour (both files):
//   CRIB_GOLDEN_OUT=tests/golden/games.inc ./build/crib_tests --gtest_filter='Golden*'
// and the screens, which leave the digests alone:
//   CRIB_GOLDEN_WRITE=1 ./build/crib_tests --gtest_filter='Golden.AFew*'
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal_painter.hpp"
#include "host/virtual_terminal.hpp"
#include "support/game_runner.hpp"

namespace crib {
namespace {

struct GoldenGame {
    std::uint32_t seed;
    bool chaos;
    std::uint64_t digest;
    long keys;
};

constexpr GoldenGame kCorpus[] = {
#include "golden/games.inc"
};

// The digest of a game's log before key 0, 8, 16 ... was read: its low 16 bits, four hex
// digits each.
struct GoldenCheckpoints {
    std::uint32_t seed;
    bool chaos;
    const char* digests;
};

constexpr GoldenCheckpoints kCheckpoints[] = {
#include "golden/checkpoints.inc"
};

constexpr std::size_t kCheckpointKeys = 8;
constexpr std::size_t kDigits = 4;

test::GameResult playGolden(std::uint32_t seed, bool chaos, bool log = false) {
    if (chaos)
        return test::playWholeGame({.seed = seed,
                                    .checkState = false,
                                    .maxKeys = 20000,
                                    .chaos = true,
                                    .mix = test::soakMix(seed),
                                    .digest = true,
                                    .log = log});
    return test::playWholeGame({.seed = seed,
                                .wrongKeyRate = seed % 2 ? 0.08 : 0.0,
                                .checkState = false,
                                .digest = true,
                                .log = log});
}

std::string checkpointText(const std::vector<std::uint64_t>& keyDigests) {
    std::string text;
    for (std::size_t k = 0; k < keyDigests.size(); k += kCheckpointKeys) {
        char hex[kDigits + 1];
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(keyDigests[k] & 0xffffu));
        text += hex;
    }
    return text;
}

// Bytes as C would write them: printable characters as they are, the rest as \xNN.
std::string escaped(std::string_view bytes, std::size_t most) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < most; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 32 && c < 127 && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (bytes.size() > most) out += "...";
    return out;
}

std::string eventText(const test::Event& e) {
    switch (e.kind) {
        case test::Event::Write:
            return "wrote \"" + escaped(e.bytes, 400) + "\"";
        case test::Event::Wait:
            return "waited " + std::to_string(e.value);
        case test::Event::Tone:
            return "tone " + std::to_string(e.value) + " to port " + std::to_string(e.port);
        case test::Event::Key:
            break;
    }
    const auto key = static_cast<char>(e.value);
    return "read key " + std::to_string(e.value) +
           (e.value >= 32 && e.value < 127 ? std::string(" '") + key + "'" : std::string());
}

// Where the game's log parts from the corpus: the last checkpoint it agrees with, and the
// steps of the log from there up to the next checkpoint.
std::string whereTheLogsPart(const GoldenGame& game) {
    const GoldenCheckpoints* stored = nullptr;
    for (const auto& c : kCheckpoints)
        if (c.seed == game.seed && c.chaos == game.chaos) stored = &c;
    if (stored == nullptr) return "the corpus keeps no checkpoints of this game";
    const auto r = playGolden(game.seed, game.chaos, true);
    const std::string now = checkpointText(r.keyDigests);
    const std::string_view then = stored->digests;
    std::size_t agree = 0;  // checkpoints that agree
    while ((agree + 1) * kDigits <= now.size() && (agree + 1) * kDigits <= then.size() &&
           now.compare(agree * kDigits, kDigits, then.substr(agree * kDigits, kDigits)) == 0)
        ++agree;
    if (agree == 0) return "the logs part before the first key";
    const std::size_t fromKey = (agree - 1) * kCheckpointKeys;
    const std::size_t toKey = fromKey + kCheckpointKeys;
    std::size_t step = 0;
    std::size_t keys = 0;
    while (step < r.events.size() && keys < fromKey)
        if (r.events[step++].kind == test::Event::Key) ++keys;
    std::string text = "the log agrees with the corpus up to key " + std::to_string(fromKey) +
                       " (step " + std::to_string(step) + ") and parts " +
                       (agree * kDigits < then.size() ? "before key " + std::to_string(toKey)
                                                      : std::string("after it")) +
                       "; from there the game";
    const std::size_t start = step;
    for (; step < r.events.size() && keys < toKey && step < start + 200; ++step) {
        text += "\n  step " + std::to_string(step) + ": " + eventText(r.events[step]);
        if (r.events[step].kind == test::Event::Key) ++keys;
        // A tone and the wait it sounds for, on one line.
        if (r.events[step].kind == test::Event::Tone && step + 1 < r.events.size() &&
            r.events[step + 1].kind == test::Event::Wait)
            text += ", " + eventText(r.events[++step]);
    }
    return text;
}

TEST(Golden, EveryGameOfTheCorpusIsPlayedByteForByte) {
    if (const char* out = std::getenv("CRIB_GOLDEN_OUT")) {
        std::FILE* f = std::fopen(out, "w");
        ASSERT_NE(f, nullptr) << out;
        std::fputs(
            "// seed, chaos keys, digest of the host log, keys read: see golden_games_test.cpp\n",
            f);
        std::string steps(out);
        steps.replace(
            steps.find_last_of('/') == std::string::npos ? 0 : steps.find_last_of('/') + 1,
            std::string::npos, "checkpoints.inc");
        std::FILE* g = std::fopen(steps.c_str(), "w");
        ASSERT_NE(g, nullptr) << steps;
        std::fputs(
            "// seed, chaos keys, the digest of the host log before every eighth key: see "
            "golden_games_test.cpp\n",
            g);
        auto put = [&](std::uint32_t seed, bool chaos) {
            const auto r = playGolden(seed, chaos, true);
            ASSERT_TRUE(r.over || r.keysRanOut) << seed;
            std::fprintf(f, "{%u, %s, 0x%016" PRIx64 "ull, %ld},\n", seed, chaos ? "true" : "false",
                         r.logDigest, r.keys);
            std::fprintf(g, "{%u, %s, \"%s\"},\n", seed, chaos ? "true" : "false",
                         checkpointText(r.keyDigests).c_str());
        };
        for (std::uint32_t seed = 1; seed <= 500; ++seed) put(seed, true);
        for (std::uint32_t seed = 1001; seed <= 1100; ++seed) put(seed, false);
        std::fclose(f);
        std::fclose(g);
        GTEST_SKIP() << "corpus written to " << out;
    }
    ASSERT_GE(std::size(kCorpus), 600u);
    int differ = 0;
    for (const GoldenGame& game : kCorpus) {
        const auto r = playGolden(game.seed, game.chaos);
        if (r.logDigest != game.digest || r.keys != game.keys) {
            ++differ;
            // The first game that differs is told with the point where its log parts.
            ADD_FAILURE() << "game " << game.seed << (game.chaos ? " (soak keys)" : "")
                          << " played differently: " << r.keys << " keys for " << game.keys
                          << (differ == 1 ? "; " + whereTheLogsPart(game) : std::string());
            if (differ >= 10) return;
        }
    }
}

// The games of the corpus kept as screens: one on the soak's keyboard, one of the scripted
// user's with wrong keys.
constexpr struct {
    std::uint32_t seed;
    bool chaos;
} kReadable[] = {{2, true}, {1003, false}};

std::string screensName(std::uint32_t seed, bool chaos) {
    return std::string(CRIB_GOLDEN_DIR) + "/screens/" + (chaos ? "soak-" : "game-") +
           std::to_string(seed) + ".txt";
}

std::string keyName(long key) {
    if (key == '\r') return "RETURN";
    if (key == ' ') return "SPACE";
    if (key >= 33 && key < 127) return std::string(1, static_cast<char>(key));
    if (key == kOtherKey) return "a key of no character";
    return "code " + std::to_string(key);
}

// The game as its screens: before each key it reads, the key's number and name, then the rows
// of the screen that changed since the key before (all 24 at the first key), each after its
// number from 0, its trailing blanks taken off; at the end the last screen whole.
std::string screensText(std::uint32_t seed, bool chaos) {
    const auto r = playGolden(seed, chaos, true);
    VirtualTerminal vt;
    std::string text = "A game of the corpus: seed " + std::to_string(seed) +
                       (chaos ? ", the soak's keys" : ", the scripted user's keys") + ", " +
                       std::to_string(r.keys) +
                       " keys read (tests/golden_games_test.cpp writes it).\n"
                       "At each key the game reads, '--- key N: NAME', then the rows of the screen "
                       "as it stood then that\nchanged since the key before, each after its "
                       "number from 0.\n";
    std::vector<std::string> last;  // the rows as shown at the key before
    auto screen = [&](bool whole) {
        std::vector<std::string> rows;
        for (int row = 0; row < VirtualTerminal::kRows; ++row) {
            std::string line;
            for (int col = 1; col <= VirtualTerminal::kCols; ++col)
                line += glyphText(vt.at(row, col).ch, true);
            line.erase(line.find_last_not_of(' ') + 1);
            if (whole || last.empty() || line != last[static_cast<std::size_t>(row)]) {
                char number[4];
                std::snprintf(number, sizeof number, "%2d", row);
                text += std::string(number) + (line.empty() ? "" : " ") + line + "\n";
            }
            rows.push_back(std::move(line));
        }
        last = std::move(rows);
    };
    long keys = 0;
    for (const test::Event& e : r.events) {
        if (e.kind == test::Event::Write) vt.feed(e.bytes);
        if (e.kind != test::Event::Key) continue;
        text += "--- key " + std::to_string(++keys) + ": " + keyName(e.value) + "\n";
        screen(false);
    }
    text += "--- the end\n";
    screen(true);
    return text;
}

TEST(Golden, AFewGamesReadAsTheirScreensShowThem) {
    const bool write = std::getenv("CRIB_GOLDEN_WRITE") != nullptr;
    for (const auto& g : kReadable) {
        const std::string name = screensName(g.seed, g.chaos);
        const std::string now = screensText(g.seed, g.chaos);
        if (write) {
            std::ofstream(name, std::ios::binary) << now;
            continue;
        }
        std::ifstream in(name, std::ios::binary);
        ASSERT_TRUE(in) << name << " is missing";
        std::ostringstream stored;
        stored << in.rdbuf();
        if (stored.str() == now) continue;
        // The first line that differs, and the key it is under.
        std::istringstream a(stored.str()), b(now);
        std::string was, is, key;
        int line = 0;
        while (std::getline(a, was) && std::getline(b, is) && was == is) {
            ++line;
            if (was.starts_with("--- ")) key = was;
        }
        ADD_FAILURE() << name << " differs at line " << line + 1 << " (" << key << "):\n  kept \""
                      << was << "\"\n  now  \"" << is << "\"";
    }
    if (write) GTEST_SKIP() << "screens written under " << CRIB_GOLDEN_DIR << "/screens";
}

}  // namespace
}  // namespace crib
