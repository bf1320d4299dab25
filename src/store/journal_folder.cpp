/*
 * Finds journals by the shape of their file names, then decides from their contents which are
 * finished, held or old enough to remove. The list helper yields regular files, newest first, and
 * most callers open each one to test its last line, its lock or the full parse. Where a file is
 * opened before it is renamed or deleted, its lock is taken first and lasts as long as the
 * descriptor, so that object has to outlive the change. Giving up a game goes through
 * JournalWriter, which does the writing.
 */
#include "store/journal_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "store/file_util.hpp"
#include "store/journal_writer.hpp"

namespace crib::store {
namespace {

using detail::failure;
using detail::Fd;

constexpr std::string_view kSuffix = ".journal";
constexpr std::string_view kPrefix = "game-";
constexpr std::string_view kTemporaryPrefix = ".game-";
constexpr std::string_view kTemporarySuffix = ".new";

std::string fileStamp(std::time_t when) { return utcText(when, "%Y%m%d-%H%M%S"); }

// Journal and temporary names share this core. With STAMP for the time and process 412, n = 1
// gives STAMP-412 and n = 2 gives STAMP-412-2.
std::string baseName(std::time_t started, int pid, int n) {
    std::string name = fileStamp(started);
    name += '-';
    name += std::to_string(pid);
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    return name;
}

// True when the file's last line is a whole end line. Reads only the end of the file.
bool endsWithEndLine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
    char tail[128];
    // A file shorter than the buffer is read from its start; one of 1000 bytes is read from offset
    // 872.
    const off_t start = std::max<off_t>(0, st.st_size - static_cast<off_t>(sizeof tail));
    const ssize_t n = ::pread(fd, tail, static_cast<std::size_t>(st.st_size - start), start);
    if (n <= 0 || tail[n - 1] != '\n') return false;
    const std::string_view text(tail, static_cast<std::size_t>(n) - 1);
    const std::size_t nl = text.rfind('\n');
    // With no line feed in the window, the text is a whole line only if the window begins at
    // offset 0. Otherwise an "end " at its front could be the middle of another line.
    if (nl == std::string_view::npos && start != 0) return false;  // a longer line
    const std::string_view last = nl == std::string_view::npos ? text : text.substr(nl + 1);
    return last.size() > 4 && last.substr(0, 4) == "end " && isJournalWord(last.substr(4));
}

struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type modified;
};

// The strict comparison asks for at least one character between prefix and suffix: "game-.journal"
// has 13 characters, exactly 5 + 8, and is refused.
bool hasShape(const std::string& name, std::string_view prefix, std::string_view suffix) {
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

// The regular files of `folder` whose names have the given shape, latest modified first; a
// symbolic link or anything else of the name is passed over, and named in `passedOver`.
std::vector<Entry> list(const std::filesystem::path& folder, std::string_view prefix,
                        std::string_view suffix, std::vector<std::string>* passedOver = nullptr) {
    std::vector<Entry> entries;
    std::error_code ec;
    // An error in opening or stepping through the folder ends the loop without a report. A missing
    // folder gives an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!hasShape(it->path().filename().string(), prefix, suffix)) continue;
        std::error_code ec2;
        // symlink_status looks at the link itself, where status would follow it to its target.
        const auto status = it->symlink_status(ec2);
        if (ec2) continue;
        if (status.type() != std::filesystem::file_type::regular) {
            if (passedOver != nullptr) {
                passedOver->push_back(shownName(it->path()) + " is " +
                                      (status.type() == std::filesystem::file_type::symlink
                                           ? "a symbolic link"
                                           : "not a regular file") +
                                      "; it was left alone");
            }
            continue;
        }
        const auto modified = it->last_write_time(ec2);
        if (ec2) continue;
        entries.push_back({it->path(), modified});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Equal times fall back to the greater path first, so the order does not depend on how the
        // folder is read.
        return a.modified != b.modified ? a.modified > b.modified : a.path > b.path;
    });
    return entries;
}

}  // namespace

namespace detail {

std::string journalName(std::time_t started, int pid, int n) {
    return std::string(kPrefix) + baseName(started, pid, n) + std::string(kSuffix);
}

std::string temporaryName(std::time_t started, int pid, int n) {
    return std::string(kTemporaryPrefix) + baseName(started, pid, n) + std::string(kSuffix) +
           std::string(kTemporarySuffix);
}

// For x.journal the names are x.journal.damaged, then x.journal.2.damaged. Both end in ".damaged",
// so list no longer takes the file for a journal.
std::filesystem::path damagedName(const std::filesystem::path& file, int n) {
    std::string name = file.string();
    if (n > 1) {
        name += '.';
        name += std::to_string(n);
    }
    name += ".damaged";
    return name;
}

}  // namespace detail

