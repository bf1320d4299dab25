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
//   set hints on                   a preference of the player changed at this point of the
//                                  game (a game resumed with other hints or another pace):
//                                  a name and a value as for an option; the keys that follow
//                                  were taken under it
//   end over                       the last line, once the game is over ("over") or given up
//                                  ("abandoned"); a word of a-z
//
// The format line, program, started and the options make the header, which comes before any
// seed, key or set; program and started appear once each. A change to this format that an
// older crib could misread gets a new version number. (The set record came after the first
// version: a crib that does not know it reads the game up to it, and puts the rest aside as
// damage, whole and with a note; it misreads nothing, so the version stays 1.)
//
// A journal is a few kilobytes (a whole game to 121 takes some 200 to 300 records, under 2 KB
// of them: bench/journal_size.cpp); a file larger than kLargestJournal, or with a line longer
// than kLongestJournalLine, is no game's and is refused whole. The writer shares both caps: it
// never writes a journal the reader would refuse, and keeps kJournalEndRoom for the end line. A
// last line without its line feed is the record being written when the game stopped only while it
// could be the start of a record; anything else there is damage.
//
// Every record is appended with one write(2) (together with any the writer holds from earlier
// failures) and flushed with fdatasync(2) before the game goes on, so a crash, kill -9 or power
// cut loses at most the record being written. While a game is
// written its journal holds an exclusive flock(2), so two crib processes never write one file.
//
// Nothing here throws into the game: a failure is an Outcome (outcome.hpp) with its reason
// (see JournalWriter::outcome), and damage found when reading is described, never fatal.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/outcome.hpp"

namespace crib::store {

inline constexpr int kJournalVersion = 1;
inline constexpr int kHighestJournalKey = 256;
// 4 MiB: some 700,000 records, two thousand times the largest game measured, or a key held
// down at thirty a second for six hours.
inline constexpr std::uint64_t kLargestJournal = 4u << 20;
inline constexpr std::size_t kLongestJournalLine = 4096;
// The bytes kept free below kLargestJournal for the end line: a journal the writer filled to
// its cap can still be ended (over, abandoned) and read back.
inline constexpr std::size_t kJournalEndRoom = 64;

// A seed or a key, in the order the game took them.
struct JournalRecord {
    enum class Kind { seed, key };
    Kind kind = Kind::key;
    std::uint32_t value = 0;
    bool operator==(const JournalRecord&) const = default;
};

using JournalOptions = std::vector<std::pair<std::string, std::string>>;

// A set record: a preference changed before the record `before` (an index into the records).
struct JournalSetting {
    std::size_t before = 0;
    std::string name;
    std::string value;
    bool operator==(const JournalSetting&) const = default;
};

// What a journal holds.
struct Journal {
    int version = 0;
    std::string program;
    std::string started;
    JournalOptions options;  // in the order written
    std::vector<JournalRecord> records;
    std::vector<JournalSetting> settings;  // the set records, in order
    std::optional<std::string> ended;      // the word of the end line: "over", "abandoned"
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
    noHeader,       // the header is not whole: the game's terms are not known
    tooLarge,       // larger than any game's journal
    unreadable,     // the file could not be opened or read, or is no regular file
};

struct JournalReading {
    Journal journal;  // every line up to the last complete valid one
    JournalDamage damage = JournalDamage::none;
    std::size_t damageLine = 0;  // the line of the fault, from 1; 0 without damage
    std::string description;     // e.g. "line 12 is cut short"; "" without damage
    std::size_t cleanBytes = 0;  // the length of the part of the file that was read cleanly

    std::size_t headerLines = 0;  // the lines of the header

    // Failed when nothing in the file can be used (another version, not a journal, no whole
    // header, too large, unreadable), with the description as its reason; ok when the file
    // holds a game, whole or up to its damage.
    Outcome outcome() const;
    // The line of the record `index` (from 0), from 1.
    std::size_t lineOf(std::size_t index) const;
};

// Parses journal text. Never fails: the damage, if any, is described.
JournalReading parseJournal(std::string_view text);

// Reads and parses a journal file (no lock is taken: a game may be writing it). Only a regular
// file is read, and through a symbolic link only with `followLinks` (a file the user named).
JournalReading readJournal(const std::filesystem::path& file, bool followLinks = false);

// The lines of the format, as the writer writes them.
bool isJournalName(std::string_view name);    // an option's name
bool isJournalValue(std::string_view value);  // an option's value, the program's version
bool isJournalWord(std::string_view word);    // the word of an end line
inline constexpr std::string_view kJournalFormatWord = "crib-journal";

// The reading of a file that cannot be read: unreadable, or too large (EFBIG).
// `why` says what stood in the way; a failure of the system's otherwise.
JournalReading unreadableJournal(const std::filesystem::path& file, int error,
                                 const Outcome& why = {});

namespace detail {
// A reading with where its lines end, for the writer that cuts the file back.
struct ParsedJournal {
    JournalReading reading;
    // The offset after each seed or key line, and after the set lines that follow it.
    std::vector<std::size_t> recordEnds;
    std::size_t headerEnd = 0;  // the offset after the header and the set lines that follow it
};
ParsedJournal parseJournalLines(std::string_view text);
}  // namespace detail

}  // namespace crib::store
