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
    // holds (a file that cannot be read or is too large is a failure, with reading() saying
    // so: not usable; the lock is kept while the file is put aside). Nothing is written until
    // continueAfter. A file that can be read but not written (a read-only file system) is still
    // taken, for playing back; continueAfter then fails.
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
    // A set record: a preference of the player changed here (names and values as for options).
    void set(std::string_view name, std::string_view value);
    void key(int value);  // 0..kHighestJournalKey
    // Appends the end line and closes the file; nothing is written after it.
    void end(std::string_view word);

    bool ok() const { return error_.empty(); }
    // The first failure: "cannot write /home/u/.local/state/crib/game-...: No space left on
    // device"; "" if none.
    const std::string& error() const { return error_; }
    // The copy of the whole file continueAfter made before it cut the file; empty if none.
    const std::filesystem::path& keptAside() const { return aside_; }
    // The journal's file; empty if there is none.
    const std::filesystem::path& path() const { return path_; }
    // True while records are being appended.
    bool writing() const { return fd_ && appending_; }

  private:
    void append(const std::string& line);
    void fail(std::string reason);
    void close();

    detail::Fd fd_;
    bool appending_ = false;
    std::uint64_t size_ = 0;  // the file's length after the last whole record
    std::filesystem::path path_;
    std::string error_;
    JournalReading reading_;
    std::vector<std::size_t> recordEnds_;  // after resume: the file offset after each record
    std::size_t headerEnd_ = 0;
    std::string cannotWrite_;
    std::filesystem::path aside_;  // after resume of a file this process may only read
};

}  // namespace crib::store
