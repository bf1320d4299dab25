#pragma once
// The results of finished games: the file `results` in the data folder (see paths.hpp), one
// line per game, appended as each game ends and never rewritten. A line is the version word,
// then key=value fields separated by single spaces, in any order; a value has no spaces:
//
//   crib-result 1 date=2026-12-22T05:38:04Z winner=you you=121 me=97 length=121
//   rules=standard hands=14 you.peg=38 you.hand.dealing=30 ... claims.right=5 ...
//   scores=8,4,12,0,7,6,9 best=12 best.cards=5H,5C,JD,4S,6H
//
// (one line in the file). The keys:
//
//   date             when the game ended, ISO 8601 in UTC
//   winner           you or me (the computer)
//   you, me          the final scores
//   length           the points the game was played to: 121 or 61
//   rules            the rules played: standard, house, ... (a-z, 0-9, '-', '_')
//   hands            the hands played, the last one too if the game ended in it
//   P.peg            for P = you and P = me, points: pegging (the play, go and last card)
//   P.hand.dealing   the player's hand counted in the hands that player dealt
//   P.hand.other     the player's hand counted in the hands the other player dealt
//   P.box            the box
//   P.jack           a jack turned up
//   P.claims         taken from the other player's wrong claims
//   P.dealt          the hands that player dealt
//   claims.right     the user's claims that were right, over (too high), under (too low)
//   claims.over      ...
//   claims.under     ...
//   claims.given     points the user gave away by wrong claims
//   scores           the true count of each of the user's hands (not the box), in order,
//                    0 to 29, separated by commas; left out when no hand was counted
//   best             the best of those counts; left out with scores
//   best.cards       the cards of that hand as the game names them, separated by commas;
//                    may be left out
//   keep             how the computer kept its cards: turn-up (left out) or fair
//   level            the computer played against: normal (left out) or strong
//   game             the name of the game's journal, which tells one game from another: a
//                    line that names a game named on an earlier line is the same game, and
//                    is counted once
//
// A line that names a game (game=) named on an earlier line is that game again, and is
// passed over.
//
// date, winner, you, me, length, rules and hands must be there; a missing count is 0. Keys a
// reader does not know are kept in ResultRecord::extra (a later version may add some); keys
// are a-z, 0-9, '.', '_', '-'. A line that starts with another version word, lacks a key that
// must be there, has a key twice or a value that is not right is not read: it is skipped and
// reported, and left in the file as it is.
//
// Nothing here throws into the game: a failure comes back as an Outcome (outcome.hpp).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/outcome.hpp"

