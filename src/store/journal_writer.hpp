#pragma once
// The writer of a game's journal (the format is in journal.hpp).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_util.hpp"
#include "store/journal.hpp"

namespace crib::store {

// What a new journal starts with.
struct JournalHeader {
    std::string program;      // the version of crib, printable ASCII
    JournalOptions options;   // names of a-z, 0-9, '-', '_'; values as in the format above
    std::time_t started = 0;  // 0: now
};

// Writes one game's journal. Holds the file open and locked for its life; move-only.
//
//   auto journal = JournalWriter::create(folder.path, {CRIB_VERSION, {{"rules", "standard"}}});
//   journal.seed(s);  journal.key(k);  ...  journal.end("over");
//   if (!journal.outcome().ok()) print "crib: the game could not be saved: " + reason
//
// A record that cannot be written (a full disk, a file made read-only, EIO) is held, the file
// cut back to its last whole record, and the outcome says why; the game plays on. At each
// later record the writer tries again, the records it holds first, so once the disk has room
// or the file may be written again the journal goes on with nothing missing and the outcome is
// ok again. The same holds for a journal that could not be made, or a resumed one that could
// be read but not written. The writer gives up for good (nothing more is written, and
// retrying() is false) when another process holds the file, when the journal would pass what
// the reader takes (kLargestJournal, kLongestJournalLine), or for a record the format does not
// allow (a key out of range, a bad end word).
class JournalWriter {
  public:
    // A writer with no file that writes nothing and has failed in no way.
    JournalWriter() = default;

    // A writer with no file that has given up already: the state folder could not be had.
    static JournalWriter failed(Outcome why);

    // Starts a new journal in `folder` (which must exist), under a name no other file has, and
    // writes its header. The file appears whole: it is written under a hidden temporary name,
    // locked, and then given its name. When that fails for a reason that may pass (a full
    // disk, a folder that may not be written), it is tried again at each record.
    static JournalWriter create(const std::filesystem::path& folder, const JournalHeader& header);

    // Takes an existing journal to continue a game that was interrupted: locks it (a failure if
    // another process holds it) and reads it under the lock; reading() then says what it
    // holds (a file that cannot be read or is too large is a failure, with reading() saying
    // so: not usable; the lock is kept while the file is put aside). Nothing is written until
    // continueAfter. A file that can be read but not written (its mode, a read-only file
    // system) is still taken, for playing back; the records are then held until it can be.
    static JournalWriter resume(const std::filesystem::path& file);

    // What resume read; empty for a writer from create.
    const JournalReading& reading() const { return reading_; }

    // After resume: keeps the header and the first `records` records of reading() (at most all
    // of them), removes what follows, and appends from there. If more than a line cut short is
    // removed (damage, records the game could not play back, an end line), the whole file is
    // first copied beside it as <name>.damaged, so that nothing is lost. A failure for an
    // unusable journal. When the file cannot be written yet, this is done at the first record
    // that finds it can.
    void continueAfter(std::size_t records);

    void seed(std::uint32_t value);
    // A set record: a preference of the player changed here (names and values as for options).
    void set(std::string_view name, std::string_view value);
    void key(int value);  // 0..kHighestJournalKey
    // Appends the end line and closes the file; nothing is written after it.
    void end(std::string_view word);

    // Ok while every record so far is written and flushed; otherwise why not: "cannot write
    // /home/u/.local/state/crib/game-...: No space left on device".
    const Outcome& outcome() const { return outcome_; }
    // What kind of trouble keeps the records from the file, in words a player can act on.
    enum class Trouble { none, diskFull, notWritable, deviceError, tooLarge, other };
    Trouble trouble() const { return trouble_; }
    // True while a failed outcome may still mend: the records are held and tried again.
    bool retrying() const { return !outcome_.ok() && !gaveUp_; }
    // The copy of the whole file continueAfter made before it cut the file; empty if none.
    const std::filesystem::path& keptAside() const { return aside_; }
    // The journal's file; empty if there is none.
    const std::filesystem::path& path() const { return path_; }
    // True while records are being appended, or held to be.
    bool writing() const { return stage_ == Stage::appending || stage_ == Stage::waiting; }

  private:
    enum class Stage {
        none,       // no file: writes nothing
        taken,      // resumed, not yet continued
        waiting,    // the file is still to be made or continued: tried at each record
        appending,  // records go to the file
        closed,     // ended, or given up
    };
    // `last`: the end line, which may take the room kept for it.
    void append(const std::string& line, bool last = false);
    // Writes what is held: makes or continues the file first if that is still to be done.
    void flush();
    bool make();
    bool reopen();
    bool cut();
    // A failure that may pass: the records are held. errno's kind says which trouble it is.
    void failFor(Outcome why, int error);
    // A failure for good.
    void giveUp(Outcome why, Trouble trouble = Trouble::other);
    void close();

    detail::Fd fd_;
    Stage stage_ = Stage::none;
    std::uint64_t size_ = 0;  // the file's length after the last whole record
    std::string held_;        // the lines not yet written, in order
    std::filesystem::path path_;
    std::filesystem::path folder_;  // where a journal still to be made goes
    std::time_t started_ = 0;
    Outcome outcome_;
    Trouble trouble_ = Trouble::none;
    bool gaveUp_ = false;
    JournalReading reading_;
    std::vector<std::size_t> recordEnds_;  // after resume: the file offset after each record
    std::size_t headerEnd_ = 0;
    bool readOnly_ = false;      // resumed with a file this process may only read, so far
    std::size_t keepBytes_ = 0;  // continueAfter: the length the file is cut to
    bool keepAside_ = false;     // continueAfter: the whole file copied aside first
    std::filesystem::path aside_;
};

}  // namespace crib::store
