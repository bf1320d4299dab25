/*
 * Checks the one-line text form of a finished game and the results file that gathers such lines.
 * One fixed record and its exact line, sample() and kSampleLine, are the base: the tests change
 * one or the other and pass it through formatResult, parseResult and scanResults in memory. The
 * later tests go through appendResult and readResults in a scratch folder. Failures are expected
 * as values, an empty line, an empty optional or a reason text. Cases that limit or drop the
 * process's own rights run in a child, so the test process keeps its own.
 */
#include "store/results.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/store_test_child.hpp"

namespace crib::store {
namespace {

namespace fs = std::filesystem;
using testing::contents;
using testing::inChild;
using testing::ScratchFolder;
using testing::writeFile;

// A change here must be matched in kSampleLine, which spells out the same record. The seven
// numbers of yours and mine stand in the order peg, hand.dealing, hand.other, box, jack, claims,
// dealt of the line; those of claims in the order right, over, under, given. There is no game
// name, so copies of this record are not taken for repeats of one game.
ResultRecord sample() {
    ResultRecord r;
    r.date = "2026-12-22T05:38:04Z";
    r.youWon = true;
    r.you = 121;
    r.me = 97;
    r.length = 121;
    r.rules = "house";
    r.hands = 14;
    r.yours = {30, 40, 35, 12, 2, 2, 7};
    r.mine = {28, 33, 31, 9, 1, 4, 7};
    r.claims = {10, 2, 2, 4};
    r.handScores = {8, 4, 12, 0, 29};
    r.best = 29;
    r.bestCards = {"5H", "5C", "5S", "JD", "5D"};
    r.extra = {{"fair", "0"}};
    return r;
}

// Written out by hand instead of being built with formatResult, so a change of format shows up as
// a failure. It has no line feed; callers add their own.
const std::string kSampleLine =
    "crib-result 1 date=2026-12-22T05:38:04Z winner=you you=121 me=97 length=121 rules=house "
    "hands=14 you.peg=30 you.hand.dealing=40 you.hand.other=35 you.box=12 you.jack=2 "
    "you.claims=2 you.dealt=7 me.peg=28 me.hand.dealing=33 me.hand.other=31 me.box=9 me.jack=1 "
    "me.claims=4 me.dealt=7 claims.right=10 claims.over=2 claims.under=2 claims.given=4 "
    "scores=8,4,12,0,29 best=29 best.cards=5H,5C,5S,JD,5D fair=0";

// Both directions are compared with the hand-written line, so a mistake shared by the writer and
// the reader cannot cancel itself out.
TEST(StoreResults, AResultIsOneDocumentedLineAndReadsBack) {
    EXPECT_EQ(formatResult(sample()), kSampleLine);
    std::string why;
    const auto back = parseResult(kSampleLine, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, sample());

    // The optional parts are emptied to show that they are left out and not written with empty
    // values. The winner is turned round together with the points, since a winner with fewer
    // points is refused.
    ResultRecord plain = sample();
    plain.youWon = false;
    plain.you = 80;
    plain.me = 121;
    plain.handScores.clear();
    plain.best.reset();
    plain.bestCards.clear();
    plain.extra.clear();
    const std::string line = formatResult(plain);
    EXPECT_EQ(line.find("scores="), std::string::npos) << line;
    // The bare word catches both best= and best.cards=.
    EXPECT_EQ(line.find("best"), std::string::npos) << line;
    // An empty optional is unequal to any record, so a failed parse fails here too.
    EXPECT_EQ(parseResult(line), plain);
}

// Keep, level and game are appended in that order, and only when set to something other than the
// default. Lines written without them must still read, with the level then taken as normal.
TEST(StoreResults, TheComputerAndTheGameAreWrittenOnlyWhenTheyAreNotTheDefault) {
    // The default keep and level leave the line as it always was.
    ResultRecord r = sample();
    r.extra.clear();
    const std::string plain = formatResult(r);
    // Takes the seven characters of " fair=0" off the end, as the extra field was cleared above.
    EXPECT_EQ(plain, kSampleLine.substr(0, kSampleLine.size() - std::string(" fair=0").size()));

    r.keep = "fair";
    r.level = "strong";
    r.game = "game-20261222-053804-77.journal";
    const std::string line = formatResult(r);
    EXPECT_EQ(line, plain + " keep=fair level=strong game=game-20261222-053804-77.journal");
    EXPECT_EQ(parseResult(line), r);

    // A line of an earlier crib, with the keep and the game as they were written then.
    const auto earlier = parseResult(plain + " keep=fair game=game-1.journal");
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->keep, "fair");
    EXPECT_EQ(earlier->level, "normal");
    EXPECT_EQ(earlier->game, "game-1.journal");
    // Keep and game are known keys, so they must land in their own members and not among the
    // extras.
    EXPECT_TRUE(earlier->extra.empty());

