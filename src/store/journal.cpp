/*
 * Keeps a game as a text journal, one record a line: a format line, the header lines, then seed
 * and key lines, and at last an end line. Parser reads the text and notes where each record ends.
 * JournalWriter adds lines, after create for a new file or after resume and then continueAfter for
 * an old one, and flushes each before it counts. A flock held by the writer marks a game in use;
 * the functions after the writer use that lock and the end line to tell which files may be taken
 * up, renamed or removed.
 */
#include "store/journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "store/file_util.hpp"

namespace crib::store {
namespace {

using detail::failure;
using detail::Fd;
using detail::isTimestamp;

constexpr std::string_view kFormatWord = "crib-journal";
constexpr std::string_view kSuffix = ".journal";
constexpr std::string_view kPrefix = "game-";
// The leading dot keeps a file still being made out of the searches for kPrefix.
constexpr std::string_view kTemporaryPrefix = ".game-";
constexpr std::string_view kTemporarySuffix = ".new";

// A space is not allowed, since the first space of an option line ends the name.
bool isName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

bool isWord(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Printable ASCII, spaces inside only: what a line can carry and give back unchanged.
bool isValue(std::string_view s) {
    return !s.empty() && s.front() != ' ' && s.back() != ' ' &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

enum class Number { ok, garbage, outOfRange };

// A number as this format writes it: decimal digits, no sign, no leading zero.
Number readNumber(std::string_view s, std::uint64_t highest, std::uint32_t& out) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Number::garbage;
    if (s.size() > 1 && s.front() == '0') return Number::garbage;
    // Without leading zeros the smallest number of 11 digits is 10000000000, already past 32 bits.
    // highest must itself fit in 32 bits, or the cast below would cut the value.
    if (s.size() > 10) return Number::outOfRange;
    std::uint64_t value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    if (value > highest) return Number::outOfRange;
    out = static_cast<std::uint32_t>(value);
    return Number::ok;
}

// What continueAfter needs to cut the file at a record without parsing it again. recordEnds has
// one offset for each entry of the journal's records, in the same order.
struct Parsed {
    JournalReading reading;
    std::vector<std::size_t> recordEnds;  // the offset after each seed or key line
    std::size_t headerEnd = 0;            // the offset after the last header line
};

// Reads a journal line by line and stops at the first fault, which it describes.
class Parser {
  public:
    // For one use of a fresh Parser: the line count and the flags are not set back.
    Parsed run(std::string_view text);

  private:
    // Each reads one line of its part of the file; false when the line is at fault.
    bool firstLine(std::string_view word, std::string_view value);
    bool headerLine(std::string_view word, std::string_view value);
    bool bodyLine(std::string_view word, std::string_view value, bool& record);
    bool line(std::string_view whole, bool& record);
    // Returns false so that a reader can report a fault and give up in one statement.
    bool damage(JournalDamage kind, const std::string& what) {
        JournalReading& r = parsed_.reading;
        r.damage = kind;
        r.damageLine = line_;
        r.description = "line " + std::to_string(line_) + " " + what;
        return false;
    }

    Parsed parsed_;
    // Refers into parsed_, which must therefore be declared before it; a copied Parser would still
    // write to the first one's journal.
    Journal& journal_ = parsed_.reading.journal;
    bool haveProgram_ = false;
    bool haveStarted_ = false;
    // Set by the first seed, key or end line; after that a header line is out of place.
    bool inBody_ = false;
    std::size_t line_ = 0;
};

bool Parser::firstLine(std::string_view word, std::string_view value) {
    JournalReading& r = parsed_.reading;
    std::uint32_t version = 0;
    // The number must be in the journal's own form, so a version written "01" makes the file no
    // journal rather than one of another version.
    if (word != kFormatWord || readNumber(value, 1000000, version) != Number::ok) {
        damage(JournalDamage::notAJournal, "is not the first line of a crib journal");
        // Replaces the text made by damage, as this fault concerns the whole file and not one
        // line.
        r.description = "not a crib journal";
        return false;
    }
    if (version != kJournalVersion) {
        damage(JournalDamage::otherVersion, "");
        r.description = "written in journal format " + std::to_string(version) + ", not " +
                        std::to_string(kJournalVersion);
        return false;
    }
    journal_.version = static_cast<int>(version);
    return true;
}

bool Parser::headerLine(std::string_view word, std::string_view value) {
    // Program and started may each come once, in either order, and options any number of times
    // before the body. For an option have refers to haveStarted_, but it is not looked at.
    bool& have = word == "program" ? haveProgram_ : haveStarted_;
    if (inBody_ || (word != "option" && have))
        return damage(JournalDamage::outOfPlace, "is a header line out of its place");
    if (word == "option") {
        // The first space alone splits: "option deck two packs" has the name deck and the value
        // "two packs".
        const std::size_t split = value.find(' ');
        const std::string_view name = value.substr(0, split);
        const std::string_view setting =
            split == std::string_view::npos ? std::string_view{} : value.substr(split + 1);
        if (!isName(name) || !isValue(setting))
            return damage(JournalDamage::garbage, "is not an option");
        journal_.options.emplace_back(name, setting);
        return true;
    }
    if (word == "program" ? !isValue(value) : !isTimestamp(value))
        return damage(JournalDamage::garbage, "is not a " + std::string(word) + " line");
    (word == "program" ? journal_.program : journal_.started) = value;
    have = true;
    return true;
}

bool Parser::bodyLine(std::string_view word, std::string_view value, bool& record) {
    // Options may be missing, but the program and the starting time must both be known before the
    // first record.
    if (!haveProgram_ || !haveStarted_)
        return damage(JournalDamage::outOfPlace, "comes before the header is whole");
    inBody_ = true;
    // An end line leaves record false, so it gets no offset in recordEnds, and a cut after the
    // last record takes the end line away too.
    if (word == "end") {
        if (!isWord(value)) return damage(JournalDamage::garbage, "is not an end line");
        journal_.ended = std::string(value);
        return true;
    }
    const bool isSeed = word == "seed";
    std::uint32_t number = 0;
    // A seed may use all 32 bits, a key goes up to kHighestJournalKey.
    switch (readNumber(value, isSeed ? 0xffffffffu : kHighestJournalKey, number)) {
        case Number::garbage:
            return damage(JournalDamage::garbage, "is not a " + std::string(word) + " line");
        case Number::outOfRange:
            return damage(JournalDamage::outOfRange,
                          "holds a " + std::string(word) + " out of range");
        case Number::ok:
            break;
    }
    journal_.records.push_back(
        {isSeed ? JournalRecord::Kind::seed : JournalRecord::Kind::key, number});
    record = true;
    return true;
}

bool Parser::line(std::string_view whole, bool& record) {
    const std::size_t space = whole.find(' ');
    const std::string_view word = whole.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view{} : whole.substr(space + 1);
    // The version is settled before any other word is judged, as another version may have other
    // records.
    if (line_ == 1) return firstLine(word, value);
    if (journal_.ended) return damage(JournalDamage::outOfPlace, "comes after the end line");
    if (word == "program" || word == "started" || word == "option") return headerLine(word, value);
    if (word == "seed" || word == "key" || word == "end") return bodyLine(word, value, record);
    // "foo 1" is well formed but unknown; "Foo 1" or "foo" alone is garbage.
    if (isWord(word) && !value.empty())
        return damage(JournalDamage::unknownRecord,
                      "is an unknown record, \"" + std::string(word) + "\"");
    return damage(JournalDamage::garbage, "is not a journal record");
}

Parsed Parser::run(std::string_view text) {
    JournalReading& r = parsed_.reading;
    // The loop below would not run for an empty text and would leave it without a fault.
    if (text.empty()) {
        line_ = 1;
        r.damage = JournalDamage::notAJournal;
        r.damageLine = 1;
        r.description = "the file is empty";
        return parsed_;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++line_;
        const std::size_t nl = text.find('\n', pos);
        // A line without its line feed is not believed even when it looks whole: "key 5" may be
        // the start of "key 57".
        if (nl == std::string_view::npos) {
            damage(line_ == 1 ? JournalDamage::notAJournal : JournalDamage::cutShort,
                   "is cut short");
            break;
        }
        bool record = false;
        if (!line(text.substr(pos, nl - pos), record)) break;
        pos = nl + 1;
        // Moved on after a good line only, so at a fault it stands at the end of the last good
        // one.
        r.cleanBytes = pos;
        // With a header of 80 bytes, "seed 7" and "key 13" take 7 bytes each with their line
        // feeds: headerEnd stays 80 and recordEnds becomes 87, 94.
        if (record) {
            parsed_.recordEnds.push_back(pos);
        } else if (!inBody_) {
            parsed_.headerEnd = pos;
        }
    }
    return parsed_;
}

Parsed parse(std::string_view text) { return Parser().run(text); }

// Renames without replacing a file that has the name already. Returns 0 or an errno (EEXIST
// when the name is taken).
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Any other error is final, EEXIST included; these two lead on to the ways without the flag.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    // These errors stand for a file system that makes no hard links, which leaves a look at the
    // name and a plain rename.
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// <name>.damaged, then <name>.2.damaged, <name>.3.damaged, ...
std::filesystem::path asideName(const std::filesystem::path& file, int n) {
    // The second name for game-x.journal is game-x.journal.2.damaged. It no longer ends in
    // kSuffix, so the searches for journals pass it by.
    std::string name = file.string();
    if (n > 1) name += "." + std::to_string(n);
    return name + ".damaged";
}

// True when the file's last line is a whole end line. Reads only the end of the file.
bool endsWithEndLine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
    char tail[128];
    // A file of 1000 bytes is read from offset 872; a file shorter than the buffer is read from 0.
    const off_t start = std::max<off_t>(0, st.st_size - static_cast<off_t>(sizeof tail));
    const ssize_t n = ::pread(fd, tail, static_cast<std::size_t>(st.st_size - start), start);
    if (n <= 0 || tail[n - 1] != '\n') return false;
    // The final line feed is left off so that rfind finds the one before the last line: "key 5",
    // "end won" gives "end won".
    const std::string_view text(tail, static_cast<std::size_t>(n) - 1);
    const std::size_t nl = text.rfind('\n');
    if (nl == std::string_view::npos && start != 0) return false;  // a longer line
    const std::string_view last = nl == std::string_view::npos ? text : text.substr(nl + 1);
    return last.size() > 4 && last.substr(0, 4) == "end " && isWord(last.substr(4));
}

// The time is taken once for each file, so the order stays consistent while sorting even if a file
// is being written.
struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type modified;
};

bool hasShape(const std::string& name, std::string_view prefix, std::string_view suffix) {
    // Strictly longer, so the prefix and the suffix cannot overlap and something stands between
    // them.
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

// The files of `folder` whose names have the given shape, latest modified first.
std::vector<Entry> list(const std::filesystem::path& folder, std::string_view prefix,
                        std::string_view suffix) {
    std::vector<Entry> entries;
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec and gives an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!hasShape(it->path().filename().string(), prefix, suffix)) continue;
        // An error of its own for each file: a file that vanishes meanwhile is skipped without
        // ending the walk.
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        const auto modified = it->last_write_time(ec2);
        if (ec2) continue;
        entries.push_back({it->path(), modified});
    }
    // Files of the same time go by name, later names first, which makes the order definite.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path > b.path;
    });
    return entries;
}

