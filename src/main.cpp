// crib: two-handed cribbage to 121 against the computer, at a terminal.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/analyze.hpp"
#include "app/journal_host.hpp"
#include "app/options.hpp"
#include "app/review_game.hpp"
#include "app/saved_game.hpp"
#include "game/game.hpp"
#include "host/host.hpp"
#include "host/paced_host.hpp"
#include "host/pulse_tone_port.hpp"
#include "host/terminal_host.hpp"
#include "report/review.hpp"
#include "report/stats.hpp"
#include "store/paths.hpp"
#include "store/results.hpp"

namespace {

void printNotes(const crib::SavedGame& saved) {
    for (const std::string& line : saved.notes()) std::fprintf(stderr, "%s\n", line.c_str());
}

// The saved game's notes are said on every way out: the signal handlers write the latest
// ones after their own line.
void sayNotesOnSignals(crib::SavedGame& saved) {
    saved.onNotes([](const char* text) { crib::setLastWords(text); });
}

// The replay switches the hints where the journal switched them, and the session's own are
// taken where the player takes over.
void followSettings(crib::JournalHost& host, crib::SavedGame& saved, crib::Game& game) {
    host.setChanges(saved.replayChanges(),
                    [&game](const crib::SettingChange& c) { crib::applySetting(game, c); });
    host.onLive([&saved, &game] {
        for (const crib::SettingChange& c : saved.goLive()) crib::applySetting(game, c);
    });
}

// The peg tones, silent until the sound is opened: that waits until the first screen is out,
// before the first key is read (no peg moves before it).
class LaterTonePort : public crib::TonePort {
  public:
    void send(int value) override { port_->send(value); }
    void open() {
        // Peg tones sound for counts of the host's own tick.
        constexpr double kTickSeconds =
            std::chrono::duration<double>(crib::TerminalHost::tick(1)).count();
        port_ = crib::openTonePort(kTickSeconds);
    }

  private:
    std::unique_ptr<crib::TonePort> port_ = std::make_unique<crib::SilentTonePort>();
};

// The locale's words, the saved game's files, then the sound, once the first screen is out.
class OpenAfterFirstScreen : public crib::RecordSink {
  public:
    OpenAfterFirstScreen(crib::SavedGame& saved, LaterTonePort& tones)
        : saved_(saved), tones_(tones) {}
    void open() override {
        crib::useLocaleForMessages();
        saved_.open();
        tones_.open();
    }
    void record(const crib::Recorded& r) override { saved_.record(r); }

