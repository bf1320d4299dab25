/*
 * Checks and escapes text, and wraps the system calls for opening, reading, writing, renaming and
 * locking files. openRegular yields an Fd that owns its descriptor; the functions that read, write
 * or lock take the plain int and leave closing it to the owner. Reads, writes and renames return 0
 * or an errno, which failure turns into a message with the path escaped by shownText. utf8Length
 * decides what a character is for both shownText and isText. Nothing is kept here between calls,
 * but forEachLine moves the descriptor's file offset while readAll leaves it alone.
 */
#include "store/file_util.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace crib::store {

std::string utcText(std::time_t when, const char* format) {
    std::tm tm{};
    // gmtime_r fills the caller's own struct, where gmtime would share one static buffer between
    // threads.
    gmtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

std::string utcTimestamp(std::time_t when) { return utcText(when, "%Y-%m-%dT%H:%M:%SZ"); }

namespace {

// The length of the UTF-8 character at the start of `s`, 0 when it is not one (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, a C1 control).
std::size_t utf8Length(std::string_view s) {
    // Plain char may be signed, so bytes are compared as unsigned. The first byte is read at once:
    // `s` must not be empty.
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only start overlong forms, so
    // all of these give 0. The size is tested next, before any following byte is read.
    const std::size_t n = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (n == 0 || lead > 0xf4 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xc0) != 0x80) return 0;
    if (n == 2 && lead == 0xc2 && byte(1) < 0xa0) return 0;  // U+0080 to U+009F
    // The second byte settles the rest: after 0xe0 a value below 0xa0 is overlong (under U+0800),
    // after 0xed one from 0xa0 up is a surrogate, after 0xf0 one below 0x90 is overlong (under
    // U+10000), and after 0xf4 one from 0x90 up lies past U+10FFFF.
    if (n == 3 && lead == 0xe0 && byte(1) < 0xa0) return 0;
    if (n == 3 && lead == 0xed && byte(1) >= 0xa0) return 0;
    if (n == 4 && lead == 0xf0 && byte(1) < 0x90) return 0;
    if (n == 4 && lead == 0xf4 && byte(1) >= 0x90) return 0;
    return n;
}

}  // namespace

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            // Doubling the backslash keeps a name holding a backslash and an 'n' apart from one
            // holding a real line feed.
            if (c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const std::size_t n = utf8Length(text.substr(i)); n > 0) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                constexpr char kHex[] = "0123456789abcdef";
                out += "\\x";
                // The high four bits, then the low four: 0x1b gives '1' and 'b'.
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
        // A bad byte uses up one byte only, so what follows is judged afresh: e2 82 41 comes out
        // as \xe2\x82A.
        ++i;
    }
    return out;
}

std::string shownName(const std::filesystem::path& path) { return shownText(path.native()); }

namespace detail {

bool isTimestamp(std::string_view text) {
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (shape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i]) return false;
    }
    // The shape has been matched by now, so the positions read here hold digits and need no
    // further check.
    auto number = [text](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it is used as an index into kDays.
    if (month < 1 || month > 12 || day < 1) return false;
    // 2028-02-29 passes with 28 + 1 days; 2026-02-29 does not.
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    // A leap second is a real time.
    return number(11, 2) <= 23 && number(14, 2) <= 59 && number(17, 2) <= 60;
}

bool isText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t n = utf8Length(s.substr(i));
            // A character takes at most four bytes, so with four or more left a failure cannot be
            // the cut at the end.
            if (n == 0 && s.size() - i >= 4) return false;
            i += n == 0 ? s.size() - i : n;
            continue;
        }
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
        ++i;
    }
    return true;
}

bool isLowerWord(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool isNameOf(std::string_view s, std::string_view more) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [more](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               more.find(c) != std::string_view::npos;
    });
}

bool isPrintable(std::string_view s, bool spaces, std::string_view not_) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
    return std::all_of(s.begin(), s.end(), [&](char c) {
        // A byte above 0x7f fails either way: it is negative where char is signed, and over 0x7e
        // where it is not.
        return c >= (spaces ? 0x20 : 0x21) && c <= 0x7e && not_.find(c) == std::string_view::npos;
    });
}

// `out` is written only on ok; on garbage or outOfRange the caller's value stays as it was.
Number readNumber(std::string_view s, std::uint64_t highest, std::uint64_t& out, NumberForm form) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Number::garbage;
    // "0" passes, "007" is garbage unless leading zeros are allowed; when they are, they count
    // towards `digits`.
    if (!form.leadingZeros && s.size() > 1 && s.front() == '0') return Number::garbage;
    // The length is capped before the arithmetic: the default ten digits make at most 9999999999,
    // which 64 bits hold easily.
    if (s.size() > form.digits) return Number::outOfRange;
    std::uint64_t value = 0;
    for (const char c : s) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > highest) return Number::outOfRange;
    out = value;
    return Number::ok;
}

int firstFreeName(const std::function<int(int n)>& attempt) {
    // Starting from EEXIST lets the loop begin; the same value comes back when all the names are
    // taken.
    int error = EEXIST;
    for (int n = 1; n <= kMostNames && error == EEXIST; ++n) error = attempt(n);
    return error;
}

