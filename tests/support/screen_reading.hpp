#pragma once
// For the tests of single steps of the game: a game on a scripted host, ready for one step
// once its record is set up, with its keys handed over one at a time and the screen kept as
// it stood at every key; and readers of what the game wrote: the texts written at a screen
// place in order, the messages with the pause after each, the messages in order with the
// cards of every row drawn, and whether a card's picture stands at a place.
//
// Used only by GoogleTest tests: a record found inconsistent at a key is a test failure.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "host/virtual_terminal.hpp"
#include "record/record.hpp"
#include "rules/card.hpp"
#include "screen/screen.hpp"
#include "support/rules_cards.hpp"
#include "support/scripted_host.hpp"

namespace crib::test {

inline Card card(int rank, int suit) { return makeCard(rank, static_cast<Suit>(suit)); }

template <std::size_t N>
CardRow<N> row(std::initializer_list<const char*> names) {
    CardRow<N> cards;
    for (const char* n : names) cards.push_back(card(n));
    return cards;
}

inline std::string trimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The cursor address of row, col in the game's stream.
inline std::string addressOf(int row, int col) {
    return {'\x1b', 'Y', static_cast<char>(row + 32), static_cast<char>(col + 31)};
}

// Every text written with the cursor placed at row, col, up to its line end, in order.
inline std::vector<std::string> writesAt(std::string_view out, int row, int col) {
    const std::string at = addressOf(row, col);
    std::vector<std::string> texts;
    for (auto pos = out.find(at); pos != std::string_view::npos; pos = out.find(at, pos + 1)) {
        const auto from = pos + at.size();
        const auto end = out.find("\r\n", from);
        texts.emplace_back(out.substr(from, end == std::string_view::npos ? end : end - from));
    }
    return texts;
}

inline long countOf(const std::vector<std::string>& texts, std::string_view text) {
    long n = 0;
    for (const auto& t : texts) n += t == text;
    return n;
}

// A message as shown on the message line (row 21 from column 3), the blank fill taken off,
// with the wait straight after it (0 for none).
struct Shown {
    std::string text;
    long pause = 0;
    bool operator==(const Shown&) const = default;
};

inline void PrintTo(const Shown& s, std::ostream* os) { *os << '"' << s.text << "\" " << s.pause; }

// Every message written since the host's log was last cleared, in order, with its pause.
inline std::vector<Shown> shownMessages(const ScriptedHost& host) {
    const std::string place = addressOf(21, 3);
    std::vector<Shown> shown;
    const auto& events = host.events();
    for (std::size_t e = 0; e < events.size(); ++e) {
        if (events[e].kind != Event::Write) continue;
        const std::string& bytes = events[e].bytes;
        for (std::size_t p = bytes.find(place); p != std::string::npos;
             p = bytes.find(place, p + 1)) {
            const std::size_t from = p + place.size();
            const std::size_t end = bytes.find("\r\n", from);
            Shown s{trimRight(bytes.substr(from, end - from)), 0};
            const bool last = end != std::string::npos && end + 2 == bytes.size();
            if (last && e + 1 < events.size() && events[e + 1].kind == Event::Wait)
                s.pause = events[e + 1].value;
            shown.push_back(s);
        }
    }
    return shown;
}

inline std::vector<std::string> messageTexts(const ScriptedHost& host) {
    std::vector<std::string> texts;
    for (const Shown& s : shownMessages(host)) texts.push_back(s.text);
    return texts;
}

// The pause after the first message shown with this text; -1 when it was not shown.
inline long pauseAfter(const ScriptedHost& host, std::string_view text) {
    for (const Shown& s : shownMessages(host))
        if (s.text == text) return s.pause;
    return -1;
}

// The message line of a screen, columns 3 to 71, without the blank fill.
inline std::string messageLine(const VirtualTerminal& screen) {
    return trimRight(screen.text(21, 3, 69));
}

// The hint on the row below the cards, from the messages' first column, its blank fill taken
// off.
inline std::string hintRow(const VirtualTerminal& screen) {
    EXPECT_EQ(screen.text(19, 1, 2), "  ");
    return trimRight(screen.text(19, 3, 76));
}

// The messages of the output in order, each "DRAWING TO SCREEN" followed by an entry
// "CARDS" and the names of the five cards the row showed once drawn (for example
// "CARDS AH 3C 8D 10S QH").
inline std::vector<std::string> timeline(const std::string& out) {
    const std::string place = addressOf(21, 3);
    // The last line of the fifth picture: row 17, column 49.
    const std::string fifthEnd = addressOf(17, 49);
    std::vector<std::string> items;
    VirtualTerminal vt;
    std::size_t fed = 0;
    for (std::size_t p = out.find(place); p != std::string::npos;) {
        const std::size_t from = p + place.size();
        const std::size_t end = out.find("\r\n", from);
        items.push_back(trimRight(out.substr(from, end - from)));
        const std::size_t next = out.find(place, p + 1);
        if (items.back() == "DRAWING TO SCREEN") {
            std::size_t drawn = out.find(fifthEnd, from);
            if (drawn != std::string::npos) drawn = out.find("\r\n", drawn);
            drawn = drawn == std::string::npos ? out.size() : drawn + 2;
            if (next != std::string::npos && next < drawn) drawn = next;
            if (drawn > fed) {
                vt.feed(std::string_view(out).substr(fed, drawn - fed));
                fed = drawn;
            }
            std::string cards = "CARDS";
            for (int i = 1; i <= 5; ++i) cards += ' ' + trimRight(vt.text(10, 12 * i - 10, 3));
            items.push_back(cards);
        }
        p = next;
    }
    return items;
}

// The timeline entry of four cards and the turn-up drawn in a row.
inline std::string cardsEntry(std::span<const Card> four, Card turnUp) {
    std::string entry = "CARDS";
    for (Card c : four.first(4)) entry += ' ' + textOf(c);
    return entry + ' ' + textOf(turnUp);
}

// The screen as the card pictures drawn in order at the given columns would leave it.
inline VirtualTerminal picturesAt(const std::vector<std::pair<Card, int>>& cards) {
    ScriptedHost host;
    Screen screen(host);
    for (const auto& [c, col] : cards) screen.drawCard(c, col);
    return host.screen();
}

// True when rows 9 to 17 of columns from..to are the same cells on both screens.
inline bool sameCards(const VirtualTerminal& a, const VirtualTerminal& b, int from, int to) {
    for (int r = 9; r <= 17; ++r)
        for (int col = from; col <= to; ++col)
            if (!(a.at(r, col) == b.at(r, col))) return false;
    return true;
}

// True when the cells of the row, columns from..to, are all blank.
inline bool blankCells(const VirtualTerminal& s, int r, int from, int to) {
    for (int col = from; col <= to; ++col)
        if (!(s.at(r, col) == Cell{})) return false;
    return true;
}

// A game on a scripted host, for one step at a time: set up game.record, then call a step.
// The keys are handed over one at a time from the tape (bytes, or codes such as kOtherKey);
// once it runs out, `thenAsk` answers if it is set, and otherwise input ends. At every key
// the game asks for, the screen is kept as it stood and the record must be consistent.
class SteppedGame {
  public:
    explicit SteppedGame(std::string_view keys = {}, GameSettings settings = {})
        : game(host, settings) {
        addKeys(keys);
        host.onKey = [this](ScriptedHost& h) { return nextKey(h); };
    }
    explicit SteppedGame(std::vector<int> keys) : SteppedGame() { tape_ = std::move(keys); }
    SteppedGame(const SteppedGame&) = delete;
    SteppedGame& operator=(const SteppedGame&) = delete;

