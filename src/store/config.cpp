#include "store/config.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/file_util.hpp"

namespace crib::store {
namespace {

// A carriage return counts as a space, so a file with CRLF line ends reads the same.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

ConfigReading wholeFile(std::string what) { return {{}, {{0, std::move(what)}}}; }

}  // namespace

std::string inQuotes(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

ConfigReading parseConfig(std::string_view text) {
    ConfigReading reading;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        // Without a further line feed end is npos and substr takes the rest, so an unfinished last
        // line counts too.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Measured before the comment is cut off, so a long comment also puts its line out.
        if (line.size() > kConfigMaxLine) {
            reading.problems.push_back(
                {number, "longer than " + std::to_string(kConfigMaxLine) + " characters"});
            continue;
        }
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trimmed(line);
        if (line.empty()) continue;
        // The first '=' splits the line: "a = b = c" gives the value "b = c". "hints =" is a
        // setting with an empty value, while "= on" is a problem.
        const auto eq = line.find('=');
        const std::string_view name =
            eq == std::string_view::npos ? line : trimmed(line.substr(0, eq));
        if (eq == std::string_view::npos || name.empty()) {
            reading.problems.push_back(
                {number, "not a setting of the form name = value: " + inQuotes(line)});
            continue;
        }
        reading.settings.push_back(
            {number, std::string(name), std::string(trimmed(line.substr(eq + 1)))});
    }
    return reading;
}

ConfigReading readConfig(const std::filesystem::path& file) {
    // Not through a link, and never waiting on a pipe put where the file should be.
    const detail::Fd fd(
        ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        if (error == ENOENT) return {};
        if (error == ELOOP) return wholeFile("a symbolic link, not read");
        return wholeFile("cannot be read: " + detail::errorText(error));
    }
    // The open descriptor is asked, not the path, so the answer holds for the file read below.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return wholeFile("cannot be read: " + detail::errorText(errno));
    if (!S_ISREG(st.st_mode)) return wholeFile("not a regular file, not read");
    const std::string tooLarge =
        "larger than " + std::to_string(kConfigMaxBytes / 1024) + " KiB, not read";
    if (st.st_size > static_cast<off_t>(kConfigMaxBytes)) return wholeFile(tooLarge);
    // Read to one byte past the limit, for a file that grows while it is read.
    std::string text(kConfigMaxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return wholeFile("cannot be read: " + detail::errorText(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kConfigMaxBytes) return wholeFile(tooLarge);
    text.resize(got);
    return parseConfig(text);
}

std::filesystem::path configFile(const std::filesystem::path& configFolder) {
    return configFolder / "config";
}

}  // namespace crib::store