// Year first and fixed widths, as in 20261222-053804, so names sort as text in the order of time.
std::string fileStamp(std::time_t when) {
    std::tm tm{};
    gmtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

}  // namespace

// Damage further down does not count against a journal: the records before it can still be played
// back.
bool JournalReading::usable() const {
    return damage != JournalDamage::otherVersion && damage != JournalDamage::notAJournal &&
           damage != JournalDamage::unreadable;
}

JournalReading parseJournal(std::string_view text) { return parse(text).reading; }

// Takes no lock, so a game in progress can be read; a record caught half written shows as a last
// line cut short.
JournalReading readJournal(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    const int error = fd ? detail::readAll(fd.get(), text) : errno;
    if (error != 0) {
        JournalReading r;
        r.damage = JournalDamage::unreadable;
        r.description = failure("cannot read", file, error);
        return r;
    }
    return parse(text).reading;
}

JournalWriter JournalWriter::failed(std::string reason) {
    JournalWriter w;
    w.error_ = std::move(reason);
    return w;
}

// The header is written and flushed under a temporary name, and the file gets its journal name
// after that. A crash on the way leaves a temporary file for pruneJournals, not a journal with
// half a header.
JournalWriter JournalWriter::create(const std::filesystem::path& folder,
                                    const JournalHeader& header) {
    JournalWriter w;
    // The header is checked with the tests the parser uses, before any file is made, so a refusal
    // leaves nothing on the disk.
    if (!isValue(header.program)) {
        w.fail("cannot start a journal: the program version \"" + header.program +
               "\" cannot be written");
        return w;
    }
    std::string text = std::string(kFormatWord) + " " + std::to_string(kJournalVersion) + "\n";
    text += "program " + header.program + "\n";
    const std::time_t started = header.started != 0 ? header.started : std::time(nullptr);
    text += "started " + utcTimestamp(started) + "\n";
    for (const auto& [name, value] : header.options) {
        if (!isName(name) || !isValue(value)) {
            w.fail("cannot start a journal: the option \"" + name + "\" cannot be written");
            return w;
        }
        text += "option " + name + " " + value + "\n";
    }

    // Time and process number, as in 20261222-053804-4321; a second try adds "-2".
    const std::string base = fileStamp(started) + "-" + std::to_string(::getpid());
    std::filesystem::path temporary;
    Fd fd;
    for (int n = 1; !fd; ++n) {
        temporary = folder /
                    (std::string(kTemporaryPrefix) + base + (n > 1 ? "-" + std::to_string(n) : "") +
                     std::string(kSuffix) + std::string(kTemporarySuffix));
        fd =
            Fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
        // O_EXCL refuses a name that exists, which leads to the next number; any other error, or
        // the thousandth name, ends the attempt.
        if (!fd && (errno != EEXIST || n >= 1000)) {
            w.fail(failure("cannot make", temporary, errno));
            return w;
        }
    }
    detail::lockNow(fd.get());  // a file only this process knows: it cannot be held elsewhere
    int error = detail::writeAll(fd.get(), text);
    if (error == 0 && ::fdatasync(fd.get()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        w.fail(failure("cannot write", temporary, error));
        return w;
    }
    std::filesystem::path file;
    // The numbers start again, since the final name can be taken where the temporary one was free.
    for (int n = 1;; ++n) {
        file = folder / (std::string(kPrefix) + base + (n > 1 ? "-" + std::to_string(n) : "") +
                         std::string(kSuffix));
        error = renameNoReplace(temporary, file);
        if (error != EEXIST || n >= 1000) break;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        w.fail(failure("cannot name", file, error));
        return w;
    }
    error = detail::syncFolder(folder);
    // The lock belongs to the open file and not to its name, so it has lasted through the rename
    // and now goes over to the writer.
    w.fd_ = fd.release();
    w.path_ = file;
    w.appending_ = true;
    w.size_ = text.size();
    // The file is complete by now and size_ matches it, so fail cuts nothing off; it just stops
    // further writing.
    if (error != 0) w.fail(failure("cannot flush", folder, error));
    return w;
}

// Locks and reads the file but changes nothing in it: appending_ stays false until continueAfter,
// and a caller can look at the reading first.
JournalWriter JournalWriter::resume(const std::filesystem::path& file) {
    JournalWriter w;
    w.path_ = file;
    Fd fd(::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC));
    if (!fd && (errno == EROFS || errno == EACCES)) {
        // It can still be played back; continueAfter then reports why it cannot be written.
        w.cannotWrite_ = failure("cannot write", file, errno);
        fd = Fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    }
    if (!fd) {
        w.fail(failure("cannot open", file, errno));
        return w;
    }
    // Locked before it is read, so that no other crib adds a record between the reading and the
    // writing.
    if (!detail::lockNow(fd.get())) {
        w.fail(errno == EWOULDBLOCK ? file.string() + " is in use by another crib"
                                    : failure("cannot lock", file, errno));
        return w;
    }
    std::string text;
    if (const int error = detail::readAll(fd.get(), text); error != 0) {
        w.fail(failure("cannot read", file, error));
        return w;
    }
    Parsed parsed = parse(text);
    w.reading_ = std::move(parsed.reading);
    w.recordEnds_ = std::move(parsed.recordEnds);
    w.headerEnd_ = parsed.headerEnd;
    // The whole length, with any faulty lines at the end; continueAfter compares it with the part
    // it keeps.
    w.size_ = text.size();
    w.fd_ = fd.release();
    return w;
}

