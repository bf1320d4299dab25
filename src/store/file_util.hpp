#pragma once
// Small pieces of POSIX file handling shared by the journal and the results. Every function
// reports failure by its return value (an errno, or an Outcome with its reason); none throws.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "store/outcome.hpp"

namespace crib::store {

// A time in UTC as strftime writes it by `format` (at most 31 characters).
std::string utcText(std::time_t when, const char* format);
// The time as ISO 8601 in UTC: "2026-12-22T05:38:04Z".
std::string utcTimestamp(std::time_t when);

// A file's name as a note shows it: every byte that could act on a terminal (a control
// character, DEL, a byte that is not part of UTF-8 text, a C1 control) written as text
// instead, "\n", "\t", "\x1b", and a backslash as "\\", so that the name reads the same and
// does nothing.
std::string shownName(const std::filesystem::path& path);
std::string shownText(std::string_view text);

namespace detail {

// True for text of the shape utcTimestamp writes that names a real date and time.
bool isTimestamp(std::string_view text);

// True for text: no byte below 0x20 but a tab, a line feed or a carriage return, no DEL, and
// bytes above 0x7f only as UTF-8 characters (a character cut off at the very end counts as
// text, the rest of it being past what was looked at).
bool isText(std::string_view s);

// The alphabets of the store's words, names and values.
bool isLowerWord(std::string_view s);  // a-z, one or more
// a-z, 0-9 and the characters of `more`, one or more
bool isNameOf(std::string_view s, std::string_view more);
// Printable ASCII, one or more; a space only inside when `spaces`, never a character of `not_`.
bool isPrintable(std::string_view s, bool spaces, std::string_view not_ = {});

// A number in decimal digits, no sign, of at most `digits` digits; a leading zero only when
// `leadingZeros`.
enum class Number { ok, garbage, outOfRange };
struct NumberForm {
    std::size_t digits = 10;
    bool leadingZeros = false;
};
Number readNumber(std::string_view s, std::uint64_t highest, std::uint64_t& out,
                  NumberForm form = {});

// Tries the names 1, 2, 3, ... of a file until `attempt(n)` gives anything but EEXIST (the name
// is taken), at most kMostNames of them. Returns what the last attempt gave: 0 or an errno.
inline constexpr int kMostNames = 1000;
int firstFreeName(const std::function<int(int n)>& attempt);

// A file descriptor, closed when it goes out of scope.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset();

  private:
    int fd_ = -1;
};

// The text of an errno value: "No space left on device".
std::string errorText(int error);

// "<what> <path>: <errno text>", the form of every error the store reports.
Outcome failure(std::string_view what, const std::filesystem::path& path, int error);

// Writes all of `bytes` at the end of an O_APPEND file: one write(2) unless the kernel takes
// less (then the rest, until an error). Returns 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes);

// Reads the whole file from offset 0 into `text`, but nothing of a file longer than `limit`
// bytes (EFBIG). Returns 0 or an errno.
int readAll(int fd, std::string& text, std::uint64_t limit);

// How a file in crib's folders is opened: never through a symbolic link, never blocking on
// a FIFO or a device (O_NONBLOCK until it is known to be a regular file), and only when it is
// a regular file. `followLinks` is for a file the user named.
struct Opened {
    Fd fd;
    int error = 0;  // the errno when there is no file; 0 when there is one
    // What stands in the way: "cannot open X: ...", "X is a FIFO, not a regular file".
    Outcome outcome;
    explicit operator bool() const { return static_cast<bool>(fd); }
};
Opened openRegular(const std::filesystem::path& file, int flags, unsigned mode = 0600,
                   bool followLinks = false, std::string_view what = "cannot open");

// What a path that is not a regular file is: "a folder", "a FIFO", "a symbolic link", ...
std::string kindOfFile(unsigned mode);

// Reads a file line by line, without holding more than one line: hands each line (without its
// line feed; the last one even without it) to `each`, or, for a line longer than `longest`,
// an empty view and `tooLong` true. Reads no more than `limit` bytes: a file that grows past it
// while it is read stops there, with EFBIG. Returns 0 or an errno.
int forEachLine(int fd, std::size_t longest,
                const std::function<void(std::string_view line, bool tooLong)>& each,
                std::uint64_t limit);

// Renames without replacing a file that has the name already. Returns 0 or an errno (EEXIST
// when the name is taken).
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes a folder, so that a name just made or changed in it survives a power cut.
// Returns 0 or an errno.
int syncFolder(const std::filesystem::path& folder);

// Takes an exclusive flock on `fd` without waiting: true when this open file now holds it.
bool lockNow(int fd);

}  // namespace detail
}  // namespace crib::store
