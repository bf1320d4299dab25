/*
 * Writes a journal line by line and lets the game go on while the file cannot be written. Lines
 * gather in held_, and flush carries them out: in the waiting stage it first makes the new file or
 * cuts the resumed one, then it appends and syncs. A failure noted by failFor leaves the lines
 * held for the next append to retry, while giveUp ends the writer for good. A resumed journal is
 * in the taken stage until continueAfter, and lines are refused before that. size_ is the length a
 * failed write is cut back to.
 */
#include "store/journal_writer.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/journal_folder.hpp"

namespace crib::store {
namespace {

using detail::failure;
using detail::Fd;

JournalWriter::Trouble troubleOf(int error) {
    using Trouble = JournalWriter::Trouble;
    // A used-up quota counts as a full disk. EWOULDBLOCK, from a lock held elsewhere, has no case
    // of its own and becomes `other`.
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return Trouble::diskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return Trouble::notWritable;
        case EIO:
            return Trouble::deviceError;
        case EFBIG:
            return Trouble::tooLarge;
        default:
            return Trouble::other;
    }
}

// A line of the journal: what the reader takes, its line feed left out.
bool fitsALine(std::string_view line) { return line.size() <= kLongestJournalLine + 1; }

}  // namespace

JournalWriter JournalWriter::failed(Outcome why) {
    JournalWriter w;
    w.giveUp(std::move(why));
    return w;
}

JournalWriter JournalWriter::create(const std::filesystem::path& folder,
                                    const JournalHeader& header) {
    JournalWriter w;
    if (!isJournalValue(header.program) || !fitsALine("program " + header.program + "\n")) {
        w.giveUp(Outcome::failed("cannot start a journal: the program version \"" + header.program +
                                 "\" cannot be written"));
        return w;
    }
    std::string text =
        std::string(kJournalFormatWord) + " " + std::to_string(kJournalVersion) + "\n";
    text += "program " + header.program + "\n";
    // A start of 0 stands for now. The time is kept in started_ because make builds the file names
    // from it.
    w.started_ = header.started != 0 ? header.started : std::time(nullptr);
    text += "started " + utcTimestamp(w.started_) + "\n";
    for (const auto& [name, value] : header.options) {
        const std::string line = "option " + name + " " + value + "\n";
        // The same checks the parser makes: an option line it refuses would leave a journal whose
        // header cannot be used.
        if (!isJournalName(name) || !isJournalValue(value) || !fitsALine(line)) {
            w.giveUp(Outcome::failed("cannot start a journal: the option \"" + name +
                                     "\" cannot be written"));
            return w;
        }
        text += line;
    }
    // The header has to leave the end line its room too, by the same limit that append keeps.
    if (text.size() > kLargestJournal - kJournalEndRoom) {
        w.giveUp(Outcome::failed("cannot start a journal: its header is larger than a journal"),
                 Trouble::tooLarge);
        return w;
    }
    // A folder_ that is not empty tells flush to make a new file instead of cutting an existing
    // one.
    w.folder_ = folder;
    w.held_ = std::move(text);
    w.stage_ = Stage::waiting;
    // A failure to make the file here is not final: the header stays held, and the next append
    // goes through make again.
    w.flush();
    return w;
}

