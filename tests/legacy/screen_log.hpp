#pragma once
// Reading back what the game wrote: the texts written at one screen place in the order
// written, the pause that followed a message, the screen as it stood at every key the game
// asked for, and whether a card's picture stands at a place.

#include <string>
#include <string_view>
#include <vector>

#include "cards/card.hpp"
#include "game/game.hpp"
#include "host/virtual_terminal.hpp"
#include "screen/card_pictures.hpp"
#include "support/scripted_host.hpp"

namespace crib::test {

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

// The messages shown on the message line, in order, without their blank fill.
inline std::vector<std::string> messagesShown(std::string_view out) {
    auto texts = writesAt(out, 21, 3);
    for (auto& t : texts) t.erase(t.find_last_not_of(' ') + 1);
    return texts;
}

inline long countOf(const std::vector<std::string>& texts, std::string_view text) {
    long n = 0;
    for (const auto& t : texts) n += t == text;
    return n;
}

// The pause (in counts) that followed the first write holding text; 0 when none followed.
inline long pauseAfter(const ScriptedHost& host, std::string_view text) {
    const auto& ev = host.events();
    for (std::size_t i = 0; i < ev.size(); ++i) {
        if (ev[i].kind != Event::Write || ev[i].bytes.find(text) == std::string::npos) continue;
        return i + 1 < ev.size() && ev[i + 1].kind == Event::Wait ? ev[i + 1].value : 0;
    }
    return -1;
}

// Keys handed to the game one at a time, keeping the screen as it stood at each request
// and the length of the output so far. When the keys run out, input ends; the screen at
// that last request is kept too.
struct KeyTape {
    explicit KeyTape(std::vector<int> k) : keys(std::move(k)) {}
    explicit KeyTape(std::string_view k) : keys(k.begin(), k.end()) {}

    void attach(ScriptedHost& host) {
        host.onKey = [this](ScriptedHost& h) {
            screens.push_back(h.screen());
            outputAt.push_back(h.output().size());
            return next < keys.size() ? keys[next++] : -1;
        };
    }
    // The message line at the i-th key request (from 0), without its blank fill.
    std::string messageAt(std::size_t i) const {
        std::string line = screens.at(i).text(21, 3, 69);
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    bool allUsed() const { return next == keys.size(); }

    std::vector<int> keys;
    std::size_t next = 0;
    std::vector<VirtualTerminal> screens;
    std::vector<std::size_t> outputAt;
};

// The screen as the card pictures drawn in order at the given columns would leave it.
inline VirtualTerminal picturesAt(const Game& g, const std::vector<std::pair<CardToken, int>>& cards) {
    VirtualTerminal vt;
    for (const auto& [card, col] : cards)
        for (int line = 1; line <= 9; ++line) {
            vt.feed(addressOf(line + 8, col));
            vt.feed(cardPicture(g, line, suitIndex(card), cardRank(card)));
        }
    return vt;
}

// True when rows 9 to 17 of columns from..to are the same cells on both screens.
inline bool sameCards(const VirtualTerminal& a, const VirtualTerminal& b, int from, int to) {
    for (int row = 9; row <= 17; ++row)
        for (int col = from; col <= to; ++col)
            if (!(a.at(row, col) == b.at(row, col))) return false;
    return true;
}

// True when the cells of row, columns from..to are all blank.
inline bool blankCells(const VirtualTerminal& s, int row, int from, int to) {
    for (int col = from; col <= to; ++col)
        if (!(s.at(row, col) == Cell{})) return false;
    return true;
}

}  // namespace crib::test
