/*
 * Turns the record of a finished game into one line of key=value fields and back, and keeps such
 * lines in a file. A single table of fields drives both formatResult and parseResult, so a key is
 * described in one place and its position there is also its bit in the reader's duplicate check.
 * Scanning feeds lines to a Scanner, which parses them, notes the numbers of those it cannot use
 * and passes the rest to a callback. Appending formats the record first, then locks the file, adds
 * the line and syncs it, cutting the file back if that fails.
 */
#include "store/results.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// Keys may hold a '.', as in best.cards or the claims. keys; the words used as values may not.
bool isKey(std::string_view s) { return detail::isNameOf(s, "._-"); }
bool isRulesWord(std::string_view s) { return detail::isNameOf(s, "_-"); }
// Printable ASCII without a space (and, inside a list, without a comma).
bool isToken(std::string_view s, bool inList) {
    return detail::isPrintable(s, false, inList ? "," : "");
}

// Sets out only on success. highest must not be negative, since the cast would turn it into a huge
// limit.
bool readInt(std::string_view s, int highest, int& out) {
    std::uint64_t value = 0;
    if (detail::readNumber(s, static_cast<std::uint64_t>(highest), value, {7, true}) !=
        detail::Number::ok)
        return false;
    out = static_cast<int>(value);
    return true;
}

// The items of a comma-separated list, each read by `item`.
template <typename Item>
bool readList(std::string_view s, const Item& item) {
    // For "5,12" the item reader gets "5", then pos moves to 2 and it gets "12". An empty text is
    // one empty item, not none, so the item reader decides whether it is allowed. Items read
    // before a bad one stay where the reader put them.
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = s.find(',', pos);
        if (!item(s.substr(pos, comma - pos))) return false;
        if (comma == std::string_view::npos) return true;
        pos = comma + 1;
    }
}

// Declared ahead of its definition because the writers in makeFields call it.
template <typename List>
std::string joined(const List& items);

// One key of a result line: how it is read and written. A count names where it is kept; any
// other field has its own reader and writer (the writer gives "" to leave the key out,
// std::nullopt when the value cannot be written).
struct Field {
    std::string key;
    bool required = false;
    // A field uses count alone, player with playerCount, claimCount alone, or read with write.
    // formatResult and parseResult call read and write without a check whenever countIn gives
    // nullptr, so a field that is no count must set both.
    int ResultRecord::*count = nullptr;
    PlayerPoints ResultRecord::*player = nullptr;
    int PlayerPoints::*playerCount = nullptr;
    int ClaimTally::*claimCount = nullptr;
    bool (*read)(ResultRecord&, std::string_view) = nullptr;
    std::optional<std::string> (*write)(const ResultRecord&) = nullptr;

    // Gives the address of the count inside r, or nullptr for a field with its own reader and
    // writer. The address is good only as long as r is.
    const int* countIn(const ResultRecord& r) const {
        if (count != nullptr) return &(r.*count);
        if (playerCount != nullptr) return &(r.*player.*playerCount);
        if (claimCount != nullptr) return &(r.claims.*claimCount);
        return nullptr;
    }
    int* countIn(ResultRecord& r) const {
        // Casting const away is sound here because r itself came in as non-const.
        return const_cast<int*>(countIn(static_cast<const ResultRecord&>(r)));
    }
};

// A word field whose default (the record's own) is not written.
template <std::string ResultRecord::*Member, bool (*Valid)(std::string_view)>
Field word(std::string key) {
    // required stays false: the writer leaves a default out, so the reader must accept a line
    // without the key.
    Field f{std::move(key)};
    f.read = [](ResultRecord& r, std::string_view v) {
        if (!Valid(v)) return false;
        r.*Member = v;
        return true;
    };
    // There is one fallback for each Member the template is used with. Being static, it can be
    // used by the lambda below without a capture, which the lambda must not have if it is to
    // become a plain function pointer.
    static const std::string fallback = ResultRecord{}.*Member;
    f.write = [](const ResultRecord& r) -> std::optional<std::string> {
        // Compared before Valid is asked, so a default is left out even if it would not pass as a
        // value.
        if (r.*Member == fallback) return std::string();
        if (!Valid(r.*Member)) return std::nullopt;
        return r.*Member;
    };
    return f;
}

