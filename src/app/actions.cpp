#include "app/actions.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/analyze.hpp"
#include "app/review_game.hpp"
#include "app/saved_game.hpp"
#include "host/terminal_host.hpp"
#include "report/review.hpp"
#include "report/stats.hpp"
#include "store/file_util.hpp"
#include "store/paths.hpp"
#include "store/results.hpp"

namespace crib {

int printStats() {
    useLocaleForMessages();
    const auto data = store::dataFolderPath(store::processEnvironment());
    if (!data.ok()) {
        std::fprintf(stderr, "crib: no results to read: %s\n", data.reason().c_str());
        return 1;
    }
    const auto file = store::resultsFile(data->path);
    report::StatsTally tally;
    const auto scan =
        store::scanResultsFile(file, [&](const store::ResultRecord& r) { tally.add(r); });
    if (!scan.outcome.ok()) {
        std::fprintf(stderr, "crib: %s\n", scan.outcome.reason().c_str());
        return 1;
    }
    std::fputs(tally.table().c_str(), stdout);
    if (const auto note = report::skippedLinesNote(file, scan); !note.empty())
        std::fprintf(stderr, "%s\n", note.c_str());
    return 0;
}

// The review of a journal: the game played back in-process, with nothing shown, then told hand
// by hand.
int printReview(const Options& options) {
    useLocaleForMessages();
    std::filesystem::path file;
    if (options.reviewFile) {
        file = *options.reviewFile;
    } else {
        const auto state = store::stateFolderPath(store::processEnvironment());
        const auto latest = state.ok() ? store::findLatest(state->path) : std::nullopt;
        if (!latest) {
            std::fputs("crib: no game to review yet\n", stderr);
            return 1;
        }
        file = *latest;
    }
    // A file named on the command line is read wherever it is, through a link too, but only
    // if it is a regular file.
    const store::JournalReading reading = store::readJournal(file, options.reviewFile.has_value());
    const std::string shown = store::shownName(file);
    if (const store::Outcome readable = reading.outcome(); !readable.ok()) {
        std::fprintf(stderr, "crib: %s cannot be reviewed: %s\n", shown.c_str(),
                     readable.reason().c_str());
        return 1;
    }
    const JournalTerms terms = termsOf(reading.journal.options);
    if (!terms.problem.empty()) {
        std::fprintf(stderr, "crib: %s cannot be reviewed: %s\n", shown.c_str(),
                     terms.problem.c_str());
        return 1;
    }
    const auto review = reviewJournal(reading.journal, terms.settings);
    // The terminal's own glyphs and colours, as the game's screen gets them; no colour when
    // the review goes to a file or a pipe.
    const GlyphStyle glyphs = glyphStyleFromEnvironment();
    const report::TextStyle style{glyphs.utf8, glyphs.colour && ::isatty(1) == 1};
    std::fputs(report::reviewText(review.record, terms.settings,
                                  {reading.journal.started, review.over, review.youWon}, style)
                   .c_str(),
               stdout);
    if (review.replayed < reading.journal.records.size()) {
        std::fprintf(stderr,
                     "crib: %s: the moves stop fitting the game at line %zu; the review ends "
                     "there, and the rest of the file is left as it is\n",
                     shown.c_str(), reading.lineOf(review.replayed));
    } else if (!reading.description.empty()) {
        std::fprintf(stderr, "crib: %s: %s\n", shown.c_str(), reading.description.c_str());
    }
    return 0;
}

// The unfinished games, a line each, for the player to choose one with --resume.
int printGames() {
    useLocaleForMessages();
    const auto state = store::stateFolderPath(store::processEnvironment());
    const auto lines = state.ok() ? unfinishedGames(state->path) : std::vector<std::string>{};
    if (lines.empty()) std::puts("No unfinished game.");
    for (const std::string& line : lines) std::puts(line.c_str());
    return 0;
}

int printAnalysis(const std::vector<std::string>& words) {
    Options options;
    const std::vector<std::string> warnings = applyConfigFile(options, store::processEnvironment());
    for (const std::string& line : warnings) std::fprintf(stderr, "%s\n", line.c_str());
    std::string out;
    std::string err;
    const int status = analyze::run(words, options.defaults, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}

}  // namespace crib