  private:
    crib::SavedGame& saved_;
    LaterTonePort& tones_;
};

int play(const crib::Options& options) {
    crib::SavedGame saved(options);
    sayNotesOnSignals(saved);
    auto tonePort = std::make_unique<LaterTonePort>();
    LaterTonePort& tones = *tonePort;
    crib::TerminalHost terminal(std::move(tonePort));
    crib::PacedHost paced(terminal, saved.pace());
    OpenAfterFirstScreen sink(saved, tones);
    crib::JournalHost host(paced, &sink, saved.replay(), saved.firstSeed());
    saved.replayedBy(host);
    crib::Game game(host, saved.replaySettings());
    followSettings(host, saved, game);
    try {
        game.run();
    } catch (const crib::GameOver& over) {
        const std::string line = saved.finish(game.record, over.winner);
        terminal.finish();
        std::printf("%s\n", line.c_str());
        printNotes(saved);
        return 0;
    } catch (const crib::InputEnded&) {
        terminal.finish();
        std::fputs("crib: input ended\n", stderr);
        printNotes(saved);
        return 1;
    } catch (const std::bad_alloc&) {
        terminal.finish();
        std::fputs("crib: out of memory\n", stderr);
        printNotes(saved);
        return 1;
    } catch (const std::exception& e) {
        terminal.finish();
        std::fprintf(stderr, "crib: %s\n", e.what());
        printNotes(saved);
        return 1;
    }
}

// The lines the config file left out, said once the terminal is restored, like the notes of
// the saved game.
int playWithConfig(crib::Options options) {
    const std::vector<std::string> warnings =
        crib::applyConfigFile(options, crib::store::processEnvironment());
    int status = 1;
    try {
        status = play(options);
    } catch (const std::bad_alloc&) {
        crib::restoreTerminal();
        std::fputs("crib: out of memory\n", stderr);
    } catch (const std::exception& e) {
        crib::restoreTerminal();
        std::fprintf(stderr, "crib: %s\n", e.what());
    }
    for (const std::string& line : warnings) std::fprintf(stderr, "%s\n", line.c_str());
    return status;
}

int printStats() {
    crib::useLocaleForMessages();
    const crib::store::Folder data = crib::store::dataFolderPath(crib::store::processEnvironment());
    if (!data.ok()) {
        std::fprintf(stderr, "crib: no results to read: %s\n", data.error.c_str());
        return 1;
    }
    const auto file = crib::store::resultsFile(data.path);
    crib::report::StatsTally tally;
    const auto scan = crib::store::scanResultsFile(
        file, [&](const crib::store::ResultRecord& r) { tally.add(r); });
    if (!scan.error.empty()) {
        std::fprintf(stderr, "crib: %s\n", scan.error.c_str());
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
        const crib::store::Folder state =
            crib::store::stateFolderPath(crib::store::processEnvironment());
        const auto latest = state.ok() ? crib::store::findLatest(state.path) : std::nullopt;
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
    if (!reading.usable()) {
        std::fprintf(stderr, "crib: %s cannot be reviewed: %s\n", file.c_str(),
                     reading.description.c_str());
        return 1;
    }
    const crib::JournalTerms terms = crib::termsOf(reading.journal.options);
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
                     file.c_str(), reading.lineOf(review.replayed));
    } else if (!reading.description.empty()) {
        std::fprintf(stderr, "crib: %s: %s\n", file.c_str(), reading.description.c_str());
    }
    return 0;
}

// crib --analyze: the strong computer's figures for a position written on the command line,
// under the rules and length of the config file unless the words say otherwise.
int printAnalysis(std::vector<std::string> args) {
    crib::Options options;
    const std::vector<std::string> warnings =
        crib::applyConfigFile(options, crib::store::processEnvironment());
    for (const std::string& line : warnings) std::fprintf(stderr, "%s\n", line.c_str());
    std::string out;
    std::string err;
    const int status = crib::analyze::run(args, options.defaults, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file that reaches the size limit fails its write, which the saved game reports; it
    // never ends the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The analyser reads its own words: every word but --analyze itself is its position.
    if (const auto at = std::find(args.begin(), args.end(), "--analyze"); at != args.end()) {
        args.erase(at);
        return printAnalysis(args);
    }
    const auto parsed = crib::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "crib: %s\n%s", parsed.error.c_str(), crib::kUsage);
        return 2;
    }
    const crib::Options& options = parsed.options;
    switch (options.action) {
        case crib::Options::Action::Help:
            std::fputs(crib::kHelp, stdout);
            return 0;
        case crib::Options::Action::Version:
            std::puts("crib " CRIB_VERSION);
            return 0;
        case crib::Options::Action::Stats:
            return printStats();
        case crib::Options::Action::Review:
            return printReview(options);
        case crib::Options::Action::Play:
            break;
    }
    // Refused before anything is drawn: the layout needs the whole of 80 by 24.
    if (const auto size = crib::terminalSize(1);
        size &&
        (size->cols < crib::TerminalHost::kMinCols || size->rows < crib::TerminalHost::kMinRows)) {
        std::fprintf(stderr, "crib: this terminal is %dx%d; crib needs at least %dx%d\n",
                     size->cols, size->rows, crib::TerminalHost::kMinCols,
                     crib::TerminalHost::kMinRows);
        return 1;
    }
    return playWithConfig(options);
}
