// The caps the journal's writer and reader share: a line and the whole file, each at its
// limit and one past it. The writer never writes what the reader would refuse, and the game
// it saves plays on.
#include "store/journal_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/journal.hpp"
#include "store/journal_folder.hpp"
#include "support/store_test_child.hpp"

namespace crib::store {
namespace {

namespace fs = std::filesystem;
using testing::contents;
using testing::ScratchFolder;
using testing::writeFile;

constexpr std::time_t kStart = 1797917884;  // 2026-12-22T05:38:04Z
const std::string kHead =
    "crib-journal 1\nprogram 1.0.0\nstarted 2026-12-22T05:38:04Z\noption rules standard\n";

// A set line of exactly `length` bytes, its line feed left out.
std::string setLineOf(std::size_t length) { return "set pad " + std::string(length - 8, 'x'); }

// A journal of exactly `bytes` bytes: the header, keys, and a set line that makes up the rest.
std::string journalOf(std::size_t bytes) {
    std::string text = kHead;
    const std::size_t keys = (bytes - text.size() - 100) / 6;
    text.reserve(bytes);
    for (std::size_t i = 0; i < keys; ++i) text += "key 1\n";
    text += setLineOf(bytes - text.size() - 1) + "\n";
    return text;
}

TEST(JournalCaps, ALineAtTheLimitIsWrittenAndReadOnePastItIsNeither) {
    EXPECT_EQ(parseJournal(kHead + setLineOf(kLongestJournalLine) + "\n").damage,
              JournalDamage::none);
    const JournalReading past = parseJournal(kHead + setLineOf(kLongestJournalLine + 1) + "\n");
    EXPECT_EQ(past.damage, JournalDamage::noHeader) << past.description;
    EXPECT_NE(past.description.find("longer than any record"), std::string::npos);

    ScratchFolder dir;
    const std::string value(kLongestJournalLine - 8, 'v');  // "set pad " and the value
    JournalWriter w = JournalWriter::create(dir.path(), {"1.0.0", {}, kStart});
    w.key(1);
    w.set("pad", value);
    w.key(2);
    EXPECT_TRUE(w.outcome().ok()) << w.outcome().reason();
    const JournalReading read = readJournal(w.path());
    EXPECT_EQ(read.damage, JournalDamage::none) << read.description;
    ASSERT_EQ(read.journal.settings.size(), 1u);
    EXPECT_EQ(read.journal.settings[0].value, value);

    w.set("pad", value + "v");
    EXPECT_FALSE(w.outcome().ok());
    EXPECT_FALSE(w.retrying()) << "a line the reader refuses is never tried again";
    w.key(3);
    EXPECT_EQ(readJournal(w.path()).journal.records.size(), 2u) << "nothing more written";
    EXPECT_EQ(readJournal(w.path()).damage, JournalDamage::none);

    // An option line too long for the reader: no journal is made at all.
    JournalWriter header =
        JournalWriter::create(dir.path(), {"1.0.0", {{"pad", value + "vv"}}, kStart + 1});
    EXPECT_FALSE(header.outcome().ok());
    EXPECT_TRUE(header.path().empty());
}

TEST(JournalCaps, AJournalAtTheLargestSizeIsReadOneByteMoreIsNot) {
    ScratchFolder dir;
    const fs::path file = dir / "game-20261222-053804-1.journal";
    writeFile(file, journalOf(kLargestJournal));
    ASSERT_EQ(fs::file_size(file), kLargestJournal);
    const JournalReading atLimit = readJournal(file);
    EXPECT_EQ(atLimit.damage, JournalDamage::none) << atLimit.description;
    EXPECT_TRUE(atLimit.outcome().ok());
    writeFile(file, journalOf(kLargestJournal + 1));
    const JournalReading past = readJournal(file);
    EXPECT_EQ(past.damage, JournalDamage::tooLarge);
    EXPECT_FALSE(past.outcome().ok());
}

// A game that would grow its journal past the cap: the writer stops there and says so, the
// end line still fits, and the next start reads the journal whole.
TEST(JournalCaps, TheWriterStopsAtTheCapAndTheJournalStaysReadable) {
    ScratchFolder dir;
    const fs::path file = dir / "game-20261222-053804-1.journal";
    const std::size_t room = kLargestJournal - kJournalEndRoom;
    writeFile(file, journalOf(room - 6));  // room for one key line, "key 1\n"
    JournalWriter w = JournalWriter::resume(file);
    ASSERT_TRUE(w.outcome().ok()) << w.outcome().reason();
    w.continueAfter(w.reading().journal.records.size());
    w.key(1);
    EXPECT_TRUE(w.outcome().ok()) << "at the cap: written";
    EXPECT_EQ(fs::file_size(file), room);
    w.key(2);
    EXPECT_FALSE(w.outcome().ok()) << "one past it: said";
    EXPECT_EQ(w.trouble(), JournalWriter::Trouble::tooLarge);
    EXPECT_FALSE(w.retrying());
    EXPECT_NE(w.outcome().reason().find("would grow past 4 MiB"), std::string::npos)
        << w.outcome().reason();
    EXPECT_EQ(fs::file_size(file), room);
    w = JournalWriter();

    EXPECT_TRUE(markAbandoned(file).ok());
    EXPECT_LE(fs::file_size(file), kLargestJournal);
    const JournalReading read = readJournal(file);
    EXPECT_EQ(read.damage, JournalDamage::none) << read.description;
    EXPECT_EQ(read.journal.ended, "abandoned");
    EXPECT_EQ(read.journal.records.back(), (JournalRecord{JournalRecord::Kind::key, 1}));
}

}  // namespace
}  // namespace crib::store
