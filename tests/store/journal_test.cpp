/*
 * Checks the journal of a game from both sides: the bytes JournalWriter puts in the file, and what
 * parseJournal and readJournal make of text and files, whole or damaged. A writer from create
 * starts with the header and adds a line for each record; one from resume has only read the file,
 * and continueAfter must say how many records to keep before more can be added. A reading carries
 * the records before the first fault, the kind and line of the fault, and the length of the clean
 * part. Expected files are spelled as kHead, the five header lines, and the record lines after it.
 * Tests that limit the file size or give up rights do so in a child process, so that the test
 * program itself is not changed.
 */
#include "store/journal.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "store/journal_folder.hpp"
#include "store/journal_writer.hpp"
#include "support/journal_fixtures.hpp"
#include "support/store_test_child.hpp"

namespace crib::store {
namespace {

namespace fs = std::filesystem;
using testing::contents;
using testing::filesIn;
using testing::inChild;
using testing::kHead;
using testing::kHeader;
using testing::kHeadLines;
using testing::kStart;
using testing::ScratchFolder;
using testing::writeFile;
using Kind = JournalRecord::Kind;

TEST(StoreJournal, WrittenAsDocumentedAndReadBack) {
    ScratchFolder dir;
    fs::path file;
    {
        JournalWriter w = JournalWriter::create(dir.path(), kHeader);
        ASSERT_TRUE(w.outcome().ok()) << w.outcome().reason();
        EXPECT_TRUE(w.writing());
        file = w.path();
        // The values are the ends of the ranges: 4294967295 is the largest seed of 32 bits, 0 the
        // smallest of both kinds, and kHighestJournalKey is 256, as the text below shows.
        w.seed(4294967295u);
        w.key(65);
        w.key(0);
        w.key(kHighestJournalKey);
        w.seed(0);
        w.end("over");
        EXPECT_TRUE(w.outcome().ok()) << w.outcome().reason();
        // An end record closes the journal without being a failure: outcome stays good while
        // writing turns false.
        EXPECT_FALSE(w.writing());
        w.key(13);  // after the end: nothing
    }
    EXPECT_EQ(file.parent_path(), dir.path());
    // Date and time in the name come from the start in the header, 2026-12-22T05:38:04Z, not from
    // the clock. The number after them is left open, since only its being there matters.
    EXPECT_TRUE(std::regex_match(file.filename().string(),
                                 std::regex(R"(game-20261222-053804-\d+\.journal)")))
        << file;
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{file.filename()})
        << "no temporary file is left";
    const std::string text = contents(file);
    EXPECT_EQ(text, kHead + "seed 4294967295\nkey 65\nkey 0\nkey 256\nseed 0\nend over\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mode is compared in full: the owner may read and write, and nobody else has any right to
    // the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const JournalReading r = readJournal(file);
    EXPECT_EQ(r.damage, JournalDamage::none) << r.description;
    EXPECT_TRUE(r.outcome().ok());
    // The clean part takes in the end line, although the end is not among the records but in
    // ended.
    EXPECT_EQ(r.cleanBytes, text.size());
    EXPECT_EQ(r.journal.version, 1);
    EXPECT_EQ(r.journal.program, "1.0.0");
    EXPECT_EQ(r.journal.started, "2026-12-22T05:38:04Z");
    EXPECT_EQ(r.journal.options, (JournalOptions{{"rules", "standard"}, {"pace", "fast"}}));
    EXPECT_EQ(r.journal.records, (std::vector<JournalRecord>{{Kind::seed, 4294967295u},
                                                             {Kind::key, 65},
                                                             {Kind::key, 0},
                                                             {Kind::key, 256},
                                                             {Kind::seed, 0}}));
    EXPECT_EQ(r.journal.ended, "over");
}

TEST(StoreJournal, WhatCannotBeWrittenIsAFailureNotARecord) {
    ScratchFolder dir;
    JournalWriter w = JournalWriter::create(dir.path(), kHeader);
    w.key(1);
    // 257 is one past the highest key. The refusal also stops the writer: key 2 is valid but is
    // not written, because a journal with a record missing in the middle would play back as
    // another game.
    w.key(257);
    EXPECT_FALSE(w.outcome().ok());
    w.key(2);
    EXPECT_EQ(contents(w.path()), kHead + "key 1\n");

    // Each header breaks one rule: an empty program, a line feed in the program, which would split
    // its line in two, a capital in an option's name, and a value that starts with a space. None
    // may leave a file, so the count below stays at the one journal made above.
    for (const JournalHeader& bad :
         {JournalHeader{"", {}, kStart}, JournalHeader{"1.0\n", {}, kStart},
          JournalHeader{"1.0", {{"Pace", "fast"}}, kStart},
          JournalHeader{"1.0", {{"pace", " fast"}}, kStart}}) {
        EXPECT_FALSE(JournalWriter::create(dir.path(), bad).outcome().ok()) << bad.program;
    }
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST(StoreJournal, ALastRecordCutAtAnyByteReadsAsTheRecordsBeforeIt) {
    const std::string whole = kHead + "seed 7\nkey 65\nkey 256\n";
    const std::size_t lastStart = whole.size() - std::strlen("key 256\n");
    const std::vector<JournalRecord> before{{Kind::seed, 7}, {Kind::key, 65}};
    // The first cut falls right after a line feed and leaves a whole, shorter journal with no
    // damage. The seven others leave 1 to 7 bytes of the last record. Even "key 256" without its
    // line feed is no record: "key 25" looks just as complete, and would be the wrong key.
    for (std::size_t cut = lastStart; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const JournalReading r = parseJournal(std::string_view(whole).substr(0, cut));
        EXPECT_EQ(r.journal.records, before);
        EXPECT_EQ(r.cleanBytes, lastStart);
        EXPECT_TRUE(r.outcome().ok());
        if (cut == lastStart) {
            EXPECT_EQ(r.damage, JournalDamage::none);
        } else {
            EXPECT_EQ(r.damage, JournalDamage::cutShort);
            EXPECT_EQ(r.damageLine, kHeadLines + 3);
            EXPECT_EQ(r.description, "line 8 is cut short");
        }
    }
    EXPECT_EQ(parseJournal(whole).journal.records.size(), 3u);
}

TEST(StoreJournal, AResumedGameGoesOnWhereTheLastWholeRecordEnds) {
    ScratchFolder dir;
    const std::string whole = kHead + "seed 7\nkey 65\nkey 256\n";
    const std::size_t lastStart = whole.size() - std::strlen("key 256\n");
    const fs::path file = dir / "game-20261222-053804-1.journal";
    // Unlike the test before, this loop takes in the whole length, where all three records stay
    // and key 13 becomes the fourth.
    for (std::size_t cut = lastStart; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        writeFile(file, whole.substr(0, cut));
        JournalWriter w = JournalWriter::resume(file);
        ASSERT_TRUE(w.outcome().ok()) << w.outcome().reason();
        // resume only reads. Nothing can be added until continueAfter has cut the file back to a
        // whole record, or the new line would be joined to the cut one.
        EXPECT_FALSE(w.writing());
        w.continueAfter(w.reading().journal.records.size());
        w.key(13);
        EXPECT_TRUE(w.outcome().ok()) << w.outcome().reason();
        EXPECT_EQ(contents(file),
                  whole.substr(0, cut == whole.size() ? cut : lastStart) + "key 13\n");
        EXPECT_EQ(filesIn(dir.path()).size(), 1u) << "a record cut short is not worth keeping";
    }
}

// A body with one fault in it and what the reading must say of it. The header before it is whole,
// so each of these journals can still be played up to the fault.
struct DamageCase {
    const char* name;
    std::string body;  // after kHead
    JournalDamage damage;
    std::size_t bodyLine;  // the line of the fault, counted in the body from 1
    // Counts seeds and keys alone. In the case of a record after the end the fault is on the third
    // line but only 1 record is kept, since the end line is none.
    std::size_t recordsKept;
};

// A number of the right form but too large is outOfRange, while a wrong form is garbage: key 257
// against key 065. Twenty nines are more than 64 bits hold, so the number must be found too large
// and not wrap round to a valid seed. The binary case gives its length, 10, because it holds a
// NUL.
const DamageCase kDamage[] = {
    {"empty line", "key 1\n\nkey 2\n", JournalDamage::garbage, 2, 1},
    {"negative key", "key -1\n", JournalDamage::garbage, 1, 0},
    {"key past 256", "key 1\nkey 257\n", JournalDamage::outOfRange, 2, 1},
    {"seed past 32 bits", "seed 4294967296\n", JournalDamage::outOfRange, 1, 0},
    {"twenty digits", "seed 99999999999999999999\n", JournalDamage::outOfRange, 1, 0},
    {"leading zero", "key 065\n", JournalDamage::garbage, 1, 0},
    {"a letter after the number", "key 6x\n", JournalDamage::garbage, 1, 0},
    {"carriage return", "key 65\r\n", JournalDamage::garbage, 1, 0},
    {"two spaces", "key  65\n", JournalDamage::garbage, 1, 0},
    {"no value", "key\n", JournalDamage::garbage, 1, 0},
    {"unknown record", "key 1\nundo 3\n", JournalDamage::unknownRecord, 2, 1},
    {"binary", std::string("key 1\n\0\xff\x13\n", 10), JournalDamage::garbage, 2, 1},
    {"option after a key", "key 1\noption pace slow\n", JournalDamage::outOfPlace, 2, 1},
    {"second program line", "key 1\nprogram 2.0\n", JournalDamage::outOfPlace, 2, 1},
    {"a record after the end", "key 1\nend over\nkey 2\n", JournalDamage::outOfPlace, 3, 1},
    {"end word in capitals", "end Over\n", JournalDamage::garbage, 1, 0},
    // A last line without its line feed is a record cut short only while it could be one.
    {"a last line longer than any record", "key 1\n" + std::string(100, '7'),
     JournalDamage::garbage, 2, 1},
    {"lines ended by carriage returns", "key 1\nkey 2\rkey 3\r", JournalDamage::garbage, 2, 1},
    {"a last line with a byte no record has", "key 1\nkey 6\x01", JournalDamage::garbage, 2, 1},
    {"a last line of no record", "key 1\nhello", JournalDamage::garbage, 2, 1},
    {"a line longer than any record", "key 1\n" + std::string(5000, 'k') + "\nkey 2\n",
     JournalDamage::garbage, 2, 1},
    {"a set line without a value", "key 1\nset hints\n", JournalDamage::garbage, 2, 1},
};

TEST(StoreJournal, DamageStopsTheReadingAtTheLineBeforeIt) {
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        const std::string text = kHead + c.body;
        const JournalReading r = parseJournal(text);
        EXPECT_EQ(r.damage, c.damage) << r.description;
        EXPECT_EQ(r.damageLine, kHeadLines + c.bodyLine);
        EXPECT_EQ(r.journal.records.size(), c.recordsKept);
        // Damage after the header does not make the reading a failure: outcome stays good, and
        // damage tells why it stopped.
        EXPECT_TRUE(r.outcome().ok());
        EXPECT_EQ(r.journal.program, "1.0.0");
        EXPECT_NE(r.description.find("line " + std::to_string(kHeadLines + c.bodyLine) + " "),
                  std::string::npos)
            << r.description;
        // The clean part is exactly the lines before the fault.
        std::size_t cleanEnd = 0;
        for (std::size_t line = 1; line < kHeadLines + c.bodyLine; ++line) {
            cleanEnd = text.find('\n', cleanEnd) + 1;
        }
        EXPECT_EQ(r.cleanBytes, cleanEnd);
    }
}

// A record being written when the game stopped is at most a record's start: every cut of
// every kind of record reads as a record cut short.
TEST(StoreJournal, EveryStartOfARecordIsCutShortNotDamage) {
    for (const std::string line :
         {"seed 4294967295", "key 256", "end abandoned", "set pace slow"}) {
        // The empty start is left out, as the file would then end cleanly after key 1, and so is
        // the whole line, which only lacks its line feed.
        for (std::size_t cut = 1; cut < line.size(); ++cut) {
            const JournalReading r = parseJournal(kHead + "key 1\n" + line.substr(0, cut));
            EXPECT_EQ(r.damage, JournalDamage::cutShort) << line.substr(0, cut);
        }
    }
}

// A damaged last line is put aside whole with the rest: the game goes on from the last record,
// and the bytes are kept.
TEST(StoreJournal, ADamagedLastLineIsKeptAsideWhole) {
    ScratchFolder dir;
    const fs::path file = dir / "game-20261222-053804-1.journal";
    // There is no line feed after seed 7, so all the rest is one last line. The carriage returns
    // in it can stand in no record, and that makes it garbage and not a record cut short.
    const std::string text = kHead + "seed 7\nkey 65\rkey 66\rkey 67\r";
    writeFile(file, text);
    JournalWriter w = JournalWriter::resume(file);
    ASSERT_TRUE(w.outcome().ok()) << w.outcome().reason();
    EXPECT_EQ(w.reading().damage, JournalDamage::garbage);
    // One record was read, so this keeps seed 7 and cuts the rest. Where a cut record would simply
    // be dropped, damage is first copied to the file that keptAside names.
    w.continueAfter(w.reading().journal.records.size());
    ASSERT_TRUE(w.outcome().ok()) << w.outcome().reason();
    EXPECT_EQ(contents(file), kHead + "seed 7\n");
    EXPECT_EQ(w.keptAside(), dir / "game-20261222-053804-1.journal.damaged");
    // The copy is the complete former file, header and good record too, not just the bytes that
    // were cut.
    EXPECT_EQ(contents(w.keptAside()), text);
}

// A set record goes with the record before it: kept when the game goes on from there, read
// with the place it stands.
TEST(StoreJournal, ASettingIsReadWhereItStandsAndKeptWithTheRecordBeforeIt) {
    ScratchFolder dir;
    fs::path file;
    {
        JournalWriter w = JournalWriter::create(dir.path(), kHeader);
        file = w.path();
        w.seed(7);
        w.key(63);
        w.set("hints", "on");
        w.key(63);
        w.set("pace", "slow");
        ASSERT_TRUE(w.outcome().ok()) << w.outcome().reason();
    }
    EXPECT_EQ(contents(file), kHead + "seed 7\nkey 63\nset hints on\nkey 63\nset pace slow\n");
    JournalWriter w = JournalWriter::resume(file);
    const JournalReading& r = w.reading();
    EXPECT_EQ(r.damage, JournalDamage::none) << r.description;
    // The first number is how many records stand before the setting: hints comes after seed 7 and
    // key 63, so 2, and pace after one key more, so 3. Settings are not records themselves.
    EXPECT_EQ(r.journal.settings,
              (std::vector<JournalSetting>{{2, "hints", "on"}, {3, "pace", "slow"}}));
    EXPECT_EQ(r.lineOf(0), kHeadLines + 1);
    // Record 2 is the third record but on the fourth line after the header, because the set line
    // for hints stands before it. lineOf must count such lines.
    EXPECT_EQ(r.lineOf(2), kHeadLines + 4);
    // Three records are all there are, and set pace slow follows the third. A cut straight after
    // that record would lose the setting.
    w.continueAfter(3);
    w.key(13);
    EXPECT_EQ(contents(file),
              kHead + "seed 7\nkey 63\nset hints on\nkey 63\nset pace slow\nkey 13\n");
    EXPECT_EQ(filesIn(dir.path()).size(), 1u) << "nothing was cut, nothing kept aside";

    w.set("Hints", "on");  // no name of the format
    EXPECT_FALSE(w.outcome().ok());
}

// A file far larger than any game's is refused as it is opened, never read into memory.
TEST(StoreJournal, AFileLargerThanAnyGamesIsRefusedUnread) {
    ScratchFolder dir;
    const fs::path file = dir / "game-20261222-053804-1.journal";
    writeFile(file, kHead);
    fs::resize_file(file, std::uintmax_t{1} << 41);  // 2 TiB, sparse
    const JournalReading r = readJournal(file);
    EXPECT_EQ(r.damage, JournalDamage::tooLarge) << r.description;
    EXPECT_FALSE(r.outcome().ok());
    // The writer is a failure, but its reading can still be asked for the reason.
    JournalWriter w = JournalWriter::resume(file);
    EXPECT_FALSE(w.outcome().ok());
    EXPECT_EQ(w.reading().damage, JournalDamage::tooLarge);
    EXPECT_EQ(markAbandoned(file).ok(), false);
    EXPECT_EQ(fs::file_size(file), std::uintmax_t{1} << 41) << "left as it was";
}

// Only regular files are read, never through a link, and a FIFO never blocks.
TEST(StoreJournal, OnlyARegularFileIsReadAndNoLinkIsFollowed) {
    ScratchFolder dir;
    const fs::path target = dir / "elsewhere";
    // The target is a good unfinished journal, so what is refused below is refused for the link
    // and not for its content.
    writeFile(target, kHead + "key 1\n");
    const fs::path link = dir / "game-20261222-053804-1.journal";
    fs::create_symlink(target, link);
    const fs::path fifo = dir / "game-20261222-053804-2.journal";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const JournalReading throughLink = readJournal(link);
    EXPECT_EQ(throughLink.damage, JournalDamage::unreadable);
    EXPECT_NE(throughLink.description.find("symbolic link"), std::string::npos)
        << throughLink.description;
    // The second argument lets readJournal follow a link. It does not lift the rule on the kind of
    // file: the FIFO in the next call is refused all the same.
    EXPECT_EQ(readJournal(link, true).journal.records.size(), 1u) << "a file the user named";
    const JournalReading pipe = readJournal(fifo, true);
    EXPECT_NE(pipe.description.find("is a FIFO"), std::string::npos) << pipe.description;

    std::vector<std::string> passedOver;
    EXPECT_EQ(findUnfinished(dir.path(), &passedOver), std::nullopt);
    // The two are the link and the FIFO, which have names of journals. The file called elsewhere
    // has not, so it is neither found nor told of.
    EXPECT_EQ(passedOver.size(), 2u);
    EXPECT_FALSE(JournalWriter::resume(link).outcome().ok());
    EXPECT_FALSE(markAbandoned(link).ok());
    EXPECT_EQ(contents(target), kHead + "key 1\n") << "nothing written through the link";
}

// Here text is the whole file, not a body after kHead, since the fault lies in the header or
// before it.
struct WholeFileCase {
    const char* name;
    std::string text;
    JournalDamage damage;
    // What outcome().ok() must be. It is false in each row below, in contrast to the faults after
    // a whole header, which leave the reading usable.
    bool usable;
};

// The first line decides first: if it is not of a journal, or names another version, the rest is
// not judged. With a good first line, a missing, repeated or malformed header line gives noHeader.
// The thirtieth of February has the form of a time but is no day, so the form alone is not enough.
const WholeFileCase kWholeFile[] = {
    {"another format version", "crib-journal 2\nprogram 9.0\nkey 1\n", JournalDamage::otherVersion,
     false},
    {"not a journal", "hello\nkey 1\n", JournalDamage::notAJournal, false},
    {"empty file", "", JournalDamage::notAJournal, false},
    {"first line cut short", "crib-jour", JournalDamage::notAJournal, false},
    // Without a whole header the game's terms are not known: nothing can be played back.
    {"a key before the header is whole", "crib-journal 1\nprogram 1.0.0\nkey 1\n",
     JournalDamage::noHeader, false},
    {"a start that is no time", "crib-journal 1\nprogram 1.0.0\nstarted yesterday\n",
     JournalDamage::noHeader, false},
    {"a start that is no real day",
     "crib-journal 1\nprogram 1.0.0\nstarted 2026-02-30T10:00:00Z\nkey 1\n",
     JournalDamage::noHeader, false},
    {"a second program line", "crib-journal 1\nprogram 1.0.0\nprogram 1.0.0\nkey 1\n",
     JournalDamage::noHeader, false},
    {"no started line", "crib-journal 1\nprogram 1.0.0\n", JournalDamage::noHeader, false},
    {"the format line alone", "crib-journal 1\n", JournalDamage::noHeader, false},
};

TEST(StoreJournal, AForeignOrBrokenStartGivesNoRecords) {
    for (const WholeFileCase& c : kWholeFile) {
        SCOPED_TRACE(c.name);
        const JournalReading r = parseJournal(c.text);
        EXPECT_EQ(r.damage, c.damage) << r.description;
        EXPECT_EQ(r.outcome().ok(), c.usable);
        EXPECT_TRUE(r.journal.records.empty());
        EXPECT_FALSE(r.description.empty());
    }

    ScratchFolder dir;
    const JournalReading missing = readJournal(dir / "none.journal");
    // A file that is not there is unreadable, which keeps it apart from an empty one, which is
    // notAJournal.
    EXPECT_EQ(missing.damage, JournalDamage::unreadable);
    EXPECT_FALSE(missing.outcome().ok());
}

// What was found is said in its own words: another system's line ends, binary data, a
// damaged term, a version older or newer than this crib's.
TEST(StoreJournal, TheNoteSaysWhatWasFound) {
    struct Case {
        const char* name;
        std::string text;
        JournalDamage damage;
        std::string description;
    };
    // Both texts are a good journal with nothing but its line ends changed: here each line feed
    // becomes a carriage return and a line feed, and below it becomes a carriage return alone,
    // which leaves the file as one long line.
    std::string crlf;
    for (const char c : kHead + "seed 1\nkey 65\n")
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string cr = kHead + "seed 1\nkey 65\n";
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    // The binary texts give their lengths, as they hold NULs. The first literal is split after
    // \x7f because the E that follows is a hex digit and would be taken into the escape. The
    // picture has a CR LF in its first bytes and must still be called binary. A bad option line is
    // noHeader while it stands among the terms; the same word after a key is only out of place.
    const Case cases[] = {
        {"Windows line ends", crlf, JournalDamage::notAJournal,
         "the file has Windows line ends (CR LF), where a journal has a line feed alone"},
        {"carriage returns alone", cr, JournalDamage::notAJournal,
         "the file has carriage returns (CR) for line ends, where a journal has line feeds"},
        {"a program",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                     20),
         JournalDamage::notAJournal, "the file holds binary data, not text"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), JournalDamage::notAJournal,
         "the file holds binary data, not text"},
        {"binary data after the header", kHead + "key 1\n" + std::string("\0\x01\x02\n", 4),
         JournalDamage::garbage, "line 7 holds binary data, not text"},
        {"one line with a Windows end", kHead + "key 1\nkey 2\r\n", JournalDamage::garbage,
         "line 7 has Windows line ends (CR LF), where a journal has a line feed alone"},
        {"a damaged option", kHead + "option Length 61\nseed 1\n", JournalDamage::noHeader,
         "line 6 is not an option, so the game's terms are not known"},
        {"an option cut off", kHead + "option length\nseed 1\n", JournalDamage::noHeader,
         "line 6 is not an option, so the game's terms are not known"},
        {"a newer version", "crib-journal 2\nprogram 9.0\n", JournalDamage::otherVersion,
         "written by a newer crib, in journal format 2; this crib reads format 1"},
        {"an older version", "crib-journal 0\nprogram 0.1\n", JournalDamage::otherVersion,
         "written in journal format 0, older than any this crib reads (format 1)"},
        {"something else", "hello\n", JournalDamage::notAJournal, "not a crib journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalReading r = parseJournal(c.text);
        EXPECT_EQ(r.damage, c.damage);
        // The whole sentence is compared, so a change of wording in the reader needs the same
        // change in the table.
        EXPECT_EQ(r.description, c.description);
        // Damage where the terms stand is never played back on other terms.
        if (c.damage == JournalDamage::noHeader) {
            EXPECT_FALSE(r.outcome().ok());
        }
    }
}

TEST(StoreJournal, AJournalOfAnotherVersionIsNeverWritten) {
    ScratchFolder dir;
    const fs::path file = dir / "game-1.journal";
    const std::string text = "crib-journal 2\nprogram 9.0\nkey 1\n";
    writeFile(file, text);
    JournalWriter w = JournalWriter::resume(file);
    // The writer itself is good, for the file could be opened and read, while its reading is not.
    // The failure comes at continueAfter, the first step that would change the file.
    ASSERT_TRUE(w.outcome().ok()) << w.outcome().reason();
    EXPECT_FALSE(w.reading().outcome().ok());
    w.continueAfter(0);
    EXPECT_FALSE(w.outcome().ok());
    w.key(1);
    EXPECT_FALSE(markAbandoned(file).ok());
    // Neither the cut to 0 records, nor the key, nor the end record may have touched a byte.
    EXPECT_EQ(contents(file), text);
}

TEST(StoreJournal, KeepingFewerRecordsCopiesTheWholeFileAsideFirst) {
    ScratchFolder dir;
    const fs::path file = dir / "game-20261222-053804-1.journal";
    const std::string original = kHead + "seed 5\nkey 1\nkey 2\nkey 3\n";
    writeFile(file, original);
    {
        JournalWriter w = JournalWriter::resume(file);
        ASSERT_EQ(w.reading().journal.records.size(), 4u);
        // Keeps seed 5 and key 1. The two keys after them are sound records, not damage, yet the
        // whole file is copied aside before they are cut, so that nothing is lost by going back.
        w.continueAfter(2);
        w.key(9);
        EXPECT_TRUE(w.outcome().ok()) << w.outcome().reason();
    }
    EXPECT_EQ(contents(file), kHead + "seed 5\nkey 1\nkey 9\n");
    EXPECT_EQ(contents(file.string() + ".damaged"), original);

    // Damage in the middle: the records before it go on, the rest is kept aside too.
    const std::string damaged = kHead + "key 1\nzz\nkey 2\n";
    writeFile(file, damaged);
    {
        JournalWriter w = JournalWriter::resume(file);
        // A count above what was read means all of it: one record stands before the damage, so 99
        // keeps that one.
        w.continueAfter(99);
        w.key(4);
    }
    EXPECT_EQ(contents(file), kHead + "key 1\nkey 4\n");
    EXPECT_EQ(contents(file.string() + ".2.damaged"), damaged);
    EXPECT_EQ(contents(file.string() + ".damaged"), original) << "an earlier copy is kept";

    // No records at all kept: the header stays.
    {
        JournalWriter w = JournalWriter::resume(file);
        // Zero records is a valid count and cuts back to the end of the header. The terms of the
        // game stay, and the file still reads as a journal.
        w.continueAfter(0);
        w.seed(3);
    }
    EXPECT_EQ(contents(file), kHead + "seed 3\n");
}

TEST(StoreJournal, AFullDiskStopsTheJournalAtItsLastWholeRecord) {
    ScratchFolder dir;
    fs::path earlier;
    {
        JournalWriter w = JournalWriter::create(dir.path(), kHeader);
        w.key(1);
        w.end("over");
        earlier = w.path();
    }
    const std::string earlierText = contents(earlier);
    const testing::ChildOutcome out = inChild([&] {
        // Start is one second later than that of the earlier journal and there are no options, so
        // this header is shorter than kHead. The limit is therefore taken from the size of the
        // file and not from kHead.
        JournalWriter w = JournalWriter::create(dir.path(), {"1.0.0", {}, kStart + 1});
        if (!w.outcome().ok()) return "create failed: " + w.outcome().reason();
        struct stat st {};
        stat(w.path().c_str(), &st);
        testing::limitFileSize(static_cast<rlim_t>(st.st_size) + 40);
        int keys = 0;
        for (; keys < 100 && w.outcome().ok(); ++keys) w.key(keys % 10);
        w.key(1);
        // Neither the further key nor the end may leave a trace while the file is full: the
        // reading below has six records and no end.
        w.end("over");
        return w.path().string() + "\n" + w.outcome().reason();
    });
    ASSERT_EQ(out.status, 0);
    std::istringstream said(out.said);
    std::string path, error;
    std::getline(said, path);
    std::getline(said, error);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    const JournalReading r = readJournal(path);
    EXPECT_EQ(r.damage, JournalDamage::none) << "a record written in part is taken back";
    EXPECT_EQ(r.journal.records.size(), 6u) << "six lines of 6 bytes fit in 40";
    EXPECT_FALSE(r.journal.ended);
    EXPECT_EQ(contents(earlier), earlierText);

    // A header that does not fit leaves nothing behind.
    const testing::ChildOutcome tooSmall = inChild([&] {
        // 20 bytes hold the 15 of the format line but not the second line, so the writing fails
        // inside the header. The count of 2 below stands for the two journals made before; a
        // temporary file left over would make it 3.
        testing::limitFileSize(20);
        return JournalWriter::create(dir.path(), kHeader).outcome().reason();
    });
    EXPECT_NE(tooSmall.said.find("File too large"), std::string::npos) << tooSmall.said;
    EXPECT_EQ(filesIn(dir.path()).size(), 2u);
}

// The records that could not be written are held and go first once the file can grow again:
// nothing is missing and nothing comes twice. A journal that could not even be made is made
// then, whole.
TEST(StoreJournal, HeldRecordsGoFirstOnceTheFileCanGrowAgain) {
    ScratchFolder dir;
    const testing::ChildOutcome out = inChild([&] {
        std::string said;
        auto limit = [](rlim_t bytes) {
            // By default SIGXFSZ ends a process that writes past its limit. Ignored, it lets the
            // write fail with an error that the writer can report.
            signal(SIGXFSZ, SIG_IGN);
            rlimit l{};
            getrlimit(RLIMIT_FSIZE, &l);
            // Only the soft limit is moved, and never above the hard one: an ordinary process may
            // raise the soft limit again, which the last step needs, but not a lowered hard limit.
            l.rlim_cur = std::min(bytes, l.rlim_max);
            setrlimit(RLIMIT_FSIZE, &l);
        };
        // Ten bytes are too few for the header, so no journal can be made. retrying must say that
        // the writer has not given up, and seed 7 is held from then on.
        limit(10);
        JournalWriter w = JournalWriter::create(dir.path(), kHeader);
        said += w.outcome().ok() ? "made " : "not made ";
        said += w.retrying() ? "retrying\n" : "given up\n";
        w.seed(7);
        // seed 7 takes 7 bytes and key 1 takes 6, together 13 of the 14. So the call for key 1 can
        // write the header, the held seed and its own record, while key 2 fails and is held in its
        // turn.
        limit(static_cast<rlim_t>(kHead.size() + 14));  // the header and two records
        w.key(1);
        w.key(2);
        said += w.outcome().ok() ? "ok\n" : w.outcome().reason() + "\n";
        limit(RLIM_INFINITY);
        // There is no separate call to try again: the next record does it, with key 2 written
        // before key 3.
        w.key(3);
        said += w.outcome().ok() ? "ok\n" : w.outcome().reason() + "\n";
        w.end("over");
        return said + w.path().string();
    });
    ASSERT_EQ(out.status, 0);
    std::istringstream said(out.said);
    std::string made, full, mended, path;
    std::getline(said, made);
    std::getline(said, full);
    std::getline(said, mended);
    std::getline(said, path);
    EXPECT_EQ(made, "not made retrying");
    EXPECT_NE(full.find("File too large"), std::string::npos) << full;
    EXPECT_EQ(mended, "ok");
    // Each record is there once and in the order of the calls, though two of the writes failed on
    // the way.
    EXPECT_EQ(contents(path), kHead + "seed 7\nkey 1\nkey 2\nkey 3\nend over\n");
    EXPECT_EQ(filesIn(dir.path()).size(), 1u) << "no temporary file left behind";
}

TEST(StoreJournal, AReadOnlyFolderGivesReasonsAndKeepsTheFile) {
    ScratchFolder dir;
    const fs::path state = dir / "state";
    fs::create_directory(state);
    const fs::path file = state / "game-20260101-000000-1.journal";
    const std::string text = kHead + "key 1\nkey";
    writeFile(file, text);
    // The file may be read but not written, and the folder may be searched but takes no new names,
    // so neither adding to the journal nor making one beside it can work. The child gives up root
    // first, as root would not be held by these modes.
    fs::permissions(file, fs::perms(0400));
    fs::permissions(state, fs::perms(0500));
    testing::giveAway(dir.path());
    const testing::ChildOutcome out = inChild([&] {
        if (!testing::becomeOrdinaryUser()) return std::string("no ordinary user");
        std::string said = JournalWriter::create(state, kHeader).outcome().reason() + "\n";
        JournalWriter w = JournalWriter::resume(file);
        said += w.outcome().ok() ? "1" : "0";
        said += std::to_string(w.reading().journal.records.size());
        said += "\n";
        // The file ends in a record cut short, so going on would have to change it, and this is
        // where the lack of the right shows.
        w.continueAfter(1);
        w.key(2);
        said += w.outcome().reason() + "\n" + markAbandoned(file).reason() + "\n";
        return said;
    });
    ASSERT_EQ(out.status, 0);
    std::istringstream said(out.said);
    std::string create, resumed, continued, abandoned;
    std::getline(said, create);
    std::getline(said, resumed);
    std::getline(said, continued);
    std::getline(said, abandoned);
    EXPECT_NE(create.find("Permission denied"), std::string::npos) << out.said;
    // Two answers side by side, not the number eleven: 1 for a good outcome and 1 for the single
    // whole record. Having no right to write must not stop the reading.
    EXPECT_EQ(resumed, "11") << "it can still be played back";
    EXPECT_NE(continued.find("Permission denied"), std::string::npos) << out.said;
    EXPECT_NE(abandoned, "");
    EXPECT_EQ(contents(file), text);
    EXPECT_EQ(filesIn(state).size(), 1u);
}

// The records are dropped and the first reason stays as it was given, so the caller can use such a
// writer like any other and ask for the reason at the end.
TEST(StoreJournal, AWriterThatFailedEarlySaysWhy) {
    JournalWriter w =
        JournalWriter::failed(Outcome::failed("neither XDG_STATE_HOME nor HOME is set"));
    w.seed(1);
    w.key(2);
    w.end("over");
    EXPECT_FALSE(w.outcome().ok());
    EXPECT_EQ(w.outcome().reason(), "neither XDG_STATE_HOME nor HOME is set");
    // A writer made with no arguments has no file either, but that is not a failure: it takes
    // records, does nothing with them and its outcome stays good.
    JournalWriter none;
    none.key(1);
    EXPECT_TRUE(none.outcome().ok());
}

}  // namespace
}  // namespace crib::store
