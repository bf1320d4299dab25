// crib: two-handed cribbage to 121 against the computer, at a terminal.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/review_game.hpp"
#include "app/saved_game.hpp"
#include "app/session.hpp"
#include "app/terminal_front.hpp"
#include "host/terminal_host.hpp"
#include "report/review.hpp"
#include "report/stats.hpp"
#include "store/file_util.hpp"
#include "store/paths.hpp"
#include "store/results.hpp"

namespace {

int printStats() {
    crib::useLocaleForMessages();
    const auto data = crib::store::dataFolderPath(crib::store::processEnvironment());
    if (!data.ok()) {
        std::fprintf(stderr, "crib: no results to read: %s\n", data.reason().c_str());
        return 1;
    }
    const auto file = crib::store::resultsFile(data->path);
    crib::report::StatsTally tally;
    const auto scan = crib::store::scanResultsFile(
        file, [&](const crib::store::ResultRecord& r) { tally.add(r); });
    if (!scan.outcome.ok()) {
        std::fprintf(stderr, "crib: %s\n", scan.outcome.reason().c_str());
        return 1;
    }
    std::fputs(tally.table().c_str(), stdout);
    if (const auto note = crib::report::skippedLinesNote(file, scan); !note.empty())
        std::fprintf(stderr, "%s\n", note.c_str());
    return 0;
}

// The review of a journal: the game played back in-process, with nothing shown, then told hand
// by hand.
int printReview(const crib::Options& options) {
    crib::useLocaleForMessages();
    std::filesystem::path file;
    if (options.reviewFile) {
        file = *options.reviewFile;
    } else {
        const auto state = crib::store::stateFolderPath(crib::store::processEnvironment());
        const auto latest = state.ok() ? crib::store::findLatest(state->path) : std::nullopt;
        if (!latest) {
            std::fputs("crib: no game to review yet\n", stderr);
            return 1;
        }
        file = *latest;
    }
    // A file named on the command line is read wherever it is, through a link too, but only
    // if it is a regular file.
    const crib::store::JournalReading reading =
        crib::store::readJournal(file, options.reviewFile.has_value());
    const std::string shown = crib::store::shownName(file);
    if (const crib::store::Outcome readable = reading.outcome(); !readable.ok()) {
        std::fprintf(stderr, "crib: %s cannot be reviewed: %s\n", shown.c_str(),
                     readable.reason().c_str());
        return 1;
    }
    const crib::JournalTerms terms = crib::termsOf(reading.journal.options);
    if (!terms.problem.empty()) {
        std::fprintf(stderr, "crib: %s cannot be reviewed: %s\n", shown.c_str(),
                     terms.problem.c_str());
        return 1;
    }
    const auto review = crib::reviewJournal(reading.journal, terms.settings);
    // The terminal's own glyphs and colours, as the game's screen gets them; no colour when
    // the review goes to a file or a pipe.
    const crib::GlyphStyle glyphs = crib::glyphStyleFromEnvironment();
    const crib::report::TextStyle style{glyphs.utf8, glyphs.colour && ::isatty(1) == 1};
    std::fputs(
        crib::report::reviewText(review.record, terms.settings,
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
    crib::useLocaleForMessages();
    const auto state = crib::store::stateFolderPath(crib::store::processEnvironment());
    const auto lines = state.ok() ? crib::unfinishedGames(state->path) : std::vector<std::string>{};
    if (lines.empty()) std::puts("No unfinished game.");
    for (const std::string& line : lines) std::puts(line.c_str());
    return 0;
}

// A game at the terminal: the config file's defaults under the command line's, and the notes
// said on every way out, a signal's too.
int play(crib::Options options) {
    std::vector<std::string> warnings =
        crib::applyConfigFile(options, crib::store::processEnvironment());
    crib::Session session(std::move(options), std::move(warnings), crib::makeTerminalFront,
                          crib::store::processEnvironment(), crib::setLastWords);
    return session.run();
}

}  // namespace

int main(int argc, char** argv) {
    // A file that reaches the size limit fails its write, which the saved game reports; it
    // never ends the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto parsed = crib::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "crib: %s\n%s", parsed.error.c_str(), crib::usageText().c_str());
        return 2;
    }
    const crib::Options& options = parsed.options;
    switch (options.action) {
        case crib::Options::Action::Help:
            std::fputs(crib::helpText().c_str(), stdout);
            return 0;
        case crib::Options::Action::Version:
            std::puts("crib " CRIB_VERSION);
            return 0;
        case crib::Options::Action::Stats:
            return printStats();
        case crib::Options::Action::Review:
            return printReview(options);
        case crib::Options::Action::Games:
            return printGames();
        case crib::Options::Action::Play:
            break;
    }
    // Refused before anything is drawn: the layout needs the whole of 80 by 24.
    if (const std::string small = crib::terminalTooSmall(); !small.empty()) {
        std::fprintf(stderr, "%s\n", small.c_str());
        return 1;
    }
    return play(options);
}