    // A capital letter, an empty value and a key given twice each make the whole line unreadable.
    for (const char* bad : {" keep=Fair", " level=", " keep=fair keep=fair"})
        EXPECT_FALSE(parseResult(plain + bad)) << bad;
    // A space separates fields, so a value holding one cannot be written; the writer then gives an
    // empty string instead of a line that would read back differently.
    r.level = "very strong";
    EXPECT_EQ(formatResult(r), "");
}

TEST(StoreResults, FieldsInAnyOrderAndUnknownKeysAreRead) {
    // The fields of the sample line backwards, and a key from a later crib.
    std::vector<std::string> fields;
    // Starts behind the 14 characters of the head and cuts at each space. At the last field find
    // gives npos: substr then runs to the end of the line, and pos becomes npos, which ends the
    // loop.
    for (std::size_t pos = std::string("crib-result 1 ").size(); pos != std::string::npos;) {
        const std::size_t space = kSampleLine.find(' ', pos);
        fields.push_back(kSampleLine.substr(pos, space - pos));
        pos = space == std::string::npos ? space : space + 1;
    }
    std::string backwards = "crib-result 1";
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) backwards += " " + *it;
    backwards += " seed.first=123";
    std::string why;
    const auto r = parseResult(backwards, &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->you, 121);
    EXPECT_EQ(r->mine, sample().mine);
    EXPECT_EQ(r->handScores, sample().handScores);
    // Unknown keys are kept with their values in the order they stand in the line. Here fair comes
    // first because turning the fields round put it at the front, and seed.first was added at the
    // end.
    EXPECT_EQ(r->extra, (std::vector<std::pair<std::string, std::string>>{{"fair", "0"},
                                                                          {"seed.first", "123"}}));

    // Only the essentials: the counts are 0.
    const auto least = parseResult(
        "crib-result 1 date=2026-01-02T03:04:05Z winner=me you=60 me=121 length=121 "
        "rules=standard hands=11");
    ASSERT_TRUE(least);
    EXPECT_EQ(least->yours, PlayerPoints{});
    EXPECT_FALSE(least->best);
}

// Changes only the first place where the text is found. When it is not found the result is empty,
// which callers must look out for, since an empty line would be refused for the wrong reason.
std::string replaced(const std::string& what, const std::string& with) {
    std::string line = kSampleLine;
    const std::size_t at = line.find(what);
    return at == std::string::npos ? "" : line.replace(at, what.size(), with);
}

TEST(StoreResults, ALineThatIsNotRightIsNotRead) {
    // Each entry differs from the good line in one respect, so a refusal can be put down to that
    // change alone. For example, scores=30 is one above the highest score taken, 29, and me=122
    // beats the 121 of the named winner.
    const std::string bad[] = {
        replaced("crib-result 1", "crib-result 2"),
        replaced("crib-result", "crib-results"),
        replaced(" winner=you", ""),
        replaced(" rules=house", ""),
        replaced("me=97", "me=97 me=98"),
        replaced("fair=0", "fair=0 fair=1"),
        replaced("winner=you", "winner=them"),
        replaced("you=121", "you=-121"),
        replaced("me=97", "me=122"),  // the winner with fewer points
        replaced("scores=8,", "scores=30,"),
        replaced("scores=8,4", "scores=8,,4"),
        replaced("best=29", "best=x"),
        replaced("date=2026-12-22T05:38:04Z", "date=yesterday"),
        replaced("date=2026-12-22T05:38:04Z", "date=2026-02-29T05:38:04Z"),  // no such day
        replaced("date=2026-12-22T05:38:04Z", "date=2026-13-01T05:38:04Z"),
        replaced("date=2026-12-22T05:38:04Z", "date=2026-12-00T05:38:04Z"),
        replaced("date=2026-12-22T05:38:04Z", "date=2026-12-22T24:00:00Z"),
        replaced("date=2026-12-22T05:38:04Z", "date=2026-12-22T05:60:04Z"),
        replaced("you.box=12", "you.box=12x"),
        replaced("you.box=12", "you.box=99999999"),
        replaced("you.box=12", "you.box"),
        replaced("you.box=12 ", "you.box=12  "),
        kSampleLine + " ",
        replaced("rules=house", "rules=HOUSE"),
        replaced("length=121", "length=0"),
    };
    for (const std::string& line : bad) {
        // Stops the test if a replacement no longer matches the sample line; without this the
        // entry would test nothing.
        ASSERT_FALSE(line.empty());
        EXPECT_FALSE(parseResult(line)) << line;
    }
    std::string why;
    EXPECT_FALSE(parseResult(replaced("crib-result 1", "crib-result 2"), &why));
    // Another format number gets a reason of its own, so it can be told from a damaged line.
    EXPECT_EQ(why, "result format 2");
}