// Cuts the journal back to its first records and opens it for more. Whatever may refuse comes
// first, then the copy of the old contents, then the cut, so a failure before the cut leaves the
// journal as it was.
void JournalWriter::continueAfter(std::size_t records) {
    if (!ok()) return;
    // Allowed once after resume. A second call would end in fail, which stops the writing.
    if (fd_ < 0 || appending_) {
        fail("cannot continue " + path_.string() + ": it was not taken by resume");
        return;
    }
    const Journal& j = reading_.journal;
    if (!reading_.usable() || j.program.empty() || j.started.empty()) {
        fail("cannot continue " + path_.string() + ": " +
             (reading_.description.empty() ? "its header is not whole" : reading_.description));
        return;
    }
    if (!cannotWrite_.empty()) {
        fail(cannotWrite_);
        return;
    }
    // A count past the end means all the records.
    records = std::min(records, j.records.size());
    // With a header of 80 bytes and recordEnds 87, 94, one record keeps 87 bytes and none keeps
    // 80.
    const std::size_t keep = records == 0 ? headerEnd_ : recordEnds_[records - 1];
    // True when nothing is given up but a last line cut short, which is not worth a copy. Dropped
    // records, an end line or lines after another fault are saved first.
    const bool onlyCutShort =
        records == j.records.size() && !j.ended &&
        (reading_.damage == JournalDamage::none || reading_.damage == JournalDamage::cutShort);
    if (!onlyCutShort && size_ > keep) {
        std::string text;
        if (const int error = detail::readAll(fd_, text); error != 0) {
            fail(failure("cannot read", path_, error));
            return;
        }
        Fd copy;
        std::filesystem::path aside;
        for (int n = 1; !copy; ++n) {
            aside = asideName(path_, n);
            copy = Fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!copy && (errno != EEXIST || n >= 1000)) {
                fail(failure("cannot make", aside, errno));
                return;
            }
        }
        // The copy and its name are flushed before the journal is cut, so a power cut between the
        // two steps cannot lose the old contents.
        int error = detail::writeAll(copy.get(), text);
        if (error == 0 && ::fsync(copy.get()) != 0) error = errno;
        if (error == 0) error = detail::syncFolder(path_.parent_path());
        if (error != 0) {
            ::unlink(aside.c_str());
            fail(failure("cannot write", aside, error));
            return;
        }
    }
    if (size_ != keep) {
        if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0 || ::fdatasync(fd_) != 0) {
            fail(failure("cannot cut", path_, errno));
            return;
        }
    }
    // Set before appending_, because from then on fail cuts the file back to size_.
    size_ = keep;
    appending_ = true;
}

