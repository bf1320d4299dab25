#pragma once
// The game as it is kept on disk: the journal it is played into (a new one, or the journal of
// an unfinished game that it resumes), and its result once it is over. Whatever goes wrong with
// the files, the game plays on; what went wrong is said in one line at the end.
//
// What the first screen depends on is settled at the start: the game to resume (taken and
// locked), a journal put aside, a game given up. A new game's journal is made at open(), which
// the journal host calls once the first screen is out, before the first key is taken and
// before the first seed is recorded; the old journals are pruned there too.

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/journal_host.hpp"
#include "app/options.hpp"
#include "host/paced_host.hpp"
#include "record/record.hpp"
#include "record/settings.hpp"
#include "store/journal.hpp"
#include "store/journal_folder.hpp"
#include "store/journal_writer.hpp"
#include "store/paths.hpp"
#include "store/results.hpp"

namespace crib {

class SavedGame : public RecordSink {
  public:
    // Finds the game to resume (unless the options ask for a new one) or starts a journal.
    explicit SavedGame(const Options& options,
                       const store::Environment& env = store::processEnvironment());

    // The terms of the game and the player's hints and pace for this session.
    GameSettings settings() const {
        GameSettings s = settings_;
        s.hints = sessionHints_;
        s.pace = pace_;
        return s;
    }
    Pace pace() const { return pace_; }
    // The terms the game is to be played back on: the hints as the game began, which the
    // replay's changes then switch where they were switched (see goLive).
    const GameSettings& replaySettings() const { return settings_; }

    // What the journal host replays, and how it seeds the shuffles.
    const std::vector<Recorded>& replay() const { return replay_; }
    const std::vector<SettingChange>& replayChanges() const { return replayChanges_; }
    std::optional<std::uint32_t> firstSeed() const { return firstSeed_; }
    bool resumed() const { return resumed_; }

    // The replay is over and the player takes over: the journal goes on from here, with a set
    // record for each preference of this session (the command line's or the configuration's)
    // that is not the one the journal last recorded. Returns those changes, for the game.
    std::vector<SettingChange> goLive();

    // For a new game: its journal made, its header written and flushed under its lock, and the
    // finished journals beyond the number kept removed. Nothing for a resumed game, whose
    // journal goes on at goLive. Called by the journal host; record() makes sure of it too.
    void open() override;
    // Every seed and key the game takes from the player's side, once the replay is over.
    void record(const Recorded& r) override;
    // Whether the journal holds every record so far, and if not, what kind of trouble it is.
    Saving saving() const override;
    // The host that replays the journal: how far it got tells where the journal goes on.
    void replayedBy(const JournalHost& host) { replayer_ = &host; }

    // The game is over: its result is kept, the journal closed (left open for the next start
    // when the result could not be kept). Returns the line to print under the board once the
    // terminal is restored.
    std::string finish(const GameRecord& game, Player winner);

    // Lines for standard error once the terminal is restored: what happened to the files.
    std::vector<std::string> notes() const;
    // Called with the notes, a line each ending in a line feed, whenever they change; the text
    // stays valid as long as this object (for a signal handler to write on the way out).
    void onNotes(std::function<void(const char* text)> published);

  private:
    void continueJournal();
    void publish();

    void startNew(const Options& options, const std::filesystem::path& folder);
    // The state folder, made if it is missing; when it cannot be had, the journal has failed
    // and the notes say why. A folder others may write to is noted.
    store::Result<store::Folder> makeStateFolder();
    // Takes the unfinished game's journal: to resume it, to keep the result of a game that
    // ended without it, to give it up, or to put it aside.
    enum class Resume { Resumed, PutAside, HeldElsewhere, OtherTerms, NotAsked, Finished };
    Resume takeUp(const Options& options, const std::filesystem::path& file, bool fresh);
    // Adds the result to the results file unless a line of it is there.
    store::Outcome keepResult(const store::ResultRecord& result, int& won, int& played);

    store::Environment env_;
    GameSettings settings_;
    Pace pace_ = Pace::Normal;
    bool sessionHints_ = false;
    store::JournalWriter journal_;
    std::vector<Recorded> replay_;
    std::vector<SettingChange> replayChanges_;
    store::JournalReading reading_;  // of the journal resumed
    std::optional<std::uint32_t> firstSeed_;
    bool resumed_ = false;
    bool continued_ = false;
    std::optional<std::filesystem::path> newJournalIn_;  // the folder, until open()
    bool makeFolder_ = false;                            // open() makes that folder first
    const JournalHost* replayer_ = nullptr;
    std::vector<std::string> notes_;
    store::Outcome resultKept_;
    std::function<void(const char*)> published_;
    std::deque<std::string> publishedTexts_;
};

// The result of a finished game, for the results file.
store::ResultRecord resultOf(const GameRecord& game, const GameSettings& settings, Player winner);

// The terms a journal's options give (its hints and pace as the game began too), over the
// defaults.
struct JournalTerms {
    GameSettings settings;
    std::optional<std::uint32_t> seed;
    // "" when every option reads as a term; else what the game cannot be played back on, e.g.
    // "its terms cannot be read: option length 6l".
    std::string problem;
};
// The seeds and keys of a journal, in order, as the journal host gives them back.
std::vector<Recorded> recordedMoves(const store::Journal& journal);
JournalTerms termsOf(const store::JournalOptions& options);
store::JournalOptions journalOptions(const GameSettings& settings,
                                     std::optional<std::uint32_t> seed);

}  // namespace crib