TEST(StoreResults, UnreadableLinesAreSkippedAndCounted) {
    const std::string other = formatResult(ResultRecord{sample()});
    // Six lines: 1 and 6 are the sample, 2 has a bad date, 3 is empty, 4 is a good line and 5 is a
    // comment. Three are read, and 2 and 5 are reported. The empty line is neither read nor
    // reported, but it still counts in the numbering.
    const std::string text = kSampleLine + "\n" + "crib-result 1 date=gone\n" + "\n" + other +
                             "\n" + "#comment\n" + kSampleLine;  // the last without its newline
    std::vector<ResultRecord> seen;
    const ResultsScan scan = scanResults(text, [&](const ResultRecord& r) { seen.push_back(r); });
    EXPECT_EQ(scan.read, 3u);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(scan.skippedLines, (std::vector<std::size_t>{2, 5}));
    // Unreadable lines alone do not make the scan a failure; they show only in skippedLines.
    EXPECT_EQ(scan.outcome.reason(), "");
}

TEST(StoreResults, RealDaysAreRead) {
    // The first date has both a leap day and a leap second, 60. The second is a century year that
    // is a leap year because 400 divides it.
    for (const char* date :
         {"2024-02-29T23:59:60Z", "2000-02-29T00:00:00Z", "2026-12-31T12:00:00Z"})
        EXPECT_TRUE(parseResult(replaced("2026-12-22T05:38:04Z", date))) << date;
}

// A game is counted once however often a line of it appears; games without a name (written
// before games were named) are counted as they come.
TEST(StoreResults, AGameNamedTwiceIsCountedOnce) {
    ResultRecord a = sample(), b = sample();
    a.game = "game-1.journal";
    b.game = "game-2.journal";
    b.you = 60;
    b.youWon = false;
    b.me = 121;
    const std::string unnamed = kSampleLine;
    // The order is a, b, a, unnamed, unnamed, b. The second a and the second b are dropped, which
    // leaves four, while the two equal unnamed lines both count.
    const std::string text = formatResult(a) + "\n" + formatResult(b) + "\n" + formatResult(a) +
                             "\n" + unnamed + "\n" + unnamed + "\n" + formatResult(b) + "\n";
    std::vector<ResultRecord> seen;
    const ResultsScan scan = scanResults(text, [&](const ResultRecord& r) { seen.push_back(r); });
    EXPECT_EQ(scan.read, 4u);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].game, "game-1.journal");
    EXPECT_EQ(seen[1].game, "game-2.journal");
    // A repeated game is left out silently: its line is readable, so it is not listed as skipped.
    EXPECT_TRUE(scan.skippedLines.empty());

    ScratchFolder dir;
    writeFile(dir / "results", text);
    EXPECT_EQ(readResults(dir / "results").records.size(), 4u);
}