void JournalWriter::seed(std::uint32_t value) { append("seed " + std::to_string(value) + "\n"); }

void JournalWriter::key(int value) {
    // A key the parser would refuse must not reach the file. fail also stops the journal here, so
    // later records are not added after a gap.
    if (value < 0 || value > kHighestJournalKey) {
        fail("cannot write key " + std::to_string(value) + " to the journal");
        return;
    }
    append("key " + std::to_string(value) + "\n");
}

void JournalWriter::end(std::string_view word) {
    if (!isWord(word)) {
        fail("cannot end the journal with \"" + std::string(word) + "\"");
        return;
    }
    append("end " + std::string(word) + "\n");
    // Closing gives up the lock as well; a later record finds no descriptor and is dropped without
    // an error.
    close();
}

void JournalWriter::append(const std::string& line) {
    // After a failure further records are ignored, so a game can go on without its journal; the
    // first error stays to be asked for.
    if (!ok() || fd_ < 0) return;
    if (!appending_) {
        fail("cannot write to " + path_.string() + " before it is continued");
        return;
    }
    if (const int error = detail::writeAll(fd_, line); error != 0) {
        fail(failure("cannot write", path_, error));
        return;
    }
    // Each record is on the disk before the call returns, so a crash costs at most the one being
    // written.
    if (::fdatasync(fd_) != 0) {
        fail(failure("cannot flush", path_, errno));
        return;
    }
    // Counted after the flush: a record that fails to be written or flushed lies past size_, where
    // fail cuts it off.
    size_ += line.size();
}

