#include "support/scripted_user.hpp"

#include <array>
#include <cstring>
#include <vector>

#include "rules/hand_count.hpp"
#include "support/scripted_host.hpp"

namespace crib::test {

namespace {

bool has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// The row of a picture's corner: the rank and the suit letter just inside the top left.
constexpr int kCornerRow = 10;

int rankValueOf(int rank) { return rank > 10 ? 10 : rank; }

}  // namespace

SeenCard cardOnScreen(const VirtualTerminal& screen, int col) {
    const auto ch = [&](int c) { return static_cast<char>(screen.at(kCornerRow, c).ch); };
    int c = col + 1;
    int rank = 0;
    switch (ch(c)) {
        case 'A':
            rank = 1;
            break;
        case 'J':
            rank = 11;
            break;
        case 'Q':
            rank = 12;
            break;
        case 'K':
            rank = 13;
            break;
        default:
            while (ch(c) >= '0' && ch(c) <= '9') rank = rank * 10 + (ch(c++) - '0');
            --c;
            break;
    }
    const char* suits = "HCDS";
    const char* found = ch(c + 1) != '\0' ? std::strchr(suits, ch(c + 1)) : nullptr;
    if (rank < 1 || rank > 13 || found == nullptr) return {};
    return {rank, static_cast<int>(found - suits) + 1};
}

int ScriptedUser::nextKey(const ScriptedHost& host) {
    ++prompts_;
    const std::string line = host.screen().text(21, 3, 69);
    if (wrongKeyRate_ > 0 && std::uniform_real_distribution<>(0, 1)(rng_) < wrongKeyRate_) {
        static constexpr int kWrong[] = {'Z', '0', 'x', 27, 0, 200, '\t', 'G', '9', kOtherKey};
        pendingClaim_.clear();
        return kWrong[rng_() % std::size(kWrong)];
    }
    const int key = answer(host.screen(), line);
    if (key == 0) {
        if (++unknown_ > 50) return -1;
        return ' ';
    }
    unknown_ = 0;
    return key;
}

int ScriptedUser::answer(const VirtualTerminal& screen, const std::string& line) {
    if (has(line, "ENTER SCORE")) return claimKey(screen, has(line, "YOUR BOX"));
    pendingClaim_.clear();  // a claim cut short by other keys: the game has moved on
    if (has(line, "RETURN TO ACCEPT") || has(line, "PRESS RETURN - OTHERS CANCEL") ||
        has(line, "RETURN - WILL SEND"))
        return '\r';
    if (has(line, "ENTER FIRST")) return 'A' + static_cast<int>(rng_() % 6);
    if (has(line, "ENTER SECOND")) {
        // Any letter; the game refuses the first card's letter by itself.
        return 'a' + static_cast<int>(rng_() % 6);
    }
    if (has(line, "PRESS SPACE") || has(line, "TOTAL SCORE")) return ' ';
    if (has(line, "WHICH TO PLAY")) return playKey(screen, line);
    return 0;
}

int ScriptedUser::playKey(const VirtualTerminal& screen, const std::string& line) {
    // "(A)" or "(A to D)": the cards still in hand, fanned four columns apart.
    const std::size_t open = line.find('(');
    const int left = line[open + 2] == ')' ? 1 : line[open + 6] - 'A' + 1;
    int count = 0;
    for (char c : screen.text(0, 75, 3))
        if (c >= '0' && c <= '9') count = count * 10 + (c - '0');
    std::vector<int> fit;
    for (int i = 1; i <= left; ++i)
        if (count + rankValueOf(cardOnScreen(screen, 4 * i - 3).rank) <= 31) fit.push_back(i);
    if (fit.empty()) return ' ';
    return 'A' + fit[rng_() % fit.size()] - 1;
}

int ScriptedUser::claimKey(const VirtualTerminal& screen, bool box) {
    if (pendingClaim_.empty()) {
        // A fresh prompt: claim the true score of the five cards on the table, or now and
        // then a wrong one.
        std::array<Card, 5> cards;
        for (int i = 0; i < 5; ++i) {
            const SeenCard seen = cardOnScreen(screen, 12 * i + 1);
            cards[i] = {static_cast<std::int8_t>(seen.rank), static_cast<std::int8_t>(seen.suit)};
        }
        int claim = countHand(cards, flushRule(rules_, box)).total();
        const int r = static_cast<int>(rng_() % 8);
        if (r == 0) claim = claim + 1 + static_cast<int>(rng_() % 5);
        if (r == 1 && claim > 0) claim = static_cast<int>(rng_() % claim);
        pendingClaim_ = claim == 0 ? "\r" : std::to_string(claim) + "\r";
    }
    const int key = pendingClaim_.front();
    pendingClaim_.erase(pendingClaim_.begin());
    return key;
}

}  // namespace crib::test
