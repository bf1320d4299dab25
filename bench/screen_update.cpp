// What the terminal host's screen updates cost, in-process: whole games of the scripted user
// on the scripted host, cut where the host flushes (before every wait and key read), each
// piece fed to a shadow screen and painted as the difference from the last flush, as the host
// does. Prints, for both tables and colour on and off:
//  - bytes and writes a hand, beside the byte-by-byte translation the host used to send;
//  - the processor time of the feed and the comparison: per flush (all flushes, and the
//    median, 99th percentile and most of each one timed alone) and per game, and that time
//    as a share of the game's paced time (its waits at 2250 counts a second, without the time
//    the user takes to answer).
//
//   build/screen-update [GAMES]      (default 200)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "byte_translation.hpp"
#include "host/terminal_painter.hpp"
#include "host/virtual_terminal.hpp"
#include "support/game_flushes.hpp"

namespace {

double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

long countOf(const std::string& s, const std::string& what) {
    long n = 0;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;
    std::vector<std::vector<std::string>> all;
    long hands = 0, flushes = 0, waits = 0;
    for (int g = 0; g < games; ++g) {
        long counts = 0;
        all.push_back(crib::test::gameFlushes(static_cast<std::uint32_t>(1000 + g), 0.05, &counts));
        waits += counts;
        for (const auto& piece : all.back()) hands += countOf(piece, "SHUFFLING");
        flushes += static_cast<long>(all.back().size());
    }
    const double pacedSeconds = static_cast<double>(waits) / 2250.0 / games;
    std::printf("%d games, %ld hands, %ld flushes (%.1f a hand); a game's waits %.0f s\n", games,
                hands, flushes, static_cast<double>(flushes) / static_cast<double>(hands),
                pacedSeconds);
    const crib::GlyphStyle styles[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const crib::GlyphStyle& style : styles) {
        // Bytes, against the translation byte by byte.
        long sent = 0, translated = 0, writes = 0;
        for (const auto& game : all) {
            crib::TerminalPainter painter(style);
            crib::bench::ByteTranslation reference(style);
            crib::VirtualTerminal vt;
            std::string out;
            for (const auto& piece : game) {
                translated += static_cast<long>(reference.translate(piece).size());
                out.clear();
                vt.feed(piece);
                painter.update(vt, out);
                sent += static_cast<long>(out.size());
                writes += out.empty() ? 0 : 1;
            }
        }
        // Time: all the games in one stretch, then each flush alone.
        std::string out;
        const double cpu0 = cpuSeconds();
        for (const auto& game : all) {
            crib::TerminalPainter painter(style);
            crib::VirtualTerminal vt;
            for (const auto& piece : game) {
                out.clear();
                vt.feed(piece);
                painter.update(vt, out);
            }
        }
        const double cpu = cpuSeconds() - cpu0;
        std::vector<double> each;
        each.reserve(static_cast<std::size_t>(flushes));
        for (const auto& game : all) {
            crib::TerminalPainter painter(style);
            crib::VirtualTerminal vt;
            for (const auto& piece : game) {
                out.clear();
                const auto t0 = std::chrono::steady_clock::now();
                vt.feed(piece);
                painter.update(vt, out);
                each.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
        }
        std::sort(each.begin(), each.end());
        const double h = static_cast<double>(hands);
        std::printf(
            "%s, colour %s: %.0f bytes and %.1f writes a hand (byte by byte %.0f bytes: %.1f%%);"
            " processor time %.2f us a flush (median %.2f, 99th percentile %.1f, most %.1f),"
            " %.2f ms a game, %.4f%% of its waits\n",
            style.utf8 ? "UTF-8" : "ASCII", style.colour ? "on " : "off",
            static_cast<double>(sent) / h, static_cast<double>(writes) / h,
            static_cast<double>(translated) / h,
            100.0 * static_cast<double>(sent) / static_cast<double>(translated),
            1e6 * cpu / static_cast<double>(flushes), each[each.size() / 2],
            each[each.size() * 99 / 100], each.back(), 1000.0 * cpu / games,
            100.0 * cpu / games / pacedSeconds);
    }
    return 0;
}
