/*
 * Creates a journal or takes up an existing one, then appends one line per call and flushes it to
 * disk before returning. A writer from create can append at once; one from resume has to pass
 * through continueAfter, which cuts the file to the records being kept. The descriptor carries the
 * lock, and size_ marks the last length known to be good, to which a failed append is cut back.
 * The first error is kept and turns later appends into no-ops, so callers may go on and ask ok()
 * when it suits them.
 */
#include "store/journal_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/journal_folder.hpp"

namespace crib::store {
namespace {

using detail::failure;
using detail::Fd;

}  // namespace

JournalWriter JournalWriter::failed(std::string reason) {
    JournalWriter w;
    w.error_ = std::move(reason);
    return w;
}

JournalWriter JournalWriter::create(const std::filesystem::path& folder,
                                    const JournalHeader& header) {
    JournalWriter w;
    // The header is checked and built in memory before anything is made on disk, so a bad value
    // leaves no file behind.
    if (!isJournalValue(header.program)) {
        w.fail("cannot start a journal: the program version \"" + header.program +
               "\" cannot be written");
        return w;
    }
    std::string text =
        std::string(kJournalFormatWord) + " " + std::to_string(kJournalVersion) + "\n";
    text += "program " + header.program + "\n";
    // Settled once, so the started line and both file names carry the same time.
    const std::time_t started = header.started != 0 ? header.started : std::time(nullptr);
    text += "started " + utcTimestamp(started) + "\n";
    for (const auto& [name, value] : header.options) {
        if (!isJournalName(name) || !isJournalValue(value)) {
            w.fail("cannot start a journal: the option \"" + name + "\" cannot be written");
            return w;
        }
        text += "option " + name + " " + value + "\n";
    }

    const int pid = static_cast<int>(::getpid());
    std::filesystem::path temporary;
    Fd fd;
    int error = detail::firstFreeName([&](int n) {
        temporary = folder / detail::temporaryName(started, pid, n);
        // O_EXCL makes a taken name an error instead of opening someone's file, and the next
        // number can be tried. O_APPEND keeps writes at the end of the file after it has been cut,
        // and 0600 leaves it to its owner.
        fd =
            Fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
        return fd ? 0 : errno;
    });
    if (error != 0) {
        w.fail(failure("cannot make", temporary, error));
        return w;
    }
    detail::lockNow(fd.get());  // a file only this process knows: it cannot be held elsewhere
    // Flushed before the rename: otherwise a crash could leave a proper journal name on a file
    // with half a header.
    error = detail::writeAll(fd.get(), text);
    if (error == 0 && ::fdatasync(fd.get()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        w.fail(failure("cannot write", temporary, error));
        return w;
    }
    std::filesystem::path file;
    // Numbers are tried afresh here, so the final name may have another one than the temporary
    // name. The open descriptor and its lock stay with the file through the rename.
    error = detail::firstFreeName([&](int n) {
        file = folder / detail::journalName(started, pid, n);
        return detail::renameNoReplace(temporary, file);
    });
    if (error != 0) {
        ::unlink(temporary.c_str());
        w.fail(failure("cannot name", file, error));
        return w;
    }
    // Makes the new name itself last through a crash. The writer is filled in before this error is
    // reported, so path() names the journal, which stays in the folder though nothing more is
    // appended.
    error = detail::syncFolder(folder);
    w.fd_ = std::move(fd);
    w.path_ = file;
    w.appending_ = true;
    w.size_ = text.size();
    if (error != 0) w.fail(failure("cannot flush", folder, error));
    return w;
}

JournalWriter JournalWriter::resume(const std::filesystem::path& file) {
    JournalWriter w;
    w.path_ = file;
    detail::Opened opened = detail::openRegular(file, O_RDWR | O_APPEND);
    if (!opened && (opened.error == EROFS || opened.error == EACCES)) {
        // It can still be played back; continueAfter then reports why it cannot be written.
        w.cannotWrite_ = failure("cannot write", file, opened.error);
        opened = detail::openRegular(file, O_RDONLY);
    }
    if (!opened) {
        w.reading_ = unreadableJournal(file, opened.error, opened.reason);
        w.fail(w.reading_.description);
        return w;
    }
    Fd fd = std::move(opened.fd);
    // Locked before it is read: otherwise another process could append between the two, and the
    // offsets would no longer match the file.
    if (!detail::lockNow(fd.get())) {
        w.fail(errno == EWOULDBLOCK ? file.string() + " is in use by another crib"
                                    : failure("cannot lock", file, errno));
        return w;
    }
    std::string text;
    if (const int error = detail::readAll(fd.get(), text, kLargestJournal); error != 0) {
        w.reading_ = unreadableJournal(file, error, "");
        w.fail(w.reading_.description);
        w.fd_ = std::move(fd);  // the lock is kept while the file is put aside
        return w;
    }
    detail::ParsedJournal parsed = detail::parseJournalLines(text);
    w.reading_ = std::move(parsed.reading);
    w.recordEnds_ = std::move(parsed.recordEnds);
    w.headerEnd_ = parsed.headerEnd;
    // Here still the length of the whole file, damage included; continueAfter compares it with
    // what is to be kept.
    w.size_ = text.size();
    w.fd_ = std::move(fd);
    return w;
}

void JournalWriter::continueAfter(std::size_t records) {
    if (!ok()) return;
    // Turns away a writer without a file or one closed by end, as well as one from create or
    // already continued, which is appending.
    if (!fd_ || appending_) {
        fail("cannot continue " + path_.string() + ": it was not taken by resume");
        return;
    }
    const Journal& j = reading_.journal;
    if (!reading_.usable()) {
        fail("cannot continue " + path_.string() + ": " + reading_.description);
        return;
    }
    if (!cannotWrite_.empty()) {
        fail(cannotWrite_);
        return;
    }
    records = std::min(records, j.records.size());
    // There is one offset per record, so the last one kept is at records - 1. With none kept, the
    // header and the settings before the first record remain.
    const std::size_t keep = records == 0 ? headerEnd_ : recordEnds_[records - 1];
    // True when all that goes is an unfinished last line, which is no whole record and needs no
    // copy. Dropping a record, an end line or other damage makes it false.
    const bool onlyCutShort =
        records == j.records.size() && !j.ended &&
        (reading_.damage == JournalDamage::none || reading_.damage == JournalDamage::cutShort);
    if (!onlyCutShort && size_ > keep) {
        std::string text;
        // Read again because resume did not keep the text; the lock has been held since then.
        if (const int error = detail::readAll(fd_.get(), text, kLargestJournal); error != 0) {
            fail(failure("cannot read", path_, error));
            return;
        }
        Fd copy;
        std::filesystem::path aside;
        int error = detail::firstFreeName([&](int n) {
            aside = detail::damagedName(path_, n);
            copy = Fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            return copy ? 0 : errno;
        });
        if (error != 0) {
            fail(failure("cannot make", aside, error));
            return;
        }
        // The copy and its name must both be on disk before the original is cut, or a crash could
        // lose the removed part from both.
        error = detail::writeAll(copy.get(), text);
        if (error == 0 && ::fsync(copy.get()) != 0) error = errno;
        if (error == 0) error = detail::syncFolder(path_.parent_path());
        if (error != 0) {
            ::unlink(aside.c_str());
            fail(failure("cannot write", aside, error));
            return;
        }
        aside_ = aside;
    }
    if (size_ != keep) {
        if (::ftruncate(fd_.get(), static_cast<off_t>(keep)) != 0 || ::fdatasync(fd_.get()) != 0) {
            fail(failure("cannot cut", path_, errno));
            return;
        }
    }
    // From here size_ is the point a failed append goes back to, so it is set after the cut has
    // succeeded and before appending begins.
    size_ = keep;
    appending_ = true;
}

void JournalWriter::set(std::string_view name, std::string_view value) {
    // A line feed in the value would split the record in two and damage the journal. Refusing it
    // is a failure like any other: the writer stops.
    if (!isJournalName(name) || !isJournalValue(value)) {
        fail("cannot write the setting \"" + std::string(name) + "\" to the journal");
        return;
    }
    append("set " + std::string(name) + " " + std::string(value) + "\n");
}

void JournalWriter::seed(std::uint32_t value) { append("seed " + std::to_string(value) + "\n"); }

void JournalWriter::key(int value) {
    if (value < 0 || value > kHighestJournalKey) {
        fail("cannot write key " + std::to_string(value) + " to the journal");
        return;
    }
    append("key " + std::to_string(value) + "\n");
}

// Closes the file whether or not the line could be written, which also lets go of the lock; a
// failed append has cut its part back by then. A word that is refused leaves the file open and
// locked.
void JournalWriter::end(std::string_view word) {
    if (!isJournalWord(word)) {
        fail("cannot end the journal with \"" + std::string(word) + "\"");
        return;
    }
    append("end " + std::string(word) + "\n");
    close();
}

void JournalWriter::append(const std::string& line) {
    // Silent on purpose for a writer that has failed, was closed or had no file from the start.
    if (!ok() || !fd_) return;
    if (!appending_) {
        fail("cannot write to " + path_.string() + " before it is continued");
        return;
    }
    if (const int error = detail::writeAll(fd_.get(), line); error != 0) {
        fail(failure("cannot write", path_, error));
        return;
    }
    if (::fdatasync(fd_.get()) != 0) {
        fail(failure("cannot flush", path_, errno));
        return;
    }
    // Raised after both the write and the flush, so if the flush fails even a line written whole
    // is taken back.
    size_ += line.size();
}

void JournalWriter::fail(std::string reason) {
    // Later failures are mostly results of the first, so its reason stays and the file is not cut
    // again.
    if (!error_.empty()) return;
    error_ = std::move(reason);
    if (fd_ && appending_) {
        // Take back a record written in part, so the file ends with a whole line; the lock is
        // kept until the writer goes, so no other process takes up the game meanwhile.
        struct stat st {};
        // With size_ at 120 and 3 bytes of "key 12\n" written, the file is 123 long and goes back
        // to 120. A resumed journal not yet continued does not get here, so its contents stay as
        // they were found.
        if (::fstat(fd_.get(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > size_) {
            if (::ftruncate(fd_.get(), static_cast<off_t>(size_)) == 0) ::fdatasync(fd_.get());
        }
    }
    appending_ = false;
}

void JournalWriter::close() {
    fd_.reset();
    appending_ = false;
}

}  // namespace crib::store
