// The command line: what it understands, and the message for what it does not.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace crib {
namespace {

// Feeds argument lists to parseOptions and checks what comes back in two ways. A table pairs each
// list with the exact error text it must give, so rewording a message in the parser means changing
// its row here too. The table looks at the error alone, so the values an accepted line leaves
// behind are checked after the loop, on two further parses. The lists hold the arguments only,
// without a program name in front.
TEST(Options, TheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" for a command line understood
    };
    // The seed rows sit on the edge of 32 unsigned bits: 4294967295 passes, while 4294967296 and
    // -1 are refused rather than wrapped. A repeat counts however it is spelled and even with the
    // same value, as in --pace=fast followed by --pace fast. An option that goes alone is the one
    // named whichever side it stands on: --hints --stats still blames --stats.
    const Case cases[] = {
        {{}, ""},
        {{"--new", "--seed", "42", "--standard", "--short", "--pace", "fast", "--fair", "--hints"},
         ""},
        {{"--seed=4294967295", "--pace=slow"}, ""},
        {{"--review"}, ""},
        {{"--review", "/tmp/x.journal"}, ""},
        {{"--review", "--help"},
         "--stats, --games, --review, --analyze, --help and --version go alone"},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--seed", "12x"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--pace", "quick"}, "--pace takes slow, normal or fast, not 'quick'"},
        {{"--pace"}, "--pace needs slow, normal or fast"},
        {{"--short=yes"}, "--short takes no value"},
        {{"--level", "strong", "--fair"}, ""},
        {{"--level=normal"}, ""},
        {{"--level"}, "--level needs normal or strong"},
        {{"--level", "hard"}, "--level takes normal or strong, not 'hard'"},
        {{"--stats", "--seed", "3"}, "--stats goes alone, without --seed"},
        {{"--hints", "--stats"}, "--stats goes alone, without --hints"},
        {{"--review", "f", "--standard"}, "--review goes alone, without --standard"},
        {{"--new", "--review"}, "--review goes alone, without --new"},
        {{"--help", "--level", "strong"}, "--help goes alone, without --level"},
        {{"--version", "--pace=fast"}, "--version goes alone, without --pace"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--pace=fast", "--pace", "fast"}, "--pace is given twice"},
        {{"--fair", "--short", "--fair"}, "--fair is given twice"},
        {{"--stats", "--stats"}, "--stats is given twice"},
        {{"-h"}, "unknown option '-h'"},
        {{"play"}, "unknown option 'play'"},
        {{"--games"}, ""},
        {{"--games=x"}, "--games takes no value"},
        {{"--games", "--hints"}, "--games goes alone, without --hints"},
        {{"--resume", "game-1.journal", "--pace", "fast", "--hints"}, ""},
        {{"--resume"}, "--resume needs the name of a game"},
        {{"--resume="}, "--resume needs the name of a game"},
        {{"--resume", "g", "--new"}, "--resume goes without --new"},
        {{"--seed", "3", "--resume", "g"}, "--resume goes without --seed"},
        {{"--resume", "g", "--short"}, "--resume goes without a term of a new game (length)"},
        {{"--resume", "g", "--stats"}, "--stats goes alone, without --resume"},
    };
    for (const Case& c : cases) {
        // Joined only to label a failure, since the rows carry no names; a failed row does not
        // stop those after it.
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(parseOptions(c.args).error, c.error) << line;
    }
    // The rules, length and pace asked for all differ from a default GameSettings (house, 121,
    // normal), so an option accepted but then dropped would show below.
    const Options o =
        parseOptions({"--seed", "7", "--standard", "--short", "--pace", "fast"}).options;
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.settings().rules, RuleSet::Standard);
    EXPECT_EQ(o.settings().winningScore, kShortGame);
    EXPECT_EQ(o.settings().pace, Pace::Fast);
    // The table accepts --review with or without a file, so only this line shows that the name is
    // kept.
    EXPECT_EQ(parseOptions({"--review", "f"}).options.reviewFile, "f");
}

}  // namespace
}  // namespace crib
