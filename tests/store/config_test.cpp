// The config file as the store reads it: the lines, and the files it will not read.
#include "store/config.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "store/paths.hpp"
#include "support/store_test_child.hpp"

namespace crib::store {
namespace {

using testing::ScratchFolder;

TEST(StoreConfig, TheLinesOfTheFile) {
    const std::string text =
        "# the player's own\n"       // a comment
        "\n"                         // blank
        "rules = standard\n"         // 3
        "   pace=fast   \n"          // spaces do not count
        "hints = on # every game\n"  // a comment after the setting
        "level =\n"                  // 6: an empty value is the reader's to refuse
        "keep = turn up\n"           // spaces inside the value stay
        "length = 61\r\n"            // a line end of another system
        "hints\n"                    // 9: no '='
        " = on\n"                    // 10: no name
        "\t# indented comment\n"
        "length = 121";  // 12: the last line without its line feed
    const ConfigReading r = parseConfig(text);
    EXPECT_EQ(r.settings, (std::vector<ConfigSetting>{{3, "rules", "standard"},
                                                      {4, "pace", "fast"},
                                                      {5, "hints", "on"},
                                                      {6, "level", ""},
                                                      {7, "keep", "turn up"},
                                                      {8, "length", "61"},
                                                      {12, "length", "121"}}));
    EXPECT_EQ(r.problems, (std::vector<ConfigProblem>{
                              {9, "not a setting of the form name = value: \"hints\""},
                              {10, "not a setting of the form name = value: \"= on\""}}));
}

TEST(StoreConfig, ALineTooLongIsLeftOutAndTheRestIsRead) {
    const std::string longLine = "rules = " + std::string(kConfigMaxLine, 'x');
    const ConfigReading r = parseConfig("pace = slow\n" + longLine + "\nhints = on\n");
    EXPECT_EQ(r.settings, (std::vector<ConfigSetting>{{1, "pace", "slow"}, {3, "hints", "on"}}));
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0], (ConfigProblem{2, "longer than 1000 characters"}));
    // At the limit a line is read; one past it is not.
    const std::string atLimit = "rules = " + std::string(kConfigMaxLine - 8, 'x');
    // The line feed is not part of the length: 8 characters of prefix and kConfigMaxLine - 8 of
    // value make exactly kConfigMaxLine. A row of x counts as a setting, since parseConfig does
    // not judge values.
    EXPECT_EQ(parseConfig(atLimit + "\n").settings.size(), 1u);
    EXPECT_EQ(parseConfig(atLimit + "x\n").problems.size(), 1u);
}

TEST(StoreConfig, WhatIsQuotedIsPrintableAndShort) {
    EXPECT_EQ(inQuotes("colour"), "\"colour\"");
    // The length of 10 is given because the text holds a NUL, where a plain C string would end.
    // Each byte that is not printable ASCII becomes one question mark, so the two bytes of the
    // accented letter give two.
    EXPECT_EQ(inQuotes(std::string("a\033[2Jb\0c\xc3\xa9", 10)), "\"a?[2Jb?c??\"");
    EXPECT_EQ(inQuotes(std::string(50, 'z')), "\"" + std::string(40, 'z') + "...\"");
}

TEST(StoreConfig, TheFileItReadsAndTheFilesItWillNot) {
    ScratchFolder home;
    const auto file = home / "config";
    EXPECT_TRUE(readConfig(file).settings.empty()) << "no file: the defaults, no problem";
    EXPECT_TRUE(readConfig(file).problems.empty());

    testing::writeFile(file, "rules = standard\n");
    EXPECT_EQ(readConfig(file).settings, (std::vector<ConfigSetting>{{1, "rules", "standard"}}));

    auto onlyProblem = [](const ConfigReading& r) {
        EXPECT_TRUE(r.settings.empty());
        return r.problems.size() == 1 && r.problems[0].line == 0 ? r.problems[0].what : "?";
    };
    const auto link = home / "link";
    // The target is the valid file read just above, so the link itself is the only ground for
    // refusing.
    std::filesystem::create_symlink(file, link);
    EXPECT_EQ(onlyProblem(readConfig(link)), "a symbolic link, not read");
    std::filesystem::create_directory(home / "folder");
    EXPECT_EQ(onlyProblem(readConfig(home / "folder")), "not a regular file, not read");
    // A pipe with no writer: refused at once, never waited on.
    ASSERT_EQ(::mkfifo((home / "pipe").c_str(), 0600), 0);
    // A blocking open of a FIFO for reading waits for a writer, so a reader that lost this check
    // would hang the test here, not fail it.
    EXPECT_EQ(onlyProblem(readConfig(home / "pipe")), "not a regular file, not read");

    // Comment lines of 64 bytes up to the limit, and the setting last.
    std::string full;
    while (full.size() + 64 < kConfigMaxBytes) full += std::string(63, '#') + "\n";
    // With a limit of 65536 bytes the loop stops at 65472, 64 short. The setting takes 11 bytes,
    // 52 spaces fill up and the line feed is the last byte. As the setting stands at the end, it
    // is found only if the whole file is read.
    full += "pace = fast" + std::string(kConfigMaxBytes - full.size() - 12, ' ') + "\n";
    ASSERT_EQ(full.size(), kConfigMaxBytes);
    testing::writeFile(file, full);
    EXPECT_EQ(readConfig(file).settings.size(), 1u) << "at the limit: read";
    testing::writeFile(file, full + "\n");
    EXPECT_EQ(onlyProblem(readConfig(file)), "larger than 64 KiB, not read");
}

TEST(StoreConfig, AFileTheUserMayNotReadIsSaidSo) {
    ScratchFolder home;
    const auto file = home / "config";
    testing::writeFile(file, "rules = standard\n");
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    testing::giveAway(home.path());
    // Root may read a file whatever its mode, so the reading is done in a child that has become an
    // ordinary user. The other two answers tell a failed change of user from a file that was read
    // after all.
    const auto outcome = testing::inChild([&] {
        if (!testing::becomeOrdinaryUser()) return std::string("no ordinary user");
        const ConfigReading r = readConfig(file);
        return r.problems.empty() ? std::string("read") : r.problems[0].what;
    });
    EXPECT_EQ(outcome.said, "cannot be read: Permission denied");
}

TEST(StoreConfig, TheFolderFollowsTheBaseDirectoryRules) {
    struct Case {
        Environment env;
        const char* folder;  // nullptr: no folder
    };
    // The first field is the home folder and the fourth the base folder for config files. An
    // absolute base wins and needs no home; a relative or empty one counts as unset and falls back
    // to .config under home; with neither there is no folder, and the result is a failure.
    const Case cases[] = {
        {{"/h", {}, {}, {}}, "/h/.config/crib"}, {{"/h", {}, {}, "/c"}, "/c/crib"},
        {{{}, {}, {}, "/c"}, "/c/crib"},         {{"/h", {}, {}, "relative"}, "/h/.config/crib"},
        {{"/h", {}, {}, ""}, "/h/.config/crib"}, {{{}, {}, {}, {}}, nullptr},
    };
    for (const Case& c : cases) {
        const Result<Folder> f = configFolderPath(c.env);
        if (c.folder == nullptr) {
            EXPECT_FALSE(f.ok());
        } else {
            ASSERT_TRUE(f.ok()) << f.reason();
            EXPECT_EQ(f->path, c.folder);
        }
    }
    EXPECT_EQ(configFile("/c/crib"), "/c/crib/config");
}

}  // namespace
}  // namespace crib::store
