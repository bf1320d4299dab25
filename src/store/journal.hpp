#pragma once
// The journal of a game: everything the game took from outside (the seed of every shuffle and
// every key, after decoding), written as it is taken, so that the game can be played back to
// where it stood after any interruption.
//
// One plain text file per game in the state folder (see paths.hpp), mode 0600, named
// game-YYYYMMDD-HHMMSS-PID.journal after the start (UTC) and the process id, with -2, -3, ...
// before ".journal" when that name is taken. One record per line; every line ends in a line
// feed; a record is a word, one space and a value:
//
//   crib-journal 1                 the format version; always the first line
//   program 1.0.0                  the version of crib that wrote the file
//   started 2026-12-22T05:38:04Z   when the game started (ISO 8601, UTC)
//   option rules standard          any number of options the game was started with: a name
//                                  (a-z, 0-9, '-', '_') and a value (the rest of the line,
//                                  printable ASCII, no space at either end)
//   seed 3735928559                the seed of a shuffle, 0 to 4294967295, in decimal
//   key 65                         a key the game took: 0 to 255 a byte, 256 a key no prompt
//                                  accepts (an escape sequence, a multi-byte character)
//   end over                       the last line, once the game is over ("over") or given up
//                                  ("abandoned"); a word of a-z
//
// The format line, program, started and the options make the header, which comes before any
// seed or key; program and started appear once each. A change to this format that an older
// crib could misread gets a new version number.
//
// Every record is appended with one write(2) and flushed with fdatasync(2) before the game goes
// on, so a crash, kill -9 or power cut loses at most the record being written. While a game is
// written its journal holds an exclusive flock(2), so two crib processes never write one file.
//
// Nothing here throws into the game: failures are kept as text (see JournalWriter::error) and
// damage found when reading is described, never fatal.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace crib::store {

inline constexpr int kJournalVersion = 1;
inline constexpr int kHighestJournalKey = 256;

// A seed or a key, in the order the game took them.
struct JournalRecord {
    enum class Kind { seed, key };
    Kind kind = Kind::key;
    std::uint32_t value = 0;
    bool operator==(const JournalRecord&) const = default;
};

using JournalOptions = std::vector<std::pair<std::string, std::string>>;

// What a journal holds.
struct Journal {
    int version = 0;
    std::string program;
    std::string started;
    JournalOptions options;  // in the order written
    std::vector<JournalRecord> records;
    std::optional<std::string> ended;  // the word of the end line: "over", "abandoned"
};

// The first fault found in a journal; reading stops there.
enum class JournalDamage {
    none,
    cutShort,       // the last line has no line feed: the record being written when it stopped
    garbage,        // a line that is not a record: empty, a stray character, a bad number
    unknownRecord,  // a word this version does not know
    outOfRange,     // a seed or key beyond its range
    outOfPlace,     // a header line after the first record, a seed or key before the header is
                    // whole, a second program or started line, anything after the end line
    otherVersion,   // another format version: nothing in the file can be used
    notAJournal,    // an empty file, or a first line that is not a journal's
    unreadable,     // the file could not be opened or read
};

struct JournalReading {
    Journal journal;  // every line up to the last complete valid one
    JournalDamage damage = JournalDamage::none;
    std::size_t damageLine = 0;  // the line of the fault, from 1; 0 without damage
    std::string description;     // e.g. "line 12 is cut short"; "" without damage
    std::size_t cleanBytes = 0;  // the length of the part of the file that was read cleanly

    // False when nothing in the file can be used: another version, not a journal, unreadable.
    bool usable() const;
};

// Parses journal text. Never fails: the damage, if any, is described.
JournalReading parseJournal(std::string_view text);

// Reads and parses a journal file (no lock is taken: a game may be writing it).
JournalReading readJournal(const std::filesystem::path& file);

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
//   if (!journal.ok()) print "crib: the game could not be saved: " + journal.error()
//
// After the first failure (disk full, a read-only file system, EIO, a lock held elsewhere) the
// writer keeps the reason, writes nothing more and cuts the file back to its last whole record;
// the game plays on. Calls that would write a record the format does not allow (a key out of
// range, a bad end word) are failures too.
class JournalWriter {
  public:
    // A writer with no file that writes nothing and has no error.
    JournalWriter() = default;