// The file is read a line at a time: a line longer than any result is skipped unread and the
// lines after it are read; a line split across the reader's buffer reads whole.
TEST(StoreResults, ALineLongerThanAnyResultIsSkipped) {
    ScratchFolder dir;
    std::string text = std::string(kLongestResultLine + 1, 'x') + "\n";
    // Empty lines fill the text up to ten bytes short of 1 MiB, so the sample line that follows
    // starts before that mark and ends after it.
    text += std::string((1 << 20) - text.size() - 10, '\n');  // the next line crosses 1 MiB
    text += kSampleLine + "\n";
    const std::string many = "crib-result 1" + std::string(200000, ' ');
    text += many + "\n" + kSampleLine;
    writeFile(dir / "results", text);
    const ResultsFile read = readResults(dir / "results");
    EXPECT_EQ(read.scan.outcome.reason(), "");
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0], sample());
    ASSERT_EQ(read.scan.skippedLines.size(), 2u);
    // Only the first number is checked; that of the second skipped line depends on how many empty
    // lines the filling needed.
    EXPECT_EQ(read.scan.skippedLines[0], 1u);
}

// The caps on a line: the writer's (a line in one write, below a page) at its limit and one
// past it, and the reader's, far above any line the writer writes, at its limit and one past.
TEST(StoreResults, EachLineCapAtItsLimitAndOnePast) {
    ScratchFolder dir;
    const fs::path file = resultsFile(dir.path());
    // The pad field is in place with one character before the line is measured, so its key and
    // separator are already counted. The bytes still wanted are then added, less one for the line
    // feed: for 4095 the line itself comes to 4094.
    auto withLine = [](std::size_t bytes) {  // a record whose line and line feed take `bytes`
        ResultRecord r = sample();
        r.extra.emplace_back("pad", "p");
        r.extra.back().second.append(bytes - 1 - formatResult(r).size(), 'p');
        return r;
    };
    const ResultRecord atLimit = withLine(4095);
    EXPECT_EQ(formatResult(atLimit).size() + 1, 4095u);
    ASSERT_EQ(appendResult(file, atLimit).reason(), "");
    // The limit belongs to appendResult: formatResult still gives a line for longer records, as
    // the reader's half of this test relies on.
    EXPECT_EQ(appendResult(file, withLine(4096)).reason(),
              "cannot write the result: its line is too long");
    ResultsFile read = readResults(file);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0], atLimit);

    ResultRecord longest = sample();
    longest.extra.emplace_back("pad", "p");
    // Unlike the writer's limit, this one does not count the line feed, so nothing is taken off
    // for it.
    longest.extra.back().second.append(kLongestResultLine - formatResult(longest).size(), 'p');
    const std::string line = formatResult(longest);
    ASSERT_EQ(line.size(), kLongestResultLine);
    // Written directly, since appendResult would refuse both lines. The second is the first with
    // one more character.
    writeFile(file, line + "\n" + line + "p\n");
    read = readResults(file);
    ASSERT_EQ(read.records.size(), 1u) << "at the reader's limit: read";
    EXPECT_EQ(read.records[0], longest);
    EXPECT_EQ(read.scan.skippedLines, std::vector<std::size_t>{2}) << "one past it: skipped";
}

// Only a regular file is read or written, never through a link; a FIFO never blocks; a file
// larger than any results file is refused unread.
TEST(StoreResults, OnlyARegularFileOfAGoodSizeIsReadAndNoLinkIsFollowed) {
    ScratchFolder dir;
    const fs::path target = dir / "elsewhere";
    writeFile(target, kSampleLine + "\n");
    fs::create_symlink(target, dir / "linked");
    EXPECT_NE(appendResult(dir / "linked", sample()).reason().find("symbolic link"),
              std::string::npos);
    EXPECT_NE(readResults(dir / "linked").scan.outcome.reason().find("symbolic link"),
              std::string::npos);
    // The file behind the link must be unchanged, which shows that the refusal came before any
    // writing.
    EXPECT_EQ(contents(target), kSampleLine + "\n");

    // Nothing holds the other end of the FIFO, so a plain blocking open would hang the test here
    // instead of failing it.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_NE(readResults(dir / "fifo").scan.outcome.reason().find("is a FIFO"), std::string::npos);
    EXPECT_NE(appendResult(dir / "fifo", sample()).reason().find("is a FIFO"), std::string::npos);

    writeFile(dir / "huge", kSampleLine + "\n");
    // The file is stretched past the limit behind one good line. That no record comes back shows
    // that the size is looked at before the lines are read.
    fs::resize_file(dir / "huge", kLargestResults + 1);
    const ResultsFile huge = readResults(dir / "huge");
    EXPECT_NE(huge.scan.outcome.reason().find("larger than any results file"), std::string::npos)
        << huge.scan.outcome.reason();
    EXPECT_TRUE(huge.records.empty());
}

