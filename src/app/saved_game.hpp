#pragma once
// The game as it is kept on disk: the journal it is played into (a new one, or the journal of
// an unfinished game that it resumes), and its result once it is over. Whatever goes wrong with
// the files, the game plays on; what went wrong is said in one line at the end.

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

    // The terms of the game and the player's pace: those of the game resumed, or of the
    // command line for a new one.
    const GameSettings& settings() const { return settings_; }
    Pace pace() const { return pace_; }

    // What the journal host replays, and how it seeds the shuffles.
    const std::vector<Recorded>& replay() const { return replay_; }
    std::optional<std::uint32_t> firstSeed() const { return firstSeed_; }
    bool resumed() const { return resumed_; }

    // Every seed and key the game takes from the player's side, once the replay is over.
    void record(const Recorded& r) override;
    // The host that replays the journal: how far it got tells where the journal goes on.
    void replayedBy(const JournalHost& host) { replayer_ = &host; }

    // The game is over: its result is kept, the journal closed. Returns the line to print
    // under the board once the terminal is restored.
    std::string finish(const GameRecord& game, Player winner);

    // Lines for standard error once the terminal is restored: what happened to the files.
    std::vector<std::string> notes() const;

  private:
    void continueJournal();

    void startNew(const Options& options, const std::filesystem::path& folder);
    // Takes the unfinished game's journal to resume it.
    enum class Resume { Resumed, PutAside, HeldElsewhere, OtherTerms, NotAsked };
    Resume resume(const Options& options, const std::filesystem::path& file);

    store::Environment env_;
    GameSettings settings_;
    Pace pace_ = Pace::Normal;
    store::JournalWriter journal_;
    std::vector<Recorded> replay_;
    std::optional<std::uint32_t> firstSeed_;
    bool resumed_ = false;
    bool continued_ = false;
    const JournalHost* replayer_ = nullptr;
    std::vector<std::string> notes_;
    std::string resultError_;
};

// The result of a finished game, for the results file.
store::ResultRecord resultOf(const GameRecord& game, const GameSettings& settings, Player winner);

// The terms and the pace a journal's options give, over the defaults.
struct JournalTerms {
    GameSettings settings;
    Pace pace = Pace::Normal;
    std::optional<std::uint32_t> seed;
};
// The seeds and keys of a journal, in order, as the journal host gives them back.
std::vector<Recorded> recordedMoves(const store::Journal& journal);
JournalTerms termsOf(const store::JournalOptions& options);
store::JournalOptions journalOptions(const GameSettings& settings, Pace pace,
                                     std::optional<std::uint32_t> seed);

}  // namespace crib