void JournalWriter::fail(std::string reason) {
    // The first reason is kept, as later failures tend to follow from it.
    if (!error_.empty()) return;
    error_ = std::move(reason);
    if (fd_ >= 0 && appending_) {
        // Take back a record written in part, so the file ends with a whole line; the lock is
        // kept until the writer goes, so no other process takes up the game meanwhile.
        struct stat st {};
        // If size_ is 94 and three bytes of a record got through, the file has 97 and goes back to
        // 94.
        if (::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > size_) {
            if (::ftruncate(fd_, static_cast<off_t>(size_)) == 0) ::fdatasync(fd_);
        }
    }
    // Cleared after the cut, which depends on it.
    appending_ = false;
}

void JournalWriter::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    appending_ = false;
}

// The other writer is left with -1, so its destructor closes nothing and the lock stays with the
// new owner.
JournalWriter::JournalWriter(JournalWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      appending_(std::exchange(other.appending_, false)),
      size_(other.size_),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      reading_(std::move(other.reading_)),
      recordEnds_(std::move(other.recordEnds_)),
      headerEnd_(other.headerEnd_),
      cannotWrite_(std::move(other.cannotWrite_)) {}

JournalWriter& JournalWriter::operator=(JournalWriter&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, which also gives up its lock.
        close();
        fd_ = std::exchange(other.fd_, -1);
        appending_ = std::exchange(other.appending_, false);
        size_ = other.size_;
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
        reading_ = std::move(other.reading_);
        recordEnds_ = std::move(other.recordEnds_);
        headerEnd_ = other.headerEnd_;
        cannotWrite_ = std::move(other.cannotWrite_);
    }
    return *this;
}

