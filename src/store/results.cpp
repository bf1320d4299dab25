#include "store/results.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

#include "store/file_util.hpp"

namespace crib::store {
namespace {

using detail::failure;
using detail::Fd;

constexpr std::string_view kVersionWord = "crib-result";
// Counts larger than this are no game's: a line holding one is damaged.
constexpr int kHighestCount = 1000000;
// A line is written with one write(2); kept below a page so it also stays one block.
constexpr std::size_t kLongestLine = 4095;

enum class Field {
    date,
    winner,
    you,
    me,
    length,
    rules,
    hands,
    youPeg,
    youHandDealing,
    youHandOther,
    youBox,
    youJack,
    youClaims,
    youDealt,
    mePeg,
    meHandDealing,
    meHandOther,
    meBox,
    meJack,
    meClaims,
    meDealt,
    claimsRight,
    claimsOver,
    claimsUnder,
    claimsGiven,
    scores,
    best,
    bestCards,
    count
};

// In the order formatResult writes them, which is the order a reader tries first.
constexpr std::array<std::string_view, static_cast<std::size_t>(Field::count)> kKeys = {
    "date",
    "winner",
    "you",
    "me",
    "length",
    "rules",
    "hands",
    "you.peg",
    "you.hand.dealing",
    "you.hand.other",
    "you.box",
    "you.jack",
    "you.claims",
    "you.dealt",
    "me.peg",
    "me.hand.dealing",
    "me.hand.other",
    "me.box",
    "me.jack",
    "me.claims",
    "me.dealt",
    "claims.right",
    "claims.over",
    "claims.under",
    "claims.given",
    "scores",
    "best",
    "best.cards",
};

constexpr unsigned kRequired =
    (1u << static_cast<int>(Field::date)) | (1u << static_cast<int>(Field::winner)) |
    (1u << static_cast<int>(Field::you)) | (1u << static_cast<int>(Field::me)) |
    (1u << static_cast<int>(Field::length)) | (1u << static_cast<int>(Field::rules)) |
    (1u << static_cast<int>(Field::hands));

bool isKey(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

bool isRulesWord(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Printable ASCII without a space (and, inside a list, without a comma).
bool isToken(std::string_view s, bool inList) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [inList](char c) {
        return c > 0x20 && c <= 0x7e && !(inList && c == ',');
    });
}

bool readInt(std::string_view s, int highest, int& out) {
    if (s.empty() || s.size() > 7) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || value < 0 || value > highest) {
        return false;
    }
    out = value;
    return true;
}

bool readScores(std::string_view s, std::vector<int>& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(std::count(s.begin(), s.end(), ',')) + 1);
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = s.find(',', pos);
        int score = 0;
        if (!readInt(s.substr(pos, comma - pos), kHighestHandScore, score)) return false;
        out.push_back(score);
        if (comma == std::string_view::npos) return true;
        pos = comma + 1;
    }
}

bool readCards(std::string_view s, std::vector<std::string>& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(std::count(s.begin(), s.end(), ',')) + 1);
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = s.find(',', pos);
        const std::string_view card = s.substr(pos, comma - pos);
        if (!isToken(card, true)) return false;
        out.emplace_back(card);
        if (comma == std::string_view::npos) return true;
        pos = comma + 1;
    }
}

int* countOf(ResultRecord& r, Field f) {
    switch (f) {
        case Field::you:
            return &r.you;
        case Field::me:
            return &r.me;
        case Field::length:
            return &r.length;
        case Field::hands:
            return &r.hands;
        case Field::youPeg:
            return &r.yours.peg;
        case Field::youHandDealing:
            return &r.yours.handDealing;
        case Field::youHandOther:
            return &r.yours.handOther;
        case Field::youBox:
            return &r.yours.box;
        case Field::youJack:
            return &r.yours.jack;
        case Field::youClaims:
            return &r.yours.claims;
        case Field::youDealt:
            return &r.yours.dealt;
        case Field::mePeg:
            return &r.mine.peg;
        case Field::meHandDealing:
            return &r.mine.handDealing;
        case Field::meHandOther:
            return &r.mine.handOther;
        case Field::meBox:
            return &r.mine.box;
        case Field::meJack:
            return &r.mine.jack;
        case Field::meClaims:
            return &r.mine.claims;
        case Field::meDealt:
            return &r.mine.dealt;
        case Field::claimsRight:
            return &r.claims.right;
        case Field::claimsOver:
            return &r.claims.over;
        case Field::claimsUnder:
            return &r.claims.under;
        case Field::claimsGiven:
            return &r.claims.given;
        default:
            return nullptr;
    }
}

bool set(ResultRecord& r, Field f, std::string_view value) {
    switch (f) {
        case Field::date:
            if (!detail::isTimestamp(value)) return false;
            r.date = value;
            return true;
        case Field::winner:
            if (value != "you" && value != "me") return false;
            r.youWon = value == "you";
            return true;
        case Field::rules:
            if (!isRulesWord(value)) return false;
            r.rules = value;
            return true;
        case Field::scores:
            return readScores(value, r.handScores);
        case Field::best: {
            int best = 0;
            if (!readInt(value, kHighestHandScore, best)) return false;
            r.best = best;
            return true;
        }
        case Field::bestCards:
            return readCards(value, r.bestCards);
        default: {
            int* count = countOf(r, f);
            return count != nullptr && readInt(value, kHighestCount, *count);
        }
    }
}

template <typename List>
std::string joined(const List& items) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += ',';
        if constexpr (std::is_same_v<typename List::value_type, int>) {
            text += std::to_string(item);
        } else {
            text += item;
        }
    }
    return text;
}

}  // namespace