    // A writer with no file that failed already: the state folder could not be had.
    static JournalWriter failed(std::string reason);

    // Starts a new journal in `folder` (which must exist), under a name no other file has, and
    // writes its header. The file appears whole: it is written under a hidden temporary name,
    // locked, and then given its name.
    static JournalWriter create(const std::filesystem::path& folder, const JournalHeader& header);

    // Takes an existing journal to continue a game that was interrupted: locks it (a failure if
    // another process holds it) and reads it under the lock; reading() then says what it
    // holds. Nothing is written until continueAfter. A file that can be read but not written
    // (a read-only file system) is still taken, for playing back; continueAfter then fails.
    static JournalWriter resume(const std::filesystem::path& file);

    // What resume read; empty for a writer from create.
    const JournalReading& reading() const { return reading_; }

    // After resume: keeps the header and the first `records` records of reading() (at most all
    // of them), removes what follows, and appends from there. If more than a line cut short is
    // removed (damage, records the game could not play back, an end line), the whole file is
    // first copied beside it as <name>.damaged, so that nothing is lost. A failure for an
    // unusable journal.
    void continueAfter(std::size_t records);

    void seed(std::uint32_t value);
    void key(int value);  // 0..kHighestJournalKey
    // Appends the end line and closes the file; nothing is written after it.
    void end(std::string_view word);

    bool ok() const { return error_.empty(); }
    // The first failure: "cannot write /home/u/.local/state/crib/game-...: No space left on
    // device"; "" if none.
    const std::string& error() const { return error_; }
    // The journal's file; empty if there is none.
    const std::filesystem::path& path() const { return path_; }
    // True while records are being appended.
    bool writing() const { return fd_ >= 0 && appending_; }

    JournalWriter(JournalWriter&& other) noexcept;
    JournalWriter& operator=(JournalWriter&& other) noexcept;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;
    ~JournalWriter();

  private:
    void append(const std::string& line);
    void fail(std::string reason);
    void close();

    int fd_ = -1;
    bool appending_ = false;
    std::uint64_t size_ = 0;  // the file's length after the last whole record
    std::filesystem::path path_;
    std::string error_;
    JournalReading reading_;
    std::vector<std::size_t> recordEnds_;  // after resume: the file offset after each record
    std::size_t headerEnd_ = 0;
    std::string cannotWrite_;  // after resume of a file this process may only read
};

// The most recently played (latest modified) unfinished journal in `folder` that no other
// process holds locked; the lock is not kept, so resume may still find it taken. A journal is
// unfinished when its last line is not an end line (a damaged one counts as unfinished).
std::optional<std::filesystem::path> findUnfinished(const std::filesystem::path& folder);

// The most recently modified journal in `folder`, finished or not, for a review.
std::optional<std::filesystem::path> findLatest(const std::filesystem::path& folder);

// Gives up an unfinished game: appends "end abandoned" (after removing a line cut short, as
// continueAfter does). Nothing to do for a finished journal. Returns "" or the reason.
std::string markAbandoned(const std::filesystem::path& file);

// Renames a journal that cannot be played back to <name>.damaged (or <name>.2.damaged, ...),
// unless another process holds it. The new path, or the reason in `error`.
struct Renamed {
    std::filesystem::path path;
    std::string error;
};
Renamed renameDamaged(const std::filesystem::path& file);

// Removes the oldest finished journals so that at most `keepFinished` remain. Never touches an
// unfinished journal, a damaged one (renamed aside, or one that does not read cleanly) or one
// another process holds. Also removes temporary files of journals whose creation was cut off.
// Returns how many files it removed.
std::size_t pruneJournals(const std::filesystem::path& folder, std::size_t keepFinished = 200);

}  // namespace crib::store