std::vector<UnfinishedJournal> listUnfinished(const std::filesystem::path& folder,
                                              std::vector<std::string>* passedOver) {
    std::vector<UnfinishedJournal> unfinished;
    for (const Entry& entry : list(folder, kPrefix, kSuffix, passedOver)) {
        detail::Opened opened = detail::openRegular(entry.path, O_RDONLY);
        if (!opened) {
            // ENOENT means the file went away after it was listed, so there is nothing left to
            // tell of.
            if (passedOver != nullptr && opened.error != ENOENT)
                passedOver->push_back(opened.outcome.reason() + "; it was left alone");
            continue;
        }
        if (endsWithEndLine(opened.fd.get())) continue;
        // errno is read straight after the failed call. A failure other than EWOULDBLOCK leaves
        // `held` false.
        const bool held = !detail::lockNow(opened.fd.get()) && errno == EWOULDBLOCK;
        unfinished.push_back({entry.path, held});
    }
    return unfinished;
}

std::optional<std::filesystem::path> findUnfinished(const std::filesystem::path& folder,
                                                    std::vector<std::string>* passedOver) {
    for (const UnfinishedJournal& j : listUnfinished(folder, passedOver))
        if (!j.held) return j.path;
    return std::nullopt;
}

std::optional<std::filesystem::path> findLatest(const std::filesystem::path& folder) {
    const auto entries = list(folder, kPrefix, kSuffix);
    if (entries.empty()) return std::nullopt;
    return entries.front().path;
}

Outcome markAbandoned(const std::filesystem::path& file) {
    JournalWriter w = JournalWriter::resume(file);
    // A file that was read but has an unusable header or version shows up in reading() and not in
    // the writer's own outcome, so both are asked.
    if (const Outcome readable = w.reading().outcome(); w.outcome().ok() && !readable.ok())
        return Outcome::failed("cannot mark " + shownName(file) +
                               " abandoned: " + readable.reason());
    if (!w.outcome().ok()) return w.outcome();
    if (w.reading().journal.ended) return {};
    // The writer refuses lines until continueAfter has run. Passing the full count keeps every
    // record that was read; what follows them is cut off.
    w.continueAfter(w.reading().journal.records.size());
    w.end("abandoned");
    return w.outcome();
}

Result<std::filesystem::path> renameDamaged(const std::filesystem::path& file) {
    // A file that cannot be opened (its mode forbids reading) cannot be written by a crib
    // either: it is renamed without the lock.
    detail::Opened opened = detail::openRegular(file, O_RDONLY);
    if (!opened && opened.error != EACCES) return opened.outcome;
    // `opened` stays in scope to the end of the function, so the lock spans the rename.
    if (opened && !detail::lockNow(opened.fd.get())) {
        if (errno == EWOULDBLOCK)
            return Outcome::failed(shownName(file) + " is in use by another crib");
        return failure("cannot lock", file, errno);
    }
    std::filesystem::path aside;
    // The rename fails when the name is taken, so an earlier damaged file keeps its contents and
    // the next n is tried.
    const int error = detail::firstFreeName([&](int n) {
        aside = detail::damagedName(file, n);
        return detail::renameNoReplace(file, aside);
    });
    if (error == EEXIST)
        return Outcome::failed("cannot rename " + shownName(file) +
                               ": every damaged name is taken");
    if (error != 0) return failure("cannot rename", file, error);
    detail::syncFolder(file.parent_path());
    return aside;
}

std::size_t pruneJournals(const std::filesystem::path& folder, std::size_t keepFinished) {
    std::size_t removed = 0;
    std::size_t finished = 0;
    for (const Entry& entry : list(folder, kPrefix, kSuffix)) {
        detail::Opened opened = detail::openRegular(entry.path, O_RDONLY);
        const Fd& fd = opened.fd;
        if (!fd || !endsWithEndLine(fd.get())) continue;
        // With keepFinished = 2 and finished journals A, B, C from newest to oldest, A and B count
        // as 1 and 2 and are passed over without a lock; C counts as 3 and goes on to the checks
        // below.
        if (++finished <= keepFinished || !detail::lockNow(fd.get())) continue;
        std::string text;
        if (detail::readAll(fd.get(), text, kLargestJournal) != 0) continue;
        // The last line can be a good end line while an earlier one is damaged, so the whole text
        // has to parse before the file is deleted.
        const JournalReading r = parseJournal(text);
        if (r.damage != JournalDamage::none || !r.journal.ended) continue;
        if (::unlink(entry.path.c_str()) == 0) ++removed;
    }
    // A creation cut off between making the temporary file and naming it leaves the file
    // behind; one that is a minute old and unlocked is no longer being made.
    const auto aMinuteAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const Entry& entry : list(folder, kTemporaryPrefix, kTemporarySuffix)) {
        // JournalWriter::make creates the file first and locks it afterwards. The minute covers
        // that gap, in which the file exists without a lock.
        if (entry.modified > aMinuteAgo) continue;
        const detail::Opened opened = detail::openRegular(entry.path, O_RDONLY);
        if (opened && detail::lockNow(opened.fd.get()) && ::unlink(entry.path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace crib::store
