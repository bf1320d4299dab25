#pragma once
// Watches a whole game as it runs, from its host: every write, every key. It keeps its own
// account of the game and stops at the first thing that is wrong:
// - the game's state check after every message and before every key (the pack holds the 52
//   cards once, the count is at most 31, cardsLeft agrees with the cards held);
// - its own model of the play: every card played is one the player kept and had not played,
//   the count is the sum of the sequence, the go and the last card are scored as the rules
//   say, a run as the rules in force have it (in the order played under the house rules, in
//   any order under the standard rules), the computer says it cannot go only when no card
//   fits;
// - every point either score gains is explained by a message the game showed ("FIFTEEN FOR
//   TWO ", "I SCORE n", a computer's "TOTAL SCORE FOR THESE CARDS = n", ...) or by a rule
//   that has no message (a run in the play, the last card, a jack turned up), and every point
//   explained is pegged: scores only rise, and both agree exactly whenever a key is read;
// - the counts shown add up, and agree with a plain count of the five cards;
// - after every refresh of the score line the figures are the scores, the owner of the box
//   is named (under the standard rules a blank stands there until the cut for the first box
//   decides), and the pegs on the board stand where the scores put them and nowhere else;
// - nothing is written outside rows 0 to 22 and columns 1 to 78.

#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "record/player.hpp"
#include "rules/card.hpp"
#include "support/scripted_host.hpp"

namespace crib {
class Game;
}

namespace crib::test {

// Thrown by the watch, from inside the game, at the first problem it finds.
struct WatchFailure : std::exception {
    explicit WatchFailure(std::string p) : problem(std::move(p)) {}
    const char* what() const noexcept override { return problem.c_str(); }
    std::string problem;
};

// What the watch has seen: enough to tell that a run of games covered every way to score.
struct WatchTally {
    enum Kind {
        Fifteen,
        ThirtyOne,
        Pair,
        PairsSix,
        PairsDozen,
        Run,
        Go,
        LastCard,
        Jack,
        MyCount,
        ClaimRight,
        ClaimHigh,
        ClaimLow,
        Flush,  // a flush in a count shown (standard rules only)
        kKinds
    };
    std::array<long, kKinds> times{};   // how often each kind of score happened
    std::array<long, kKinds> points{};  // and the points it gave
    long messages = 0;
    long refreshes = 0;
    long cards = 0;
    long keys = 0;
    long runsOutOfOrder = 0;  // runs of the play whose cards were not played in order
    void add(const WatchTally& other);
    static const char* name(int kind);
};

class GameWatch {
  public:
    GameWatch(const Game& g, const VirtualTerminal& screen) : g_(g), screen_(screen) {}

    // The host's events.
    void beforeWrite(std::string_view bytes);
    void afterWrite(std::string_view bytes);
    void beforeKey();
    void afterKey(int key);
    // The game is over: the last checks of the account.
    void gameOver(Player winner);

    const WatchTally& tally() const { return tally_; }

  private:
    struct Place {
        int row = -1;
        int col = -1;
    };
    struct PegMessage {
        int points;
        int player;
        std::string text;
    };
    // What one card of the play scores, as the rules say.
    struct CardScore {
        std::vector<std::string> messages;
        int run = 0;
        bool outOfOrder = false;  // the run's cards were not played in order
    };

    [[noreturn]] void fail(const std::string& what) const;
    void credit(int player, int points, WatchTally::Kind kind);
    void checkAccount(bool exact);
    void checkState();
    void checkPegs();
    void readScoreLine();
    void onMessage(const std::string& text);
    void onCountMessage(const std::string& text);
    void observePlay();
    void startPlay();
    void recordCard(int player, Card card);
    CardScore scoreOf(Card card) const;
    Card cardJustPlayed(int player) const;
    bool canPlay(int player) const;
    int unplayed(int player) const;
    int claimOnScreen() const;
    int plainCount() const;

    const Game& g_;
    const VirtualTerminal& screen_;
    WatchTally tally_;

    // The account: points pegged on the score line and points explained, per player.
    std::array<int, 3> shown_{};
    std::array<int, 3> before_{};  // the score shown before a player's last gain
    std::array<int, 3> explained_{};
    int deferred_ = 0;  // a computer's count shown but not yet pegged (it waits for a key)
    bool pegsToCheck_ = false;
    bool over_ = false;
    bool boxOwnerShown_ = false;  // the score line has named the owner of the box

    // The current write.
    Place place_;
    int claimBeforeCheck_ = -1;

    // The messages.
    std::vector<std::string> recent_;  // the last few, for the report of a problem
    std::string lastMessage_;

    // The play as the watch follows it.
    bool inPlay_ = false;
    std::array<int, 3> lastCardsLeft_{};
    std::array<std::array<Card, 4>, 3> kept_{};
    std::array<std::array<bool, 4>, 3> played_{};
    std::vector<int> sequence_;  // ranks of the current sequence
    int count_ = 0;
    int lastPlayer_ = 0;
    bool goAnnounced_ = false;
    bool lastCardDue_ = false;             // "ONE FOR OUT " must be the next message
    std::vector<PegMessage> pegMessages_;  // shown for the card now being played

    // The counting.
    int running_ = 0;           // the running total of the count being shown
    int stage_ = 0;             // 0 fifteens, 1 pairs, 2 runs, 3 flush, 4 knobs shown
    bool countingBox_ = false;  // the cards counted are a box
    bool yourCount_ = false;    // between "HOLD ON I WILL CHECK" and the verdict
    int claim_ = -1;
    int yourTotal_ = -1;
    bool wrong_ = false;
    int wrongTotal_ = 0;
    int wrongClaim_ = 0;
};

// The scripted host with a watch on every write and key, and a count of the bytes written.
class WatchedHost : public ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    void write(std::string_view bytes) override;
    int readKey() override;

    GameWatch* watch = nullptr;
    long bytesWritten = 0;
};

}  // namespace crib::test
