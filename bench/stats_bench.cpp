// The cost of `crib --stats` over a large results file: makes a file of GAMES results (default
// 100,000) in a temporary folder, then reads and parses it and builds the table, RUNS times
// (default 5). Prints one line of figures; the table itself with --table.
//
//   build/stats-bench [GAMES [RUNS]] [--table]
//   build/stats-bench --write FILE [GAMES]    only makes the file
//   build/stats-bench --read FILE             only reads it once and prints the table, for
//                                             timing the whole process (time, perf stat)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "report/stats.hpp"
#include "store/file_util.hpp"
#include "store/results.hpp"

namespace {

using crib::store::ResultRecord;

// A game much like a real one: 10 to 20 hands (some long ones), points spread over the kinds.
ResultRecord randomGame(std::mt19937& random, int index) {
    // Both ends are included: pick(0, 4) takes the draw modulo 5 and gives 0 to 4. It needs low <=
    // high.
    auto pick = [&random](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    ResultRecord r;
    r.date = crib::store::utcTimestamp(1767225600 + index * 1800);
    r.length = index % 10 == 0 ? 61 : 121;
    r.rules = index % 3 == 0 ? "house" : "standard";
    r.youWon = random() % 2 == 0;
    // The loser always ends short of the winning score: 40 to 120 in a game to 121, 20 to 60 in
    // one to 61.
    const int loser = pick(r.length / 3, r.length - 1);
    r.you = r.youWon ? r.length : loser;
    r.me = r.youWon ? loser : r.length;
    // Drawn before the points because it sets their bounds: with 10 hands, peg falls in 10 to 40
    // and handDealing in 20 to 50. Each kind is drawn on its own, so the kinds need not add up to
    // the scores above.
    r.hands = index % 50 == 0 ? pick(25, 40) : pick(8, 20);
    for (crib::store::PlayerPoints* p : {&r.yours, &r.mine}) {
        p->peg = pick(r.hands, 4 * r.hands);
        p->handDealing = pick(2 * r.hands, 5 * r.hands);
        p->handOther = pick(2 * r.hands, 5 * r.hands);
        p->box = pick(r.hands, 3 * r.hands);
        p->jack = pick(0, 4);
        p->claims = pick(0, 6);
        p->dealt = r.hands / 2;
    }
    r.claims = {pick(0, r.hands), pick(0, 3), pick(0, 3), pick(0, 8)};
    int best = 0;
    for (int h = 0; h < r.hands; ++h) {
        // At most 12 + 12 / 2 = 18. The loop stores one score for each hand and keeps the highest,
        // so best agrees with handScores.
        const int score = std::min(29, pick(0, 12) + pick(0, 12) / 2);
        r.handScores.push_back(score);
        best = std::max(best, score);
    }
    r.best = best;
    r.bestCards = {"5H", "5C", "JD", "4S", "6H"};
    return r;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The fixed seed gives the same text for the same number of games, so runs can be compared. One
// generator serves all the games in turn, so a longer file begins with the records of a shorter
// one.
std::string makeResults(int games) {
    std::mt19937 random(12345);
    std::string text;
    for (int i = 0; i < games; ++i) {
        text += crib::store::formatResult(randomGame(random, i));
        text += '\n';
    }
    return text;
}

// Replaces any earlier content and makes a new file readable by its owner alone. The text goes out
// in one write, and a short count is a failure like an error, so a cut-off file is never reported
// as good.
bool writeFile(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool ok =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    if (!ok) std::perror(file.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        return writeFile(argv[2], makeResults(argc > 3 ? std::atoi(argv[3]) : 100000)) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        crib::report::StatsTally tally;
        const auto scan = crib::store::scanResultsFile(
            argv[2], [&tally](const ResultRecord& r) { tally.add(r); });
        std::fputs(tally.table().c_str(), stdout);
        // The note goes to stderr, so stdout carries the table alone. Skipped lines do not change
        // the exit status, which follows the scan's outcome.
        const std::string note = crib::report::skippedLinesNote(argv[2], scan);
        if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
        return scan.outcome.ok() ? 0 : 1;
    }
    int games = 100000, runs = 5;
    bool showTable = false;
    // Numbers count by position among themselves, so --table may stand anywhere: "--table 500 3"
    // means 500 games and 3 runs.
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0) {
            showTable = true;
        } else {
            numbers.push_back(std::atoi(argv[i]));
        }
    }
    if (!numbers.empty()) games = numbers[0];
    if (numbers.size() > 1) runs = numbers[1];
    // atoi turns a word into 0, so a mistyped option in either place ends here too. Past this
    // point the median has at least one run and the division by games is sound.
    if (games <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: stats-bench [GAMES [RUNS]] [--table]\n");
        return 2;
    }

    // mkdtemp writes the folder's name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/crib-stats-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = crib::store::resultsFile(folder);
    const std::string text = makeResults(games);
    if (!writeFile(file, text)) {
        std::filesystem::remove_all(folder);
        return 1;
    }

    std::vector<double> readMs, tableMs;
    std::string table;
    std::size_t read = 0;
    for (int run = 0; run < runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        // A new tally for each run, or the games of earlier runs would be counted again. Adding to
        // it happens inside the scan, so that time belongs to the reading figure; only building
        // the table is timed apart.
        crib::report::StatsTally tally;
        const auto scan =
            crib::store::scanResultsFile(file, [&tally](const ResultRecord& r) { tally.add(r); });
        readMs.push_back(msSince(t0));
        const auto t1 = std::chrono::steady_clock::now();
        table = tally.table();
        tableMs.push_back(msSince(t1));
        read = scan.read;
    }
    std::filesystem::remove_all(folder);
    if (showTable) std::fputs(table.c_str(), stdout);

    // Sorts its own copy. With an even number of runs it takes the upper of the middle two: index
    // 2 of 4.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double mb = static_cast<double>(text.size()) / 1e6;
    // The sum of two medians, which may come from different runs.
    const double total = median(readMs) + median(tableMs);
    std::printf(
        "stats over %zu games (%.1f MB, %.0f bytes a line), median of %d runs: read and parse "
        "%.1f ms (%.0f MB/s), table %.3f ms, total %.1f ms\n",
        read, mb, static_cast<double>(text.size()) / games, runs, median(readMs),
        mb / (median(readMs) / 1000), median(tableMs), total);
    // Fails when the last run did not read back every game written, since its times would then
    // cover less work.
    return read == static_cast<std::size_t>(games) ? 0 : 1;
}