TEST(StoreResults, AppendedWholeAndNeverOverAnEarlierLine) {
    ScratchFolder dir;
    const fs::path file = resultsFile(dir.path());
    EXPECT_EQ(file, dir / "results");
    const ResultsFile none = readResults(file);
    EXPECT_TRUE(none.records.empty());
    EXPECT_EQ(none.scan.outcome.reason(), "") << "no file yet is no error";

    ASSERT_EQ(appendResult(file, sample()).reason(), "");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; what is left must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ResultRecord second = sample();
    second.me = 50;
    ASSERT_EQ(appendResult(file, second).reason(), "");
    EXPECT_EQ(contents(file), kSampleLine + "\n" + formatResult(second) + "\n");
    const ResultsFile both = readResults(file);
    EXPECT_EQ(both.records, (std::vector<ResultRecord>{sample(), second}));

    // A line cut off by a crash stays as it is; the next one starts a line of its own.
    const std::string cut = kSampleLine + "\n" + kSampleLine.substr(0, 40);
    writeFile(file, cut);
    ASSERT_EQ(appendResult(file, second).reason(), "");
    EXPECT_EQ(contents(file), cut + "\n" + formatResult(second) + "\n");
    const ResultsFile after = readResults(file);
    EXPECT_EQ(after.records, (std::vector<ResultRecord>{sample(), second}));
    EXPECT_EQ(after.scan.skippedLines, std::vector<std::size_t>{2});
}

TEST(StoreResults, WhatCannotBeWrittenIsRefusedWhole) {
    ScratchFolder dir;
    const fs::path file = resultsFile(dir.path());
    // Each function breaks one field of a fresh sample: a space in a value, a missing date, a
    // score over 29, a space in a card, an extra key that is already a known one, and a negative
    // count.
    for (auto spoil : std::vector<void (*)(ResultRecord&)>{
             [](ResultRecord& r) { r.rules = "house rules"; },
             [](ResultRecord& r) { r.date = ""; },
             [](ResultRecord& r) { r.handScores.push_back(30); },
             [](ResultRecord& r) { r.bestCards.push_back("5 H"); },
             [](ResultRecord& r) { r.extra.emplace_back("you", "3"); },
             [](ResultRecord& r) { r.yours.box = -1; },
         }) {
        ResultRecord r = sample();
        spoil(r);
        EXPECT_EQ(formatResult(r), "");
        EXPECT_NE(appendResult(file, r).reason(), "");
    }
    // The record is refused before the file is made, so not even an empty file is left.
    EXPECT_FALSE(fs::exists(file));
}

TEST(StoreResults, AFullDiskLeavesTheFileAsItWas) {
    ScratchFolder dir;
    const fs::path file = resultsFile(dir.path());
    ASSERT_EQ(appendResult(file, sample()).reason(), "");
    ASSERT_EQ(appendResult(file, sample()).reason(), "");
    const std::string before = contents(file);
    const testing::ChildOutcome out = inChild([&] {
        // Leaves room for ten more bytes, fewer than the line needs, so the write can begin but
        // not finish. The limit is set in the child, where it cannot bind the other tests.
        testing::limitFileSize(before.size() + 10);
        return appendResult(file, sample()).reason();
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.said, "cannot write " + file.string() + ": File too large");
    // Bytes of the new line that did reach the file must be gone again, or the next record would
    // follow a fragment.
    EXPECT_EQ(contents(file), before);
}

TEST(StoreResults, AReadOnlyFolderIsAnErrorValue) {
    ScratchFolder dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    // The owner may list and enter the folder but not create a file in it.
    fs::permissions(data, fs::perms(0500));
    testing::giveAway(dir.path());
    const testing::ChildOutcome out = inChild([&] {
        // Permission bits do not stop root, so the child gives up its rights first. If it cannot,
        // it says so, and the comparison below fails instead of passing untested.
        if (!testing::becomeOrdinaryUser()) return std::string("no ordinary user");
        return appendResult(resultsFile(data), sample()).reason();
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.said, "cannot write " + resultsFile(data).string() + ": Permission denied");
    EXPECT_TRUE(fs::is_empty(data));
}

}  // namespace
}  // namespace crib::store
