// The time from starting crib to the screen of a game it resumes: a game is played in-process
// into a journal in a scratch folder and cut off, then crib is started on that folder again
// and again, its keyboard a pipe held open and its output a pipe, until the output holds the
// message frame's last corner (the resumed screen is painted in one write).
//
//   build/resume-time [PATH_TO_CRIB [RUNS]]
//
// Two journals: the longest of a hundred games, cut off in its last hand, and one of the soak's
// keyboards with some twenty thousand keys, most of them wrong. Prints one line a journal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/journal_host.hpp"
#include "app/saved_game.hpp"
#include "app/session.hpp"
#include "game/game.hpp"
#include "launch.hpp"
#include "support/chaos_keys.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace {

using namespace crib;

struct Journal {
    std::filesystem::path home;
    long records = 0;
    int hands = 0;
    bool over = false;
};

// Plays into the journal until `stop` says so; returns what the journal holds.
template <class Next, class Stop>
Journal playInto(const std::filesystem::path& home, std::uint32_t seed, Next next, Stop stop) {
    const store::Environment env{home.string(), (home / "state").string(),
                                 (home / "data").string()};
    Options options;
    options.seed = seed;
    test::ScriptedHost terminal;
    terminal.keepLog = false;
    terminal.keepDigest = false;
    Journal j{home};
    Session session(options, {}, frontOn(terminal), env);
    terminal.onKey = [&](test::ScriptedHost& h) {
        if (stop(*session.game(), h.keysRead())) return -1;
        ++j.records;
        return next(h);
    };
    j.over = session.play().status == 0;
    j.hands = session.game()->record.hands;
    return j;
}

double resumeOnce(const char* crib, const Journal& j) {
    // Each run resumes the same journal: a copy of the folder.
    const std::filesystem::path run = j.home.string() + "-run";
    std::filesystem::remove_all(run);
    std::filesystem::copy(j.home, run, std::filesystem::copy_options::recursive);
    crib::bench::ScratchHome::point(run.string());
    const double elapsed = crib::bench::msToOutput(crib, nullptr, "\u255d");
    std::filesystem::remove_all(run);
    return elapsed;
}

void measure(const char* crib, const char* name, const Journal& j, int runs) {
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const double t = resumeOnce(crib, j);
        if (t < 0) {
            std::fprintf(stderr, "no resumed screen from %s\n", crib);
            std::exit(1);
        }
        ms.push_back(t);
    }
    std::sort(ms.begin(), ms.end());
    std::uintmax_t bytes = 0;
    for (const auto& f : std::filesystem::directory_iterator(j.home / "state/crib"))
        bytes += std::filesystem::file_size(f.path());
    std::printf(
        "{\"journal\":\"%s\",\"hands\":%d,\"keys\":%ld,\"bytes\":%ju,\"runs\":%d,"
        "\"resume_ms\":{\"min\":%.2f,\"median\":%.2f,\"max\":%.2f}}\n",
        name, j.hands, j.records, bytes, runs, ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    const char* crib = argc > 1 ? argv[1] : "build/crib";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    char pattern[] = "/tmp/crib-resume-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path scratch = pattern;

    // The longest of a hundred games, cut off as its last hand begins.
    int longest = 0;
    std::uint32_t longestSeed = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        test::ScriptedUser user(seed);
        const Journal j = playInto(
            scratch / "try", seed, [&](test::ScriptedHost& h) { return user.nextKey(h); },
            [](const Game&, long) { return false; });
        std::filesystem::remove_all(scratch / "try");
        if (j.hands > longest) longest = j.hands, longestSeed = j.over ? seed : longestSeed;
    }
    test::ScriptedUser user(longestSeed);
    const Journal longGame = playInto(
        scratch / "long", longestSeed, [&](test::ScriptedHost& h) { return user.nextKey(h); },
        [&](const Game& g, long) { return g.record.hands >= longest; });
    measure(crib, "the longest of 100 games, in its last hand", longGame, runs);

    // The soak's keyboard: some twenty thousand keys, most of them wrong.
    test::ChaosMix mix = test::soakMix(3);
    mix.randomByte = 0.5;
    mix.burst = 0.2;
    test::ChaosKeys chaos(3, mix);
    const Journal chaotic = playInto(
        scratch / "chaos", 3, [&](test::ScriptedHost& h) { return chaos.next(h); },
        [](const Game&, long keys) { return keys >= 20000; });
    measure(crib, "twenty thousand keys", chaotic, runs);
    std::filesystem::remove_all(scratch);
}