std::string formatResult(const ResultRecord& r) {
    if (!detail::isTimestamp(r.date) || !isRulesWord(r.rules)) return {};
    ResultRecord copy = r;
    std::string line(kVersionWord);
    line += ' ';
    line += std::to_string(kResultVersion);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const Field f = static_cast<Field>(i);
        std::string value;
        switch (f) {
            case Field::date:
                value = r.date;
                break;
            case Field::winner:
                value = r.youWon ? "you" : "me";
                break;
            case Field::rules:
                value = r.rules;
                break;
            case Field::scores:
                if (std::any_of(r.handScores.begin(), r.handScores.end(),
                                [](int s) { return s < 0 || s > kHighestHandScore; }))
                    return {};
                value = joined(r.handScores);
                break;
            case Field::best:
                if (r.best && (*r.best < 0 || *r.best > kHighestHandScore)) return {};
                if (r.best) value = std::to_string(*r.best);
                break;
            case Field::bestCards:
                for (const std::string& card : r.bestCards) {
                    if (!isToken(card, true)) return {};
                }
                value = joined(r.bestCards);
                break;
            default: {
                const int count = *countOf(copy, f);
                if (count < 0 || count > kHighestCount) return {};
                value = std::to_string(count);
                break;
            }
        }
        if (value.empty()) continue;  // a list with nothing in it
        line += ' ';
        line += kKeys[i];
        line += '=';
        line += value;
    }
    for (const auto& [key, value] : r.extra) {
        if (!isKey(key) || !isToken(value, false) ||
            std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end())
            return {};
        line += ' ' + key + '=' + value;
    }
    return line;
}

std::optional<ResultRecord> parseResult(std::string_view line, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<ResultRecord> {
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    std::size_t pos = line.find(' ');
    if (line.substr(0, pos) != kVersionWord) return fail("not a result line");
    if (pos == std::string_view::npos) return fail("no format version");
    std::size_t next = line.find(' ', pos + 1);
    const std::string_view version = line.substr(pos + 1, next - pos - 1);
    if (version != "1") return fail("result format " + std::string(version));

    ResultRecord r;
    unsigned seen = 0;
    std::size_t hint = 0;  // the field expected next, in the order formatResult writes
    while (next != std::string_view::npos) {
        pos = next + 1;
        next = line.find(' ', pos);
        const std::string_view field = line.substr(pos, next - pos);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) return fail("a field without '='");
        const std::string_view key = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        if (!isKey(key) || !isToken(value, false)) {
            return fail("a field that is not key=value: " + std::string(field));
        }
        std::size_t i = hint < kKeys.size() && kKeys[hint] == key
                            ? hint
                            : static_cast<std::size_t>(std::find(kKeys.begin(), kKeys.end(), key) -
                                                       kKeys.begin());
        if (i == kKeys.size()) {
            for (const auto& [name, _] : r.extra) {
                if (name == key) return fail("the key " + std::string(key) + " twice");
            }
            r.extra.emplace_back(key, value);
            continue;
        }
        if (seen & (1u << i)) return fail("the key " + std::string(key) + " twice");
        seen |= 1u << i;
        if (!set(r, static_cast<Field>(i), value)) {
            return fail("a value that is not right: " + std::string(field));
        }
        hint = i + 1;
    }
    if ((seen & kRequired) != kRequired) return fail("a field missing");
    if (r.length <= 0) return fail("a game of no length");
    if (r.youWon ? r.you <= r.me : r.me <= r.you) return fail("the winner has fewer points");
    return r;
}

ResultsScan scanResults(std::string_view text,
                        const std::function<void(const ResultRecord&)>& each) {
    ResultsScan scan;
    std::size_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++number;
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (line.empty()) continue;
        if (auto record = parseResult(line)) {
            ++scan.read;
            each(*record);
        } else {
            scan.skippedLines.push_back(number);
        }
    }
    return scan;
}

ResultsScan scanResultsFile(const std::filesystem::path& file,
                            const std::function<void(const ResultRecord&)>& each) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        ResultsScan scan;
        if (errno != ENOENT) scan.error = failure("cannot read", file, errno);
        return scan;
    }
    std::string text;
    if (const int error = detail::readAll(fd.get(), text); error != 0) {
        ResultsScan scan;
        scan.error = failure("cannot read", file, error);
        return scan;
    }
    return scanResults(text, each);
}

ResultsFile readResults(const std::filesystem::path& file) {
    ResultsFile results;
    results.scan =
        scanResultsFile(file, [&results](const ResultRecord& r) { results.records.push_back(r); });
    return results;
}

std::filesystem::path resultsFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "results";
}

std::string appendResult(const std::filesystem::path& file, const ResultRecord& record) {
    std::string line = formatResult(record);
    if (line.empty()) return "cannot write the result: a field of it cannot be written";
    line += '\n';
    struct stat before {};
    const bool existed = ::stat(file.c_str(), &before) == 0;
    Fd fd(::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) return failure("cannot write", file, errno);
    // Two games ending at once take turns; readers never wait.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return failure("cannot lock", file, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failure("cannot write", file, errno);
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd.get(), &last, 1, st.st_size - 1) != 1) {
        return failure("cannot read", file, errno);
    }
    if (last != '\n') line.insert(line.begin(), '\n');
    if (line.size() > kLongestLine) return "cannot write the result: its line is too long";
    int error = detail::writeAll(fd.get(), line);
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    if (error == 0 && !existed) error = detail::syncFolder(file.parent_path());
    if (error != 0) {
        // Take back a line written in part; the lock keeps other games' lines out meanwhile.
        if (::ftruncate(fd.get(), st.st_size) == 0) ::fsync(fd.get());
        return failure("cannot write", file, error);
    }
    return {};
}

}  // namespace crib::store
