#pragma once
// The game as it is kept on disk: the journal it is played into (a new one, or the journal of
// an unfinished game that it resumes), and its result once it is over. Whatever goes wrong with
// the files, the game plays on; what went wrong is said in one line at the end.
//
// The start is settled before the first screen: the state folder is read (every unfinished
// journal taken under its lock and played back in-process), planStart decides, and what it
// decides is done: journals put aside, results kept, a game given up, the game to resume taken.
// A new game's journal is made at open(), once the first screen is out, before the first key
// is taken and before the first seed is recorded; the old journals are pruned there too.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/journal_host.hpp"
#include "app/notes.hpp"
#include "app/options.hpp"
#include "app/start_plan.hpp"
#include "host/paced_host.hpp"
#include "record/record.hpp"
#include "record/settings.hpp"
#include "store/journal.hpp"
#include "store/journal_folder.hpp"
#include "store/journal_writer.hpp"
#include "store/paths.hpp"
#include "store/results.hpp"

namespace crib {

struct StartReading;

class SavedGame {
  public:
    // Reads the state folder and does what planStart makes of it and of the options. The notes,
    // when given, are kept up to date with this object's (Notes::From::Files).
    explicit SavedGame(const Options& options,
                       const store::Environment& env = store::processEnvironment(),
                       Notes* notes = nullptr);

    // A start that plays no game (a game in play elsewhere, a game named that cannot be
    // resumed): the line that says why, for standard error before anything is drawn; "" when
    // the game plays. A start refused has touched no file.
    const std::string& refusal() const { return plan_.refusal; }

    // The terms of the game and the player's hints and pace for this session.
    const GameSettings& settings() const { return plan_.session; }
    Pace pace() const { return plan_.session.pace; }
    // The terms the game is to be played back on: the hints as the game began, which the
    // replay's changes then switch where they were switched (see goLive).
    const GameSettings& replaySettings() const { return plan_.settings; }

    // What the journal host replays, and how it seeds the shuffles.
    const Replay& replay() const { return replay_; }
    std::optional<std::uint32_t> firstSeed() const { return firstSeed_; }
    bool resumed() const { return plan_.game == StartPlan::Game::Resume; }

    // The replay is over after `replayed` of its records and the player takes over: the journal
    // goes on from there, with a set record for each preference of this session (the command
    // line's or the configuration's) that is not the one the journal last recorded. Returns
    // those changes, for the game.
    std::vector<SettingChange> goLive(std::size_t replayed);

    // For a new game: its journal made, its header written and flushed under its lock, and the
    // finished journals beyond the number kept removed. Nothing for a resumed game, whose
    // journal goes on at goLive. record() makes sure of it too.
    void open();
    // Every seed and key the game takes from the player's side, once the replay is over.
    void record(const Recorded& r);
    // Whether the journal holds every record so far, and if not, what kind of trouble it is.
    Saving saving() const;

    // The game is over (`replayed` records into its replay, for a game that ends there): its
    // result is kept, the journal closed (left open for the next start when the result could
    // not be kept). Returns the line to print under the board once the terminal is restored.
    std::string finish(const GameRecord& game, Player winner, std::size_t replayed);

    // Lines for standard error once the terminal is restored: what happened to the files.
    std::vector<std::string> notes() const;

  private:
    // Where the journal stands: a new game's, to be made at open(); a resumed game's, taken
    // and not yet gone on with; the one being written (or failed, or none).
    enum class Stage { Unmade, Taken, Writing };

    // What the plan says, done: each step says in the notes what it did.
    void act(StartReading& reading);
    void putAside(StartReading& reading, std::size_t game);
    void keepOver(StartReading& reading, std::size_t game);
    void giveUp(store::JournalWriter& taken);
    void sayWaiting(const StartReading& reading);
    void continueJournal(std::size_t replayed);
    void publish();
    // The state folder, made if it is missing; when it cannot be had, the journal has failed
    // and the notes say why. A folder others may write to is noted.
    store::Result<store::Folder> makeStateFolder();
    // Adds the result to the results file unless a line of it is there.
    store::Outcome keepResult(const store::ResultRecord& result, int& won, int& played);

    store::Environment env_;
    Notes* board_;
    StartPlan plan_;
    Stage stage_ = Stage::Writing;
    std::filesystem::path folder_;  // the state folder
    store::JournalWriter journal_;
    Replay replay_;
    store::JournalReading reading_;  // of the journal resumed
    std::optional<std::uint32_t> firstSeed_;
    std::vector<std::string> notes_;
    store::Outcome resultKept_;
};

// A line for each unfinished game in the state folder, the one played last first: its
// journal's name, when it began, the scores, its terms, and whether it is in play elsewhere;
// for --games. Nothing is written, and no lock held beyond the moment of trying one (to tell a
// game in play elsewhere).
std::vector<std::string> unfinishedGames(const std::filesystem::path& folder);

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
