// Makes the seed corpus of the fuzz target in a directory: whole games of good keys, with
// escape sequences and UTF-8 characters where the game ignores them, as keys and as the
// bytes of a keyboard, and games of the scripted user with wrong keys mixed in. Each seed is
// checked to run to "GAME OVER ".
//   build-fuzz/fuzz-seeds fuzz/corpus
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "key_stream.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A game of the scripted user in the plain form, its keys recorded as they are read; with
// raw bytes of escape sequences sent just before the space bar where one is wanted.
Bytes recordPlain(std::uint8_t clock, bool escapes) {
    static const char* const kJunk[] = {
        "\x1b[A", "\x1bOP", "\xc3\xa9", "\x1b[200~1\r\x1b[201~", "\x1b", "\xe2\x82\xac"};
    Bytes keys = {clock, 0};
    crib::test::WatchedGame wg;
    crib::test::ScriptedUser user(clock);
    std::string pending;
    int n = 0;
    auto next = [&](crib::test::ScriptedHost& host) -> int {
        if (pending.empty()) {
            const int key = user.nextKey(host);
            if (key < 0) return key;
            if (escapes && key == ' ' && ++n % 3 == 0) pending = kJunk[n / 3 % 6];
            pending += static_cast<char>(key);
        }
        const int key = static_cast<unsigned char>(pending.front());
        pending.erase(pending.begin());
        keys.push_back(static_cast<std::uint8_t>(key));
        return key;
    };
    const auto r = wg.play(clock % 60, next);
    if (!r.over || !r.problem.empty())
        std::fprintf(stderr, "seed game did not end: %s\n", r.problem.c_str());
    return keys;
}

// A game of the scripted user in the keyboard form: each answer a piece of its own after a
// pause; escape sequences, UTF-8 characters, a paste and a lone Escape before the space bar
// where one is wanted; now and then an Escape with no pause after it, which takes the
// user's next key with it as one key (Alt with that key).
Bytes recordKeyboard(std::uint8_t clock, bool utf8) {
    static const std::string_view kJunk[] = {
        "\x1b[A", "\x1bOP",       "\xc3\xa9", "\x1b[200~1\r \x1b[201~",
        "\x1b",   "\xe2\x82\xac", "\x1b[15~", "\xf0\x9f\x83\x8f"};
    Bytes in = {clock, static_cast<std::uint8_t>(utf8 ? 2 : 6)};
    crib::test::WatchedGame wg;
    crib::test::ScriptedUser user(clock);
    crib::KeyDecoder decoder(utf8);
    std::vector<int> keys;
    std::size_t read = 0;
    int n = 0;
    auto piece = [&](std::string_view bytes, bool pause) {
        in.push_back(static_cast<std::uint8_t>(bytes.size() | (pause ? 0x80 : 0)));
        in.insert(in.end(), bytes.begin(), bytes.end());
        decoder.feed(bytes, keys);
        if (pause) decoder.expire(keys);
    };
    auto next = [&](crib::test::ScriptedHost& host) -> int {
        while (read >= keys.size()) {
            const int key = user.nextKey(host);
            if (key < 0) return key;
            if (key == ' ' && ++n % 3 == 0) piece(kJunk[n / 3 % std::size(kJunk)], n % 9 != 0);
            const char c = static_cast<char>(key);
            piece(std::string_view(&c, 1), true);
        }
        return keys[read++];
    };
    const auto r = wg.play(clock % 60, next);
    if (!r.over || !r.problem.empty())
        std::fprintf(stderr, "seed game did not end: %s\n", r.problem.c_str());
    return in;
}

// The assisted form: mostly the user's answers, some wrong keys.
Bytes assisted(std::uint8_t clock, double wrong, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes in = {clock, 1};
    for (int i = 0; i < 6000; ++i) {
        const bool bad = std::uniform_real_distribution<>(0, 1)(rng) < wrong;
        in.push_back(static_cast<std::uint8_t>(bad ? 0xC0 + rng() % 64 : rng() % 0xC0));
    }
    std::size_t used = 0;
    const auto r = crib::test::playKeyStream(in.data(), in.size(), &used);
    if (!r.over || !r.problem.empty())
        std::fprintf(stderr, "seed game did not end: %s\n", r.problem.c_str());
    in.resize(used);
    return in;
}

void save(const std::string& dir, const std::string& name, const Bytes& bytes) {
    const std::string path = dir + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "fuzz/corpus";
    save(dir, "plain_game", recordPlain(7, false));
    save(dir, "plain_game_with_escapes", recordPlain(31, true));
    save(dir, "keyboard_game", recordKeyboard(23, true));
    save(dir, "keyboard_game_not_utf8", recordKeyboard(40, false));
    save(dir, "assisted_game", assisted(12, 0.0, 1));
    save(dir, "assisted_game_wrong_keys", assisted(45, 0.15, 2));
    save(dir, "assisted_game_many_wrong_keys", assisted(58, 0.4, 3));
}