bool isGameName(std::string_view s) { return isToken(s, false); }

// Every key of a result line, once, in the order formatResult writes them, which is the order
// a reader tries first.
std::vector<Field> makeFields() {
    // parseResult marks the fields it has seen in a 64-bit mask, one bit for each place in this
    // table, so the table must not grow past 64 entries.
    std::vector<Field> fields;
    // Both helpers mark their field as required; the loop at the end lifts that again for the
    // fields that may be left out.
    auto text = [&](std::string key, bool (*read)(ResultRecord&, std::string_view),
                    std::optional<std::string> (*write)(const ResultRecord&)) {
        Field f{std::move(key), true};
        f.read = read;
        f.write = write;
        fields.push_back(std::move(f));
    };
    auto count = [&](std::string key, int ResultRecord::*member) {
        Field f{std::move(key), true};
        f.count = member;
        fields.push_back(std::move(f));
    };
    text(
        "date",
        [](ResultRecord& r, std::string_view v) {
            if (!detail::isTimestamp(v)) return false;
            r.date = v;
            return true;
        },
        [](const ResultRecord& r) -> std::optional<std::string> {
            if (!detail::isTimestamp(r.date)) return std::nullopt;
            return r.date;
        });
    text(
        "winner",
        [](ResultRecord& r, std::string_view v) {
            if (v != "you" && v != "me") return false;
            // The reader takes just these two words; parseResult later checks the winner against
            // the points.
            r.youWon = v == "you";
            return true;
        },
        [](const ResultRecord& r) -> std::optional<std::string> {
            return r.youWon ? "you" : "me";
        });
    count("you", &ResultRecord::you);
    count("me", &ResultRecord::me);
    count("length", &ResultRecord::length);
    text(
        "rules",
        [](ResultRecord& r, std::string_view v) {
            if (!isRulesWord(v)) return false;
            r.rules = v;
            return true;
        },
        [](const ResultRecord& r) -> std::optional<std::string> {
            if (!isRulesWord(r.rules)) return std::nullopt;
            return r.rules;
        });
    count("hands", &ResultRecord::hands);
    for (const auto& [who, player] :
         {std::pair{"you.", &ResultRecord::yours}, std::pair{"me.", &ResultRecord::mine}}) {
        for (const PlayerCount& c : kPlayerCounts) {
            // Not required, unlike the counts above: a line without one of these keys is still
            // read, and the count keeps the value a new ResultRecord has.
            Field f{who + std::string(c.name)};
            f.player = player;
            f.playerCount = c.member;
            fields.push_back(std::move(f));
        }
    }
    for (const ClaimCount& c : kClaimCounts) {
        Field f{"claims." + std::string(c.name)};
        f.claimCount = c.member;
        fields.push_back(std::move(f));
    }
    text(
        "scores",
        [](ResultRecord& r, std::string_view v) {
            // The list is emptied first so that it holds only what this value says.
            r.handScores.clear();
            return readList(v, [&r](std::string_view item) {
                int score = 0;
                if (!readInt(item, kHighestHandScore, score)) return false;
                r.handScores.push_back(score);
                return true;
            });
        },
        [](const ResultRecord& r) -> std::optional<std::string> {
            // Checks the same range as the reader, so that no line is written which could not be
            // read back.
            if (std::any_of(r.handScores.begin(), r.handScores.end(),
                            [](int s) { return s < 0 || s > kHighestHandScore; }))
                return std::nullopt;
            return joined(r.handScores);
        });
    text(
        "best",
        [](ResultRecord& r, std::string_view v) {
            int best = 0;
            if (!readInt(v, kHighestHandScore, best)) return false;
            r.best = best;
            return true;
        },
        [](const ResultRecord& r) -> std::optional<std::string> {
            // No best hand leaves the key out, while a best hand of 0 is written as best=0, so the
            // two stay apart.
            if (!r.best) return std::string();
            if (*r.best < 0 || *r.best > kHighestHandScore) return std::nullopt;
            return std::to_string(*r.best);
        });
    text(
        "best.cards",
        [](ResultRecord& r, std::string_view v) {
            r.bestCards.clear();
            return readList(v, [&r](std::string_view card) {
                // A comma inside a card would split it in two when read back, so both the reader
                // and the writer refuse it.
                if (!isToken(card, true)) return false;
                r.bestCards.emplace_back(card);
                return true;
            });
        },
        [](const ResultRecord& r) -> std::optional<std::string> {
            for (const std::string& card : r.bestCards) {
                if (!isToken(card, true)) return std::nullopt;
            }
            return joined(r.bestCards);
        });
    fields.push_back(word<&ResultRecord::keep, isRulesWord>("keep"));
    fields.push_back(word<&ResultRecord::level, isRulesWord>("level"));
    fields.push_back(word<&ResultRecord::game, isGameName>("game"));
    for (Field& f : fields) {
        // These three are written as "" when there is nothing to say, and formatResult then drops
        // the key. Were they required, parseResult would refuse such a line.
        f.required = f.required && f.key != "scores" && f.key != "best" && f.key != "best.cards";
    }
    return fields;
}

