#pragma once
// What crib says about the games finished so far: the table of `crib --stats` and the line
// after GAME OVER. Plain ASCII, so it prints on any terminal; every line fits 80 columns.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/results.hpp"

namespace crib::report {

enum class Skunk { none, single, twice };

// A skunk is a loss by more than a quarter of the game, a double skunk by more than half:
// in a game to 121 the loser has under 91 or under 61 points; in a game to 61, under 46 or
// under 31 (the same quarter and half of the 60 points past the first hole).
Skunk skunkOf(int loserPoints, int length);

// Adds up results one at a time, so that a large results file need not be held in memory.
class StatsTally {
  public:
    void add(const store::ResultRecord& game);
    int played() const { return played_; }
    int won() const { return won_; }  // by the user

    // The table: a section for each game length, rules and computer played, longer games
    // first, standard rules before others, the game's own computer before the fair one and
    // the strong one; "no games finished yet" when there are none.
    std::string table() const;

    // The sums kept for one length and rules.
    struct Section {
        std::int64_t games = 0, won = 0;
        std::int64_t skunksGiven = 0, doublesGiven = 0, skunksTaken = 0, doublesTaken = 0;
        std::int64_t hands = 0;
        struct Points {
            std::int64_t peg = 0, handDealing = 0, handOther = 0, box = 0, jack = 0, claims = 0,
                         dealt = 0;
        } yours, mine;
        struct Claims {
            std::int64_t right = 0, over = 0, under = 0, given = 0;
        } claims;
        int best = -1;  // the user's best hand, its cards and the date it was played
        std::vector<std::string> bestCards;
        std::string bestDate;
        std::int64_t scores[store::kHighestHandScore + 1] = {};
    };

  private:
    // The terms of the games of a section, as the results name them (record/settings.hpp).
    struct Kind {
        int length;
        std::string rules;
        std::string level;   // "normal", "strong", ...
        std::string keep;    // "turn-up", "fair", ...; "" at any level but the default
        std::string others;  // any other term not at its default: ", name value" each
        bool operator<(const Kind& other) const;
    };
    std::map<Kind, Section> sections_;
    int played_ = 0;
    int won_ = 0;
};

// The computer a game was played against, as its result says: how it kept its cards
// ("turn-up", the default, or "fair") and how well it played ("normal", the default, or
// "strong"), as the settings name them.
struct Opponent {
    std::string keep;
    std::string level;
};
Opponent opponentOf(const store::ResultRecord& game);

// The table for a list of results.
std::string statsTable(const std::vector<store::ResultRecord>& games);

// The line after GAME OVER, e.g. "You won 121 to 97. You have won 12 of 21 games." or
// "I won 121 to 80, a skunk. You have won 11 of 21 games." The counts include this game;
// with gamesPlayed 0 (the results could not be read) the second sentence is left out.
std::string gameOverLine(const store::ResultRecord& game, int gamesWon, int gamesPlayed);

// A line for standard error when results lines were skipped, e.g. "crib: 2 lines of
// /home/u/.local/share/crib/results could not be read (lines 5, 9) and were left as they
// are"; "" when none were.
std::string skippedLinesNote(const std::filesystem::path& file, const store::ResultsScan& scan);

}  // namespace crib::report