JournalWriter::~JournalWriter() { close(); }

std::optional<std::filesystem::path> findUnfinished(const std::filesystem::path& folder) {
    for (const Entry& entry : list(folder, kPrefix, kSuffix)) {
        Fd fd(::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC));
        // The lock is a probe for a game being played elsewhere. It goes when fd closes at the end
        // of this turn, and resume must take it again.
        if (!fd || endsWithEndLine(fd.get()) || !detail::lockNow(fd.get())) continue;
        return entry.path;
    }
    return std::nullopt;
}

// Finished or not, and without regard to locks.
std::optional<std::filesystem::path> findLatest(const std::filesystem::path& folder) {
    const auto entries = list(folder, kPrefix, kSuffix);
    if (entries.empty()) return std::nullopt;
    return entries.front().path;
}

// An empty string means success, also for a game that had its end line already.
std::string markAbandoned(const std::filesystem::path& file) {
    JournalWriter w = JournalWriter::resume(file);
    if (!w.ok()) return w.error();
    if (!w.reading().usable()) {
        return "cannot mark " + file.string() + " abandoned: " + w.reading().description;
    }
    if (w.reading().journal.ended) return {};
    // All the records are kept; faulty lines after them are cut off so that the end line follows a
    // good one. If this fails, end writes nothing and the first error is returned.
    w.continueAfter(w.reading().journal.records.size());
    w.end("abandoned");
    return w.error();
}

Renamed renameDamaged(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return {{}, failure("cannot open", file, errno)};
    // A game being played holds the lock, so its file is not renamed under it.
    if (!detail::lockNow(fd.get())) {
        if (errno == EWOULDBLOCK) return {{}, file.string() + " is in use by another crib"};
        return {{}, failure("cannot lock", file, errno)};
    }
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside = asideName(file, n);
        const int error = renameNoReplace(file, aside);
        if (error == EEXIST) continue;
        if (error != 0) return {{}, failure("cannot rename", file, error)};
        detail::syncFolder(file.parent_path());
        return {aside, {}};
    }
    return {{}, "cannot rename " + file.string() + ": every damaged name is taken"};
}

std::size_t pruneJournals(const std::filesystem::path& folder, std::size_t keepFinished) {
    std::size_t removed = 0;
    std::size_t finished = 0;
    // The latest come first, so the first keepFinished finished games stay: with 2 to keep out of
    // five, the three oldest may go.
    for (const Entry& entry : list(folder, kPrefix, kSuffix)) {
        Fd fd(::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd || !endsWithEndLine(fd.get())) continue;
        // Counted before the lock is tried, so a finished journal in use still takes one of the
        // places kept.
        if (++finished <= keepFinished || !detail::lockNow(fd.get())) continue;
        std::string text;
        if (detail::readAll(fd.get(), text) != 0) continue;
        // The end line alone is not enough to remove a file: the whole text must parse without a
        // fault, and a damaged journal stays.
        const JournalReading r = parseJournal(text);
        if (r.damage != JournalDamage::none || !r.journal.ended) continue;
        if (::unlink(entry.path.c_str()) == 0) ++removed;
    }
    // A creation cut off between making the temporary file and naming it leaves the file
    // behind; one that is a minute old and unlocked is no longer being made.
    const auto aMinuteAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const Entry& entry : list(folder, kTemporaryPrefix, kTemporarySuffix)) {
        // A file this young may be at the point in create between being made and being locked,
        // where the lock test below would not yet protect it.
        if (entry.modified > aMinuteAgo) continue;
        Fd fd(::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd && detail::lockNow(fd.get()) && ::unlink(entry.path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace crib::store