const std::vector<Field>& fields() {
    // Built at the first call and not changed after. fieldOf keeps views of the keys, so the
    // vector and its strings must stay where they are.
    static const std::vector<Field> all = makeFields();
    return all;
}

// The field of a key, or fields().size().
std::size_t fieldOf(std::string_view key) {
    static const std::unordered_map<std::string_view, std::size_t> index = [] {
        std::unordered_map<std::string_view, std::size_t> map;
        for (std::size_t i = 0; i < fields().size(); ++i) map.emplace(fields()[i].key, i);
        return map;
    }();
    const auto it = index.find(key);
    // The size of the table stands for "not a known key"; callers must compare with it before they
    // use the index.
    return it == index.end() ? fields().size() : it->second;
}

// Scores 5, 12 and 0 give "5,12,0"; an empty list gives "", which leaves the field out of the
// line.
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

// Gives the line without a newline, or "" when some value cannot be written; there is no partial
// line.
std::string formatResult(const ResultRecord& r) {
    std::string line(kVersionWord);
    line += ' ';
    line += std::to_string(kResultVersion);
    for (const Field& f : fields()) {
        std::string value;
        if (const int* count = f.countIn(r)) {
            if (*count < 0 || *count > kHighestCount) return {};
            value = std::to_string(*count);
        } else {
            auto written = f.write(r);
            if (!written) return {};
            value = std::move(*written);
        }
        if (value.empty()) continue;  // left out: a list with nothing in it, a default
        line += ' ';
        line += f.key;
        line += '=';
        line += value;
    }
    for (const auto& [key, value] : r.extra) {
        // An extra key that is also a known one is refused: the reader would take it for the known
        // field, or find that key twice.
        if (!isKey(key) || !isToken(value, false) || fieldOf(key) != fields().size()) return {};
        line += ' ' + key + '=' + value;
    }
    return line;
}

