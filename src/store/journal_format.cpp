/*
 * Turns a journal's text into header, records and settings, and stops at the first fault, saying
 * where it is. Parser::run splits the text at line feeds, and line passes each one to firstLine,
 * headerLine or bodyLine, which fill one shared result. Meanwhile run notes the byte offsets at
 * which the file can be cut after a record, and JournalWriter uses them to continue a game. After
 * the loop the fault may be reworded, or turned into noHeader when the game's terms are not known.
 * What was read before a fault stays in the result.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "store/file_util.hpp"
#include "store/journal.hpp"

namespace crib::store {
namespace {

using detail::failure;
using detail::Fd;
using detail::isTimestamp;
using detail::Number;
using detail::ParsedJournal;
using detail::readNumber;

// Reads a journal line by line and stops at the first fault, which it describes.
class Parser {
  public:
    // Builds on member state that nothing resets, so one Parser reads one text.
    ParsedJournal run(std::string_view text);

  private:
    // Each reads one line of its part of the file; false when the line is at fault.
    bool firstLine(std::string_view word, std::string_view value);
    bool headerLine(std::string_view word, std::string_view value);
    bool bodyLine(std::string_view word, std::string_view value, bool& record);
    bool line(std::string_view whole, bool& record);
    // Returns false so that a caller can note the fault and stop the reading in a single return
    // statement. line_ has to count the faulty line already.
    bool damage(JournalDamage kind, const std::string& what) {
        JournalReading& r = parsed_.reading;
        r.damage = kind;
        r.damageLine = line_;
        r.description = "line " + std::to_string(line_) + " " + what;
        return false;
    }

    // A fault at a line told in the words of what is there, when that is not a journal's
    // text at all: line ends of another system, or binary data.
    void describeWhatWasFound(std::string_view text);

    ParsedJournal parsed_;
    // Another name for the journal inside parsed_, so what is stored through it is part of what
    // run returns.
    Journal& journal_ = parsed_.reading.journal;
    std::size_t lineStart_ = 0;  // the offset of the line being read
    bool haveProgram_ = false;
    bool haveStarted_ = false;
    // Set by the first body line after a whole header; from then on a header line is out of place.
    bool inBody_ = false;
    std::size_t line_ = 0;
};

bool Parser::firstLine(std::string_view word, std::string_view value) {
    JournalReading& r = parsed_.reading;
    std::uint64_t version = 0;
    // A number above 1000000 makes the file no journal at all, rather than one of a newer format.
    if (word != kJournalFormatWord || readNumber(value, 1000000, version) != Number::ok) {
        damage(JournalDamage::notAJournal, "is not the first line of a crib journal");
        r.description = "not a crib journal";
        return false;
    }
    if (version != kJournalVersion) {
        damage(JournalDamage::otherVersion, "");
        const std::string mine = std::to_string(kJournalVersion);
        r.description = version > kJournalVersion
                            ? "written by a newer crib, in journal format " +
                                  std::to_string(version) + "; this crib reads format " + mine
                            : "written in journal format " + std::to_string(version) +
                                  ", older than any this crib reads (format " + mine + ")";
        return false;
    }
    journal_.version = static_cast<int>(version);
    return true;
}

// True when `partial`, a last line without its line feed, could be the start of a body record
// cut off as it was written: anything else there (a long line, a carriage return, a byte no
// record has) is damage, not a record cut short.
bool couldStartRecord(std::string_view partial) {
    constexpr std::size_t kLongestBodyRecord = 64;
    constexpr std::string_view kWords[] = {"seed", "key", "end", "set"};
    if (partial.size() > kLongestBodyRecord) return false;
    const std::size_t space = partial.find(' ');
    const std::string_view word = partial.substr(0, space);
    if (space == std::string_view::npos) {
        // Without a space the word itself may be cut: "se" can still become seed or set, and "en"
        // can become end.
        return std::any_of(std::begin(kWords), std::end(kWords),
                           [word](std::string_view w) { return w.starts_with(word); });
    }
    const std::string_view value = partial.substr(space + 1);
    auto all = [value](auto ok) { return std::all_of(value.begin(), value.end(), ok); };
    // Ten digits are enough for the greatest seed, 4294967295. An empty value passes, as the cut
    // may fall right after the space.
    if (word == "seed" || word == "key")
        return value.size() <= 10 && all([](char c) { return c >= '0' && c <= '9'; });
    if (word == "end") return all([](char c) { return c >= 'a' && c <= 'z'; });
    if (word == "set") {
        const std::size_t split = value.find(' ');
        const std::string_view name = value.substr(0, split);
        if (!name.empty() && !isJournalName(name)) return false;
        // Without a second space the name may still have been growing, so there is no value to
        // check yet.
        if (split == std::string_view::npos) return true;
        const std::string_view setting = value.substr(split + 1);
        // A space at the end passes here, since more of the value could have followed it; in a
        // whole line isJournalValue decides.
        return setting.empty() ||
               (setting.front() != ' ' && std::all_of(setting.begin(), setting.end(), [](char c) {
                    return c >= 0x20 && c <= 0x7e;
                }));
    }
    return false;
}

// "program" and "started" are taken once each, in either order. Option lines may repeat and may
// stand before, between or after them.
bool Parser::headerLine(std::string_view word, std::string_view value) {
    // For an option line this refers to haveStarted_, but neither the test below nor the option
    // branch looks at it.
    bool& have = word == "program" ? haveProgram_ : haveStarted_;
    if (inBody_ || (word != "option" && have))
        return damage(JournalDamage::outOfPlace, "is a header line out of its place");
    if (word == "option") {
        // The first space alone splits name from value: "option deck two packs" gives the name
        // "deck" and the value "two packs".
        const std::size_t split = value.find(' ');
        const std::string_view name = value.substr(0, split);
        const std::string_view setting =
            split == std::string_view::npos ? std::string_view{} : value.substr(split + 1);
        if (!isJournalName(name) || !isJournalValue(setting))
            return damage(JournalDamage::garbage, "is not an option");
        journal_.options.emplace_back(name, setting);
        return true;
    }
    if (word == "program" ? !isJournalValue(value) : !isTimestamp(value))
        return damage(JournalDamage::garbage, "is not a " + std::string(word) + " line");
    (word == "program" ? journal_.program : journal_.started) = value;
    have = true;
    return true;
}

bool Parser::bodyLine(std::string_view word, std::string_view value, bool& record) {
    if (!haveProgram_ || !haveStarted_)
        return damage(JournalDamage::outOfPlace, "comes before the header is whole");
    // Set before the value is checked, so a whole first record with a bad value is a fault of the
    // body, and run does not turn it into noHeader.
    inBody_ = true;
    if (word == "end") {
        if (!isJournalWord(value)) return damage(JournalDamage::garbage, "is not an end line");
        // `record` stays false, so run notes no cutting offset for the end line, and continuing
        // the game cuts it off.
        journal_.ended = std::string(value);
        return true;
    }
    if (word == "set") {
        const std::size_t split = value.find(' ');
        const std::string_view name = value.substr(0, split);
        const std::string_view setting =
            split == std::string_view::npos ? std::string_view{} : value.substr(split + 1);
        if (!isJournalName(name) || !isJournalValue(setting))
            return damage(JournalDamage::garbage, "is not a set line");
        // The count of records so far is the index of the record that the setting comes before:
        // after three records it is 3. lineOf relies on this.
        journal_.settings.push_back(
            {journal_.records.size(), std::string(name), std::string(setting)});
        return true;
    }
    const bool isSeed = word == "seed";
    std::uint64_t number = 0;
    // The limit differs by record, and a number above it is told apart from text that is no
    // number, so the two get different descriptions.
    switch (readNumber(value, isSeed ? 0xffffffffu : kHighestJournalKey, number)) {
        case Number::garbage:
            return damage(JournalDamage::garbage, "is not a " + std::string(word) + " line");
        case Number::outOfRange:
            return damage(JournalDamage::outOfRange,
                          "holds a " + std::string(word) + " out of range");
        case Number::ok:
            break;
    }
    journal_.records.push_back({isSeed ? JournalRecord::Kind::seed : JournalRecord::Kind::key,
                                static_cast<std::uint32_t>(number)});
    record = true;
    return true;
}

bool Parser::line(std::string_view whole, bool& record) {
    const std::size_t space = whole.find(' ');
    const std::string_view word = whole.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view{} : whole.substr(space + 1);
    // The first line is judged by its place, whatever its word. After an end line nothing more is
    // taken, not even a second end line.
    if (line_ == 1) return firstLine(word, value);
    if (journal_.ended) return damage(JournalDamage::outOfPlace, "comes after the end line");
    if (word == "program" || word == "started" || word == "option") return headerLine(word, value);
    if (word == "seed" || word == "key" || word == "end" || word == "set")
        return bodyLine(word, value, record);
    // A proper word with a value, such as "undo 3", is named as an unknown record; a line without
    // that form is garbage.
    if (isJournalWord(word) && !value.empty())
        return damage(JournalDamage::unknownRecord,
                      "is an unknown record, \"" + std::string(word) + "\"");
    return damage(JournalDamage::garbage, "is not a journal record");
}

// Rewords the description alone; the kind and the line number of the fault stay as they were.
void Parser::describeWhatWasFound(std::string_view text) {
    JournalReading& r = parsed_.reading;
    const std::size_t nl = text.find('\n', lineStart_);
    const std::string_view line = text.substr(lineStart_, std::min(nl, text.size()) - lineStart_);
    // Bounds the check, so a large file without line feeds is not examined to its end.
    const std::string_view start = line.substr(0, kLongestJournalLine + 1);
    std::string found;
    if (!detail::isText(start)) {
        found = "holds binary data, not text";
    } else if (!line.empty() && line.back() == '\r' && nl != std::string_view::npos) {
        // Lines are split at the line feed, which leaves the carriage return as the last character
        // of the line.
        found = "has Windows line ends (CR LF), where a journal has a line feed alone";
    } else if (nl == std::string_view::npos && line.find('\r') != std::string_view::npos) {
        // There is no line feed from here on, so `line` is the whole rest of the text.
        found = "has carriage returns (CR) for line ends, where a journal has line feeds";
    } else {
        return;
    }
    r.description =
        line_ == 1 ? "the file " + found : "line " + std::to_string(line_) + " " + found;
}

ParsedJournal Parser::run(std::string_view text) {
    JournalReading& r = parsed_.reading;
    // The loop would not run for empty text and would report no fault, so the fault is filled in
    // here.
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
        lineStart_ = pos;
        const std::size_t nl = text.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (end - pos > kLongestJournalLine) {
            damage(line_ == 1 ? JournalDamage::notAJournal : JournalDamage::garbage,
                   "is longer than any record");
            break;
        }
        // A last line without its line feed is not parsed even when it looks whole: "key 1" may be
        // the beginning of "key 12".
        if (nl == std::string_view::npos) {
            if (line_ == 1) {
                damage(JournalDamage::notAJournal, "is cut short");
            } else if (haveProgram_ && haveStarted_ && couldStartRecord(text.substr(pos))) {
                damage(JournalDamage::cutShort, "is cut short");
            } else {
                damage(JournalDamage::garbage, "is not a record (the last line, without its end)");
            }
            break;
        }
        bool record = false;
        // `record` is set for seeds and keys alone, so a setting is recognised by the growth of
        // this list.
        const std::size_t settings = journal_.settings.size();
        if (!line(text.substr(pos, nl - pos), record)) break;
        const bool isSetting = journal_.settings.size() != settings;
        if (!inBody_) r.headerLines = line_;
        pos = nl + 1;
        // Unlike the cutting offsets below, this also moves past an end line.
        r.cleanBytes = pos;
        // Say the header ends at byte 80. "set pace 2" moves headerEnd to 91, "key 5" adds a
        // record end at 97, and "set pace 3" moves that end to 108. "end won" brings cleanBytes to
        // 116 but leaves the record end at 108. Keeping no records therefore still keeps the
        // settings made before the first one.
        if (record) {
            parsed_.recordEnds.push_back(pos);
        } else if (!inBody_ || (isSetting && parsed_.recordEnds.empty())) {
            parsed_.headerEnd = pos;
        } else if (isSetting) {
            parsed_.recordEnds.back() = pos;  // a setting goes with the record before it
        }
    }
    if (r.damage != JournalDamage::none) describeWhatWasFound(text);
    if (haveProgram_ && haveStarted_ && !inBody_ && r.damage != JournalDamage::none) {
        // Damage among the options: the game's terms are not known, so nothing of it is
        // played back on terms that might not be its own.
        r.damage = JournalDamage::noHeader;
        r.description += ", so the game's terms are not known";
    }
    if ((!haveProgram_ || !haveStarted_) && r.damage != JournalDamage::otherVersion &&
        r.damage != JournalDamage::notAJournal) {
        // Without its program and its start the game's terms are not known: nothing of it
        // can be played back or continued.
        const std::string what = r.description.empty() ? "" : " (" + r.description + ")";
        r.damage = JournalDamage::noHeader;
        if (r.damageLine == 0) r.damageLine = line_ + 1;
        r.description = std::string("the header is not whole") + what;
    }
    return parsed_;
}

}  // namespace

bool isJournalName(std::string_view name) { return detail::isNameOf(name, "-_"); }

// Printable ASCII, spaces inside only: what a line can carry and give back unchanged.
bool isJournalValue(std::string_view value) { return detail::isPrintable(value, true); }

bool isJournalWord(std::string_view word) { return detail::isLowerWord(word); }

Outcome JournalReading::outcome() const {
    // Other damage, such as cutShort, garbage or outOfRange, still counts as usable, because the
    // records before it were read and can be played back.
    const bool usable = damage != JournalDamage::otherVersion &&
                        damage != JournalDamage::notAJournal && damage != JournalDamage::noHeader &&
                        damage != JournalDamage::tooLarge && damage != JournalDamage::unreadable;
    return usable ? Outcome() : Outcome::failed(description);
}

std::size_t JournalReading::lineOf(std::size_t index) const {
    const auto& settings = journal.settings;
    const auto sets = std::count_if(settings.begin(), settings.end(),
                                    [index](const JournalSetting& s) { return s.before <= index; });
    return headerLines + index + 1 + static_cast<std::size_t>(sets);
}

JournalReading unreadableJournal(const std::filesystem::path& file, int error, const Outcome& why) {
    JournalReading r;
    // The size limit passed to readAll shows up as EFBIG. The shift by 20 turns bytes into MiB.
    if (error == EFBIG) {
        r.damage = JournalDamage::tooLarge;
        r.description = shownName(file) + " is larger than any game's journal (more than " +
                        std::to_string(kLargestJournal >> 20) + " MiB)";
    } else {
        r.damage = JournalDamage::unreadable;
        // A caller with a reason of its own passes it on; an ok `why` means the text has to be
        // built from the error number.
        r.description = (why.ok() ? failure("cannot read", file, error) : why).reason();
    }
    return r;
}

namespace detail {
// A new Parser for each call, as its state carries over from line to line.
ParsedJournal parseJournalLines(std::string_view text) { return Parser().run(text); }
}  // namespace detail

JournalReading parseJournal(std::string_view text) {
    return detail::parseJournalLines(text).reading;
}

// Takes no lock, so a journal in play can be read as well; a line half written at that moment is
// then reported as damage.
JournalReading readJournal(const std::filesystem::path& file, bool followLinks) {
    detail::Opened opened = detail::openRegular(file, O_RDONLY, 0, followLinks);
    if (!opened) return unreadableJournal(file, opened.error, opened.outcome);
    std::string text;
    if (const int error = detail::readAll(opened.fd.get(), text, kLargestJournal); error != 0)
        return unreadableJournal(file, error);
    return parseJournal(text);
}

}  // namespace crib::store