    void addKeys(std::string_view keys) {
        for (char c : keys) tape_.push_back(static_cast<unsigned char>(c));
    }
    bool allKeysUsed() const { return next_ == tape_.size(); }

    // Scores as the game would have them: each player's pegs brought up to date in turn.
    void setScores(int mine, int yours) {
        game.record.score[Player::Computer] = mine;
        game.refreshScores();
        game.record.score[Player::User] = yours;
        game.refreshScores();
    }
    // The pause that a message naming none keeps, as the last message that named one left
    // it; the log is cleared after it.
    void setPause(Pause pause) {
        game.say("", pause);
        host.clearLog();
    }
    // Marks on rows first to last, columns 1 to width, to see what a step blanks.
    void markRows(int first, int last, int width = 78) {
        for (int r = first; r <= last; ++r) game.screen().printAt(r, 1, std::string(width, 'X'));
    }

    const VirtualTerminal& screen() const { return host.screen(); }
    std::vector<Shown> shown() const { return shownMessages(host); }
    std::vector<std::string> messages() const { return messageTexts(host); }
    // The message line as it stood at the i-th key the game asked for (from 0).
    std::string messageAt(std::size_t i) const { return messageLine(screens.at(i)); }

    ScriptedHost host;
    Game game;
    // The screen at every key the game asked for, the last one (at which input ended) too.
    std::vector<VirtualTerminal> screens;
    bool keepScreens = true;
    std::function<int(ScriptedHost&)> thenAsk;

  private:
    int nextKey(ScriptedHost& h) {
        if (keepScreens) screens.push_back(h.screen());
        if (const std::string problem = recordProblem(game.record); !problem.empty())
            ADD_FAILURE() << "at key " << h.keysRead() << ": " << problem;
        if (next_ < tape_.size()) return tape_[next_++];
        return thenAsk ? thenAsk(h) : -1;
    }

    std::vector<int> tape_;
    std::size_t next_ = 0;
};

// Cards of given ranks for a table of cases, each in the next suit (hearts first) that no
// card of its rank made here has taken yet, so that no card is dealt twice.
class CardMaker {
  public:
    Card operator()(int rank) { return card(rank, ++suitsUsed_.at(rank)); }
    std::vector<Card> operator()(const std::vector<int>& ranks) {
        std::vector<Card> cards;
        for (int r : ranks) cards.push_back((*this)(r));
        return cards;
    }

  private:
    std::array<int, 14> suitsUsed_{};
};

// The play under way: each player holding the given unplayed cards in this order (as the
// hand too), the current sequence so far and its count, and whose turn it is; the other
// player played the sequence's last card. The cards played so far stand nowhere on the
// screen; the cards each player plays from here are drawn from the first place of a
// sequence on.
inline void playUnderWay(SteppedGame& t, Player turn, const std::vector<Card>& mine,
                         const std::vector<Card>& yours, const std::vector<Card>& sequence = {}) {
    auto& r = t.game.record;
    r.hand[Player::Computer].clear();
    for (Card c : mine) r.hand[Player::Computer].push_back(c);
    r.hand[Player::User].clear();
    for (Card c : yours) r.hand[Player::User].push_back(c);
    t.game.setUpPlay();
    r.turn = turn;
    r.lastPlayer = other(turn);
    // The sequence played in turn, the other player's card last.
    Player by = sequence.size() % 2 == 0 ? turn : other(turn);
    for (Card c : sequence) {
        r.sequence.push_back(c);
        r.count += cardValue(c);
        r.played.push_back({by, c});
        by = other(by);
    }
    r.turnUpShown = true;
}

}  // namespace crib::test