// On failure the reason goes to why, if it is not null, and no record comes back, even if some
// fields were read. The views taken below point into line, which must stay alive during the call.
std::optional<ResultRecord> parseResult(std::string_view line, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<ResultRecord> {
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    // In "crib-result 1 date=..." pos is 11 and next is 13, so the version is the one character at
    // 12. With no second space next is npos, the length is cut to what is left, and the loop below
    // does not run.
    std::size_t pos = line.find(' ');
    if (line.substr(0, pos) != kVersionWord) return fail("not a result line");
    if (pos == std::string_view::npos) return fail("no format version");
    std::size_t next = line.find(' ', pos + 1);
    const std::string_view version = line.substr(pos + 1, next - pos - 1);
    // Must keep in step with kResultVersion, which formatResult writes.
    if (version != "1") return fail("result format " + std::string(version));

    ResultRecord r;
    const std::vector<Field>& all = fields();
    std::uint64_t seen = 0;
    std::unordered_set<std::string_view> extraSeen;
    std::size_t hint = 0;  // the field expected next, in the order formatResult writes
    while (next != std::string_view::npos) {
        pos = next + 1;
        next = line.find(' ', pos);
        const std::string_view field = line.substr(pos, next - pos);
        const std::size_t equals = field.find('=');
        // Two spaces in a row, or one at the end of the line, make an empty field, which fails
        // here.
        if (equals == std::string_view::npos) return fail("a field without '='");
        const std::string_view key = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        if (!isKey(key) || !isToken(value, false)) {
            return fail("a field that is not key=value: " + std::string(field));
        }
        // A line in formatResult's order mostly matches the hint and needs no lookup. After a key
        // that was left out, the lookup finds the place and the hint goes on from there; other
        // orders are read as well, with more lookups.
        const std::size_t i = hint < all.size() && all[hint].key == key ? hint : fieldOf(key);
        if (i == all.size()) {
            if (!extraSeen.insert(key).second)
                return fail("the key " + std::string(key) + " twice");
            // An unknown key is kept rather than refused, and formatResult writes it back after
            // the known fields.
            r.extra.emplace_back(key, value);
            continue;
        }
        if (seen & (std::uint64_t{1} << i)) return fail("the key " + std::string(key) + " twice");
        seen |= std::uint64_t{1} << i;
        const Field& f = all[i];
        int* count = f.countIn(r);
        // Counts are read straight into the record through the pointer; other fields go through
        // their own reader, which also checks the value.
        if (count != nullptr ? !readInt(value, kHighestCount, *count) : !f.read(r, value)) {
            return fail("a value that is not right: " + std::string(field));
        }
        hint = i + 1;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].required && !(seen & (std::uint64_t{1} << i))) return fail("a field missing");
    }
    // readInt gives no negative numbers, so this catches a length of 0.
    if (r.length <= 0) return fail("a game of no length");
    // Equal points fail whoever won: with 121 to 121 both comparisons hold.
    if (r.youWon ? r.you <= r.me : r.me <= r.you) return fail("the winner has fewer points");
    return r;
}

namespace {

// Reads results line by line, each game once.
class Scanner {
  public:
    // Keeps a reference to the callback, not a copy, so the callback must outlive the Scanner.
    explicit Scanner(const std::function<void(const ResultRecord&)>& each) : each_(each) {}

    void line(std::string_view line, bool tooLong) {
        // Blank and repeated lines are counted too, so that skippedLines holds line numbers of the
        // file, starting from 1.
        ++number_;
        if (tooLong) {
            scan.skippedLines.push_back(number_);
            return;
        }
        // A blank line is passed over without being reported as skipped.
        if (line.empty()) return;
        auto record = parseResult(line);
        if (!record) {
            scan.skippedLines.push_back(number_);
            return;
        }
        // A line that names a game already read is that game again (a line copied, a result
        // kept twice): it is counted once.
        if (!record->game.empty() &&
            !games_.insert(std::hash<std::string_view>{}(record->game)).second)
            return;
        // Counts only records handed on; skipped and repeated lines are not in it.
        ++scan.read;
        each_(*record);
    }

    ResultsScan scan;

  private:
    const std::function<void(const ResultRecord&)>& each_;
    std::size_t number_ = 0;
    std::unordered_set<std::size_t> games_;
};

}  // namespace

ResultsScan scanResults(std::string_view text,
                        const std::function<void(const ResultRecord&)>& each) {
    Scanner scanner(each);
    std::size_t pos = 0;
    // For "a\nb" the lines are "a" and "b": the last one needs no newline, and a newline at the
    // very end adds no empty line.
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        scanner.line(line, line.size() > kLongestResultLine);
    }
    return std::move(scanner.scan);
}