// Writes the header under a hidden name, syncs it and then renames it, so a journal does not
// appear in the folder with half a header. When a step up to the rename fails, held_ and stage_
// are unchanged, so a later flush can start over.
bool JournalWriter::make() {
    const int pid = static_cast<int>(::getpid());
    std::filesystem::path temporary;
    Fd fd;
    int error = detail::firstFreeName([&](int n) {
        temporary = folder_ / detail::temporaryName(started_, pid, n);
        // O_EXCL makes the open fail on a name that is taken, and the next n is tried.
        fd =
            Fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
        return fd ? 0 : errno;
    });
    if (error != 0) {
        failFor(failure("cannot make", temporary, error), error);
        return false;
    }
    // The lock belongs to the open file and not to its name, so it survives the rename and the
    // journal is locked from the moment it appears.
    detail::lockNow(fd.get());  // a file only this process knows: it cannot be held elsewhere
    error = detail::writeAll(fd.get(), held_);
    if (error == 0 && ::fdatasync(fd.get()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        failFor(failure("cannot write", temporary, error), error);
        return false;
    }
    std::filesystem::path file;
    error = detail::firstFreeName([&](int n) {
        file = folder_ / detail::journalName(started_, pid, n);
        return detail::renameNoReplace(temporary, file);
    });
    if (error != 0) {
        ::unlink(temporary.c_str());
        failFor(failure("cannot name", file, error), error);
        return false;
    }
    fd_ = std::move(fd);
    path_ = file;
    // Has to come before held_ is cleared: the held text is exactly what the new file contains.
    size_ = held_.size();
    held_.clear();
    stage_ = Stage::appending;
    outcome_ = Outcome();
    trouble_ = Trouble::none;
    if (const int synced = detail::syncFolder(folder_); synced != 0)
        failFor(failure("cannot flush", folder_, synced), synced);
    folder_.clear();
    return true;
}

// Opens, locks and parses in that order and changes nothing in the file. With the lock taken
// before the read, another crib cannot add lines that the offsets do not cover.
JournalWriter JournalWriter::resume(const std::filesystem::path& file) {
    JournalWriter w;
    w.path_ = file;
    detail::Opened opened = detail::openRegular(file, O_RDWR | O_APPEND);
    if (!opened && (opened.error == EROFS || opened.error == EACCES)) {
        // It can still be played back; the records wait until it can be written.
        w.readOnly_ = true;
        opened = detail::openRegular(file, O_RDONLY);
    }
    if (!opened) {
        w.reading_ = unreadableJournal(file, opened.error, opened.outcome);
        w.giveUp(Outcome::failed(w.reading_.description));
        return w;
    }
    Fd fd = std::move(opened.fd);
    if (!detail::lockNow(fd.get())) {
        w.giveUp(errno == EWOULDBLOCK
                     ? Outcome::failed(shownName(file) + " is in use by another crib")
                     : failure("cannot lock", file, errno));
        return w;
    }
    std::string text;
    if (const int error = detail::readAll(fd.get(), text, kLargestJournal); error != 0) {
        w.reading_ = unreadableJournal(file, error);
        w.giveUp(Outcome::failed(w.reading_.description));
        w.fd_ = std::move(fd);  // the lock is kept while the file is put aside
        return w;
    }
    detail::ParsedJournal parsed = detail::parseJournalLines(text);
    w.reading_ = std::move(parsed.reading);
    w.recordEnds_ = std::move(parsed.recordEnds);
    w.headerEnd_ = parsed.headerEnd;
    // The full length, with any damaged tail; continueAfter compares it with the bytes to keep.
    w.size_ = text.size();
    w.fd_ = std::move(fd);
    w.stage_ = Stage::taken;
    return w;
}

void JournalWriter::continueAfter(std::size_t records) {
    if (gaveUp_) return;
    if (stage_ != Stage::taken) {
        giveUp(Outcome::failed("cannot continue " + shownName(path_) +
                               ": it was not taken by resume"));
        return;
    }
    if (const Outcome readable = reading_.outcome(); !readable.ok()) {
        giveUp(Outcome::failed("cannot continue " + shownName(path_) + ": " + readable.reason()));
        return;
    }
    const Journal& j = reading_.journal;
    records = std::min(records, j.records.size());
    // With headerEnd_ 91 and recordEnds_ {108, 114}, 0 records keep 91 bytes and 1 keeps 108; a
    // request for 5 was lowered to 2 and keeps 114.
    keepBytes_ = records == 0 ? headerEnd_ : recordEnds_[records - 1];
    // True when every record is kept and at most a line cut short is dropped, which needs no copy.
    // Taking back records, removing an end line or dropping other damage puts a copy aside first.
    const bool onlyCutShort =
        records == j.records.size() && !j.ended &&
        (reading_.damage == JournalDamage::none || reading_.damage == JournalDamage::cutShort);
    keepAside_ = !onlyCutShort && size_ > keepBytes_;
    stage_ = Stage::waiting;
    flush();
}

bool JournalWriter::reopen() {
    detail::Opened opened = detail::openRegular(path_, O_RDWR | O_APPEND);
    if (!opened) {
        const bool mode = opened.error == EROFS || opened.error == EACCES;
        failFor(mode ? failure("cannot write", path_, opened.error) : opened.outcome, opened.error);
        return false;
    }
    struct stat was {
    }, is{};
    // The name may belong to another file by now. Device and inode have to match the file that was
    // parsed, or the offsets would be applied to the wrong one.
    if (::fstat(fd_.get(), &was) != 0 || ::fstat(opened.fd.get(), &is) != 0 ||
        was.st_dev != is.st_dev || was.st_ino != is.st_ino) {
        giveUp(Outcome::failed("cannot write " + shownName(path_) +
                               ": another file has taken its name"));
        return false;
    }
    // The lock goes over to the file opened for writing.
    ::flock(fd_.get(), LOCK_UN);
    // flock treats two separate opens of one file as rivals even within a process, so the old lock
    // had to be released before this one could be taken.
    if (!detail::lockNow(opened.fd.get())) {
        // Another crib may have got in between. If the old descriptor can be locked again, the
        // failure is passing and a later flush retries; if not, the writer gives up.
        if (!detail::lockNow(fd_.get())) {
            giveUp(Outcome::failed(shownName(path_) + " is in use by another crib"));
        } else {
            failFor(failure("cannot lock", path_, EWOULDBLOCK), EWOULDBLOCK);
        }
        return false;
    }
    fd_ = std::move(opened.fd);
    readOnly_ = false;
    return true;
}

bool JournalWriter::cut() {
    if (keepAside_) {
        std::string text;
        if (const int error = detail::readAll(fd_.get(), text, kLargestJournal); error != 0) {
            failFor(failure("cannot read", path_, error), error);
            return false;
        }
        Fd copy;
        std::filesystem::path aside;
        int error = detail::firstFreeName([&](int n) {
            aside = detail::damagedName(path_, n);
            copy = Fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            return copy ? 0 : errno;
        });
        if (error != 0) {
            failFor(failure("cannot make", aside, error), error);
            return false;
        }
        error = detail::writeAll(copy.get(), text);
        // The copy and its folder entry are synced before the journal is cut, so the bytes about
        // to be dropped are already on disk elsewhere.
        if (error == 0 && ::fsync(copy.get()) != 0) error = errno;
        if (error == 0) error = detail::syncFolder(path_.parent_path());
        if (error != 0) {
            ::unlink(aside.c_str());
            failFor(failure("cannot write", aside, error), error);
            return false;
        }
        aside_ = aside;
        // If the cut below fails, the next flush comes through here again and must not make a
        // second copy.
        keepAside_ = false;
    }
    if (size_ != keepBytes_) {
        if (::ftruncate(fd_.get(), static_cast<off_t>(keepBytes_)) != 0 ||
            ::fdatasync(fd_.get()) != 0) {
            // Saved at once, since building the message could change errno.
            const int error = errno;
            failFor(failure("cannot cut", path_, error), error);
            return false;
        }
    }
    size_ = keepBytes_;
    return true;
}

void JournalWriter::set(std::string_view name, std::string_view value) {
    const std::string line = "set " + std::string(name) + " " + std::string(value) + "\n";
    // A setting that cannot be written ends the writer instead of being skipped, so the journal
    // does not go on with a gap in the middle.
    if (!isJournalName(name) || !isJournalValue(value) || !fitsALine(line)) {
        giveUp(Outcome::failed("cannot write the setting \"" + std::string(name) +
                               "\" to the journal"));
        return;
    }
    append(line);
}

// Needs no range check: the parser takes every 32-bit value as a seed.
void JournalWriter::seed(std::uint32_t value) { append("seed " + std::to_string(value) + "\n"); }

void JournalWriter::key(int value) {
    if (value < 0 || value > kHighestJournalKey) {
        giveUp(Outcome::failed("cannot write key " + std::to_string(value) + " to the journal"));
        return;
    }
    append("key " + std::to_string(value) + "\n");
}

void JournalWriter::end(std::string_view word) {
    // The 5 stands for "end " and the line feed: "abandoned" needs 9 + 5 = 14 bytes.
    if (!isJournalWord(word) || word.size() + 5 > kJournalEndRoom) {
        giveUp(Outcome::failed("cannot end the journal with \"" + std::string(word) + "\""));
        return;
    }
    append("end " + std::string(word) + "\n", true);
    // close leaves outcome_ alone, so a caller such as markAbandoned can still see whether the end
    // line was written.
    close();
}

void JournalWriter::append(const std::string& line, bool last) {
    // Once the writer has given up or closed, lines are dropped without a new error; outcome_
    // keeps what it held.
    if (gaveUp_ || stage_ == Stage::none || stage_ == Stage::closed) return;
    if (stage_ == Stage::taken) {
        giveUp(Outcome::failed("cannot write to " + shownName(path_) + " before it is continued"));
        return;
    }
    // The end line always has its room: a journal the reader takes stays one when it ends.
    const std::uint64_t room = last ? kLargestJournal : kLargestJournal - kJournalEndRoom;
    // Held lines count as well, since they reach the file before this one.
    if (size_ + held_.size() + line.size() > room) {
        giveUp(Outcome::failed("the journal " + shownName(path_) + " would grow past " +
                               std::to_string(kLargestJournal >> 20) +
                               " MiB, more than any game needs; the rest of the game is not saved"),
               Trouble::tooLarge);
        return;
    }
    // If "key 5" could not be written it is still in held_, so the attempt made for "key 6"
    // carries both, in order.
    held_ += line;
    flush();
}

void JournalWriter::flush() {
    // The file is made or cut before any line is appended. A passing failure returns with the
    // stage still waiting, so the next append tries the same step again.
    if (stage_ == Stage::waiting) {
        if (!folder_.empty()) {
            if (!make()) return;
        } else {
            // The cut needs a descriptor open for writing, so reopening comes first.
            if (readOnly_ && !reopen()) return;
            if (!cut()) return;
            stage_ = Stage::appending;
        }
    }
    if (stage_ != Stage::appending) return;
    if (!held_.empty()) {
        const char* what = "cannot write";
        int error = detail::writeAll(fd_.get(), held_);
        if (error == 0 && ::fdatasync(fd_.get()) != 0) {
            error = errno;
            what = "cannot flush";
        }
        if (error != 0) {
            // Take back what went in part, so the file ends with a whole line.
            struct stat st {};
            if (::fstat(fd_.get(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > size_) {
                if (::ftruncate(fd_.get(), static_cast<off_t>(size_)) == 0) ::fdatasync(fd_.get());
            }
            // held_ is left as it is, and the next flush writes the same lines again; cutting back
            // to size_ keeps them from standing in the file twice.
            failFor(failure(what, path_, error), error);
            return;
        }
        size_ += held_.size();
        held_.clear();
    }
    // A success clears an earlier failure, for instance a full disk that has room again.
    outcome_ = Outcome();
    trouble_ = Trouble::none;
}

// Notes a failure that may pass: stage_ and held_ are not touched, so the work can be retried.
void JournalWriter::failFor(Outcome why, int error) {
    outcome_ = std::move(why);
    trouble_ = troubleOf(error);
}

void JournalWriter::giveUp(Outcome why, Trouble trouble) {
    // The first reason stays; later calls change nothing.
    if (gaveUp_) return;
    gaveUp_ = true;
    outcome_ = std::move(why);
    trouble_ = trouble;
    held_.clear();
    // Before the appending stage this writer has added no lines, so there is nothing to take back.
    // The stage has to be tested here, before it is set to closed below.
    if (fd_ && stage_ == Stage::appending) {
        // Take back a record written in part, so the file ends with a whole line; the lock is
        // kept until the writer goes, so no other process takes up the game meanwhile.
        struct stat st {};
        if (::fstat(fd_.get(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > size_) {
            if (::ftruncate(fd_.get(), static_cast<off_t>(size_)) == 0) ::fdatasync(fd_.get());
        }
    }
    stage_ = Stage::closed;
}

// Lets go of the descriptor and with it the lock, so another crib can take the journal. Lines
// still held are not written.
void JournalWriter::close() {
    fd_.reset();
    stage_ = Stage::closed;
}

}  // namespace crib::store
