#pragma once
// Helpers for the tests of the play and the counting: a game on a scripted host with the
// board and the card pictures ready, and readers of what the game wrote — the messages in
// the order shown with the pause after each, and a timeline that also tells which cards
// each drawing of the card row put on the screen.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.hpp"
#include "game/game.hpp"
#include "host/virtual_terminal.hpp"
#include "screen/board.hpp"
#include "screen/card_pictures.hpp"
#include "support/scripted_host.hpp"

namespace crib::test {

// A game ready for a phase of a hand: set the fields, then call the operation.
struct TestGame {
    explicit TestGame(std::string keys = "") : host(std::move(keys)), g(host) {
        setUpBoard(g);
        buildCardPictures(g.pictures);
    }
    ScriptedHost host;
    Game g;
};

inline CardToken card(int rank, int suit = 1) { return makeToken(rank, suit); }

// How a card reads in the corner of its picture: "A", "2" ... "K" and the suit letter.
inline std::string cardName(const CardToken& t) {
    return rankText(cardRank(t)) + suitLetter[suitIndex(t)];
}

inline std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The start of every write of the message line: the cursor to row 21, column 3.
inline const std::string& messagePlace() {
    static const std::string place = {'\x1b', 'Y', static_cast<char>(21 + 32),
                                      static_cast<char>(3 + 31)};
    return place;
}

struct Shown {
    std::string text;  // as written, the blank fill taken off
    long pause = 0;    // the wait straight after it, 0 for none
};

// Every message written since the log was last cleared, in order, with its pause.
inline std::vector<Shown> shownMessages(const ScriptedHost& host) {
    std::vector<Shown> shown;
    const auto& events = host.events();
    for (std::size_t e = 0; e < events.size(); ++e) {
        if (events[e].kind != Event::Write) continue;
        const std::string& bytes = events[e].bytes;
        for (std::size_t p = bytes.find(messagePlace()); p != std::string::npos;
             p = bytes.find(messagePlace(), p + 1)) {
            const std::size_t from = p + messagePlace().size();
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

inline bool wasShown(const ScriptedHost& host, std::string_view text) {
    for (const Shown& s : shownMessages(host))
        if (s.text == text) return true;
    return false;
}

// The messages of the output in order, each "DRAWING TO SCREEN" followed by an entry
// "CARDS" plus the names of the five cards the row showed once drawn (for example
// "CARDS AH 3C 8D 10S QH").
inline std::vector<std::string> timeline(const std::string& out) {
    std::vector<std::string> items;
    VirtualTerminal vt;
    std::size_t fed = 0;
    auto feedTo = [&](std::size_t to) {
        if (to <= fed) return;
        vt.feed(std::string_view(out).substr(fed, to - fed));
        fed = to;
    };
    // The last line of the fifth picture: row 17, column 49.
    const std::string fifthEnd = {'\x1b', 'Y', static_cast<char>(17 + 32),
                                  static_cast<char>(49 + 31)};
    for (std::size_t p = out.find(messagePlace()); p != std::string::npos;) {
        const std::size_t from = p + messagePlace().size();
        const std::size_t end = out.find("\r\n", from);
        items.push_back(trimRight(out.substr(from, end - from)));
        const std::size_t next = out.find(messagePlace(), p + 1);
        if (items.back() == "DRAWING TO SCREEN") {
            std::size_t drawn = out.find(fifthEnd, from);
            if (drawn != std::string::npos) drawn = out.find("\r\n", drawn);
            drawn = drawn == std::string::npos ? out.size() : drawn + 2;
            if (next != std::string::npos && next < drawn) drawn = next;
            feedTo(drawn);
            std::string row = "CARDS";
            for (int i = 1; i <= 5; ++i) {
                row += ' ';
                row += trimRight(vt.text(10, 12 * i - 10, 3));
            }
            items.push_back(row);
        }
        p = next;
    }
    return items;
}

// The timeline entry for a row of four cards and the turn-up.
template <std::size_t M>
std::string cardsEntry(const std::array<CardToken, M>& four, const CardToken& turnUp) {
    std::string row = "CARDS";
    for (int i = 1; i <= 4; ++i) {
        row += ' ';
        row += cardName(four[i]);
    }
    row += ' ';
    row += cardName(turnUp);
    return row;
}

// The screen text of a message line and its cells' reverse flags, columns 3 to 71.
inline std::string messageLine(const ScriptedHost& host) {
    return trimRight(host.screen().text(21, 3, 69));
}

// Answers the prompts of a hand the way a plain player would: the first two cards to the
// box, the first card that fits in the play (the go when none fits), the space bar to every
// "PRESS SPACE ...". At a claim prompt it types the keys of `claims` one by one; once they
// are used up it presses RETURN, or ends the input when `thenEnd` is set. `seen` is told
// every message line at which a key is read.
struct Answers {
    std::string claims;
    bool thenEnd = false;
    std::function<void(const std::string& line)> seen;
};

inline void answerPrompts(TestGame& t, Answers answers) {
    auto pending = std::make_shared<std::deque<int>>();
    auto claimsUsed = std::make_shared<std::size_t>(0);
    Game& g = t.g;
    t.host.onKey = [&g, answers, pending, claimsUsed](ScriptedHost& h) -> int {
        const std::string line = messageLine(h);
        if (answers.seen) answers.seen(line);
        auto has = [&](std::string_view part) { return line.find(part) != std::string::npos; };
        if (has("ENTER SCORE")) {
            if (*claimsUsed < answers.claims.size())
                return static_cast<unsigned char>(answers.claims[(*claimsUsed)++]);
            return answers.thenEnd ? -1 : '\r';
        }
        if (!pending->empty()) {
            const int key = pending->front();
            pending->pop_front();
            return key;
        }
        if (has("PRESS SPACE")) return ' ';
        if (has("ENTER FIRST")) {
            pending->push_back('\r');
            return 'A';
        }
        if (has("ENTER SECOND")) {
            pending->push_back('\r');
            return 'B';
        }
        if (has("RETURN - WILL SEND")) return '\r';
        if (has("WHICH TO PLAY")) {
            for (int i = 1; i <= g.cardsLeft[2]; ++i) {
                if (g.playCount + cardValue(g.workCards[i]) <= 31) {
                    pending->push_back('\r');
                    return 'A' + i - 1;
                }
            }
            return ' ';
        }
        return -1;
    };
}

}  // namespace crib::test