ResultsScan scanResultsFile(const std::filesystem::path& file,
                            const std::function<void(const ResultRecord&)>& each) {
    detail::Opened opened = detail::openRegular(file, O_RDONLY, 0, false, "cannot read");
    if (!opened) {
        ResultsScan scan;
        // A missing file is no failure: the scan comes back empty and ok, as when no game has been
        // finished yet.
        if (opened.error != ENOENT) scan.outcome = opened.outcome;
        return scan;
    }
    const Outcome tooLarge =
        Outcome::failed(shownName(file) + " is larger than any results file (more than " +
                        std::to_string(kLargestResults >> 30) + " GiB); it was not read");
    struct stat st {};
    // Refuses a file that is too large before any of it is read. If fstat fails, the limit given
    // to forEachLine still applies.
    if (::fstat(opened.fd.get(), &st) == 0 &&
        static_cast<std::uint64_t>(st.st_size) > kLargestResults) {
        ResultsScan scan;
        scan.outcome = tooLarge;
        return scan;
    }
    Scanner scanner(each);
    const int error = detail::forEachLine(
        opened.fd.get(), kLongestResultLine,
        [&scanner](std::string_view line, bool tooLong) { scanner.line(line, tooLong); },
        kLargestResults);
    // The counts so far are dropped with the scanner, but each may already have been called for
    // earlier records, so a caller that adds things up must look at the outcome before using them.
    if (error != 0) {
        // A file that grew past the cap while it was read is as one larger than it.
        ResultsScan scan;
        scan.outcome = error == EFBIG ? tooLarge : failure("cannot read", file, error);
        return scan;
    }
    return std::move(scanner.scan);
}

ResultsFile readResults(const std::filesystem::path& file) {
    ResultsFile results;
    // If reading breaks off, records may hold the games read up to then while scan.outcome says
    // failed.
    results.scan =
        scanResultsFile(file, [&results](const ResultRecord& r) { results.records.push_back(r); });
    return results;
}

std::filesystem::path resultsFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "results";
}

// Formats before the file is opened, so a record that cannot be written does not create or touch
// the file.
Outcome appendResult(const std::filesystem::path& file, const ResultRecord& record) {
    std::string line = formatResult(record);
    if (line.empty())
        return Outcome::failed("cannot write the result: a field of it cannot be written");
    line += '\n';
    struct stat before {};
    // Asked before the open, because O_CREAT does not tell whether the file was already there.
    const bool existed = ::lstat(file.c_str(), &before) == 0;
    detail::Opened opened =
        detail::openRegular(file, O_RDWR | O_APPEND | O_CREAT, 0600, false, "cannot write");
    if (!opened) return opened.outcome;
    const Fd fd = std::move(opened.fd);
    // Two games ending at once take turns; readers never wait.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return failure("cannot lock", file, errno);
    }
    struct stat st {};
    // Taken after the lock: another game may have added a line while this one waited, and both the
    // last byte and the length to cut back to depend on the size being current.
    if (::fstat(fd.get(), &st) != 0) return failure("cannot write", file, errno);
    // Starts as a newline so that an empty file counts as ending in a whole line.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd.get(), &last, 1, st.st_size - 1) != 1) {
        return failure("cannot read", file, errno);
    }
    // If the file ends in a line cut short, the newline closes it off. The scan then skips just
    // that broken line, where otherwise the new result would be joined to it and lost too.
    if (last != '\n') line.insert(line.begin(), '\n');
    // The length includes the newline at the end and the one that may have been put in front.
    // Nothing has been written yet, so there is nothing to take back.
    if (line.size() > kLongestLine)
        return Outcome::failed("cannot write the result: its line is too long");
    int error = detail::writeAll(fd.get(), line);
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    // fsync covers the file's content; a new file's name is an entry in the folder, which has to
    // be synced as well to outlast a crash.
    if (error == 0 && !existed) error = detail::syncFolder(file.parent_path());
    if (error != 0) {
        // Take back a line written in part; the lock keeps other games' lines out meanwhile.
        if (::ftruncate(fd.get(), st.st_size) == 0) ::fsync(fd.get());
        // Reports the first error, from the write or the sync, whether or not cutting the file
        // back worked.
        return failure("cannot write", file, error);
    }
    return {};
}

}  // namespace crib::store