namespace crib::store {

inline constexpr int kResultVersion = 1;
inline constexpr int kHighestHandScore = 29;
// A results file is read a line at a time. A line is some 400 bytes; one longer than this is
// no result, and is skipped unread. A file larger than kLargestResults (a million games and
// more: a game a day for thousands of years) is not read at all.
inline constexpr std::size_t kLongestResultLine = 65536;
inline constexpr std::uint64_t kLargestResults = std::uint64_t{1} << 30;

// One player's points in a game, by what they were for, and the hands the player dealt.
struct PlayerPoints {
    int peg = 0;
    int handDealing = 0;  // own hand, in the hands this player dealt
    int handOther = 0;    // own hand, in the hands the other player dealt
    int box = 0;
    int jack = 0;
    int claims = 0;  // gained from the other player's wrong claims
    int dealt = 0;   // hands dealt
    bool operator==(const PlayerPoints&) const = default;
};

// The user's claims in a game.
struct ClaimTally {
    int right = 0;
    int over = 0;
    int under = 0;
    int given = 0;  // points given away by wrong claims
    bool operator==(const ClaimTally&) const = default;
};

// The terms of the game (length, rules, keep, level) are the settings' names and values
// (record/settings.hpp), kept here as text so that a later version's words are read and
// counted too. Their defaults are the game's own: a key left out (keep, level) means it.
struct ResultRecord {
    std::string date;  // "2026-12-22T05:38:04Z"
    bool youWon = false;
    int you = 0;  // final scores
    int me = 0;
    int length = 121;
    std::string rules = "house";
    int hands = 0;
    PlayerPoints yours;
    PlayerPoints mine;
    ClaimTally claims;
    std::vector<int> handScores;  // the user's true hand counts, 0..29
    std::optional<int> best;      // the best of handScores
    std::vector<std::string> bestCards;
    std::string keep = "turn-up";  // the computer's keep: turn-up, fair
    std::string level = "normal";  // the computer played against: normal, strong
    std::string game;              // the journal's name, "" if the game had none
    std::vector<std::pair<std::string, std::string>> extra;  // other keys, as read
    bool operator==(const ResultRecord&) const = default;
};

// The terms of a game the results keep in words of their own, by key (the length is a count).
// A term of the game beyond these is kept among the extra keys, under its setting's name, and
// only when it is not the default.
struct TermWord {
    std::string_view key;
    std::string ResultRecord::*member;
};
inline constexpr TermWord kTermWords[] = {
    {"rules", &ResultRecord::rules},
    {"keep", &ResultRecord::keep},
    {"level", &ResultRecord::level},
};

// The counts of a player's points, each under its name in the results ("you." or "me."
// first), for whatever adds them up.
struct PlayerCount {
    std::string_view name;
    int PlayerPoints::*member;
};
inline constexpr PlayerCount kPlayerCounts[] = {
    {"peg", &PlayerPoints::peg},
    {"hand.dealing", &PlayerPoints::handDealing},
    {"hand.other", &PlayerPoints::handOther},
    {"box", &PlayerPoints::box},
    {"jack", &PlayerPoints::jack},
    {"claims", &PlayerPoints::claims},
    {"dealt", &PlayerPoints::dealt},
};
struct ClaimCount {
    std::string_view name;  // after "claims."
    int ClaimTally::*member;
};
inline constexpr ClaimCount kClaimCounts[] = {
    {"right", &ClaimTally::right},
    {"over", &ClaimTally::over},
    {"under", &ClaimTally::under},
    {"given", &ClaimTally::given},
};

// The record as one line, without the line feed. "" if a field cannot be written (a rules
// word or an extra key or value out of its alphabet, a hand score out of range).
std::string formatResult(const ResultRecord& record);

// One line (without its line feed); std::nullopt if it cannot be read, with the reason in
// `why` if given.
std::optional<ResultRecord> parseResult(std::string_view line, std::string* why = nullptr);

// What reading the results gave.
struct ResultsScan {
    std::size_t read = 0;                   // lines read
    std::vector<std::size_t> skippedLines;  // lines that could not be read, from 1
    Outcome outcome;                        // failed when the file could not be read
};

// Reads results text line by line, handing each record read to `each`; an empty line is
// skipped silently, and a last line without its line feed is read like the others.
ResultsScan scanResults(std::string_view text,
                        const std::function<void(const ResultRecord&)>& each);

// The same for the file. A file that does not exist holds no results and is no error.
ResultsScan scanResultsFile(const std::filesystem::path& file,
                            const std::function<void(const ResultRecord&)>& each);

// Every record of the file, in order.
struct ResultsFile {
    std::vector<ResultRecord> records;
    ResultsScan scan;
};
ResultsFile readResults(const std::filesystem::path& file);

// The path of the results file in a data folder.
std::filesystem::path resultsFile(const std::filesystem::path& dataFolder);

// Appends one record to the file (made with mode 0600 if it does not exist): the whole line
// in one write(2) with O_APPEND, then fsync(2). If the file's last line lacks its line feed
// (a write cut off), the new line starts on a line of its own. After a failure the file is cut
// back to what it was.
Outcome appendResult(const std::filesystem::path& file, const ResultRecord& record);

}  // namespace crib::store