Fd& Fd::operator=(Fd&& other) noexcept {
    // Without this test, moving an Fd onto itself would close its descriptor and leave it empty.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

// The caller now owns the descriptor and must close it; the destructor will find -1 and do
// nothing.
int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::reset() {
    if (fd_ >= 0) ::close(fd_);
    // The system reuses descriptor numbers, so a second reset must not close this one again: it
    // may belong to another file by then.
    fd_ = -1;
}

std::string errorText(int error) { return std::system_category().message(error); }

Outcome failure(std::string_view what, const std::filesystem::path& path, int error) {
    std::string text(what);
    text += ' ';
    text += shownName(path);
    text += ": ";
    text += errorText(error);
    return Outcome::failed(std::move(text));
}

// If the kernel takes 60 of 100 bytes, the next turn writes the other 40. After an error, part of
// `bytes` may already be in the file.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing and reports no error would otherwise repeat forever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int readAll(int fd, std::string& text, std::uint64_t limit) {
    text.clear();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        // Turns a large file away before any of it is read. The size is only a first hint, so the
        // loop below still reads to the end and checks the limit itself; a file of exactly `limit`
        // bytes is accepted.
        if (static_cast<std::uint64_t>(st.st_size) > limit) return EFBIG;
        text.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        if (text.size() + static_cast<std::size_t>(n) > limit) return EFBIG;  // it grew
        text.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

std::string kindOfFile(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a FIFO";
        case S_IFSOCK:
            return "a socket";
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        case S_IFLNK:
            return "a symbolic link";
        default:
            return "not a regular file";
    }
}

Opened openRegular(const std::filesystem::path& file, int flags, unsigned mode, bool followLinks,
                   std::string_view what) {
    Opened opened;
    // O_NONBLOCK keeps the open of a FIFO from waiting for its other end. O_NOFOLLOW concerns the
    // last part of the path only, not the folders before it.
    const int how = flags | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    Fd fd(::open(file.c_str(), how, static_cast<mode_t>(mode)));
    if (!fd) {
        // Saved first, since the lstat below may overwrite errno.
        opened.error = errno;
        struct stat st {};
        // ELOOP also comes from too many links among the folders of the path, so lstat confirms
        // that the file itself is a link before the message says so.
        if (opened.error == ELOOP && !followLinks && ::lstat(file.c_str(), &st) == 0 &&
            S_ISLNK(st.st_mode)) {
            opened.outcome = Outcome::failed(shownName(file) +
                                             " is a symbolic link, which crib does not follow");
        } else {
            opened.outcome = failure(what, file, opened.error);
        }
        return opened;
    }
    struct stat st {};
    // The open descriptor is examined, not the path, so the answer holds for the very file that
    // will be used even if the name changes meanwhile. The early returns close it through Fd.
    if (::fstat(fd.get(), &st) != 0) {
        opened.error = errno;
        opened.outcome = failure("cannot open", file, opened.error);
        return opened;
    }
    if (!S_ISREG(st.st_mode)) {
        // No system call failed here, so an errno is chosen to keep `error` nonzero whenever there
        // is no file.
        opened.error = EINVAL;
        const std::string kind = kindOfFile(st.st_mode);
        opened.outcome =
            Outcome::failed(shownName(file) + " is " + kind +
                            (kind == "not a regular file" ? "" : ", not a regular file"));
        return opened;
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status >= 0) ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
    opened.fd = std::move(fd);
    return opened;
}

// Reading starts at the descriptor's current offset. The view given to `each` points into a buffer
// that is reused, so it must be copied to outlast the call. Lines handed out before an error stay
// handed out.
int forEachLine(int fd, std::size_t longest,
                const std::function<void(std::string_view line, bool tooLong)>& each,
                std::uint64_t limit) {
    std::string line;
    bool tooLong = false;
    std::vector<char> buffer(1 << 20);
    std::uint64_t read = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        read += static_cast<std::uint64_t>(n);
        if (read > limit) return EFBIG;  // it grew while it was read
        std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
        while (!chunk.empty()) {
            const std::size_t nl = chunk.find('\n');
            const std::string_view part = chunk.substr(0, nl);
            if (!tooLong) {
                // `line` holds what earlier chunks left of an unfinished line. With `longest` 5,
                // "abc" ending one chunk and "def" starting the next make 6: the text is dropped
                // and the rest skipped up to the line feed. Exactly 5 would pass.
                if (line.size() + part.size() > longest) {
                    tooLong = true;
                    line.clear();
                } else if (nl != std::string_view::npos && line.empty()) {
                    each(part, false);  // the whole line in the buffer: no copy
                    chunk.remove_prefix(nl + 1);
                    continue;
                } else {
                    line.append(part);
                }
            }
            // The line goes on in the next chunk, so `line` and `tooLong` must keep their values
            // until then.
            if (nl == std::string_view::npos) break;
            each(tooLong ? std::string_view{} : std::string_view(line), tooLong);
            line.clear();
            tooLong = false;
            chunk.remove_prefix(nl + 1);
        }
    }
    // The last line when it has no line feed; a file that ends in one gets no extra empty line.
    if (tooLong || !line.empty())
        each(tooLong ? std::string_view{} : std::string_view(line), tooLong);
    return 0;
}

int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two say that the flag or the call is not supported. Any other error, EEXIST among
    // them, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int syncFolder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return errno;
    // EINVAL means that the file system cannot sync a folder, which counts as success.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

// False covers both a lock held elsewhere and a failed call. The lock belongs to the open file,
// and closing its last descriptor releases it.
bool lockNow(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace detail
}  // namespace crib::store
