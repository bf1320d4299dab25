#include "support/scripted_user.hpp"

#include "play/pegging.hpp"
#include "scoring/hand_scorer.hpp"

namespace crib::test {

namespace {
bool has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
}  // namespace

int ScriptedUser::nextKey(const ScriptedHost& host) {
    ++prompts_;
    const std::string line = host.screen().text(21, 3, 69);
    if (wrongKeyRate_ > 0 && std::uniform_real_distribution<>(0, 1)(rng_) < wrongKeyRate_) {
        static constexpr int kWrong[] = {'Z', '0', 'x', 27, 0, 200, '\t', 'G', '9', kOtherKey};
        pendingClaim_.clear();
        return kWrong[rng_() % std::size(kWrong)];
    }
    const int key = answer(line);
    if (key == 0) {
        if (++unknown_ > 50) return -1;
        return ' ';
    }
    unknown_ = 0;
    return key;
}

int ScriptedUser::answer(const std::string& line) {
    if (has(line, "ENTER SCORE")) return claimKey(line);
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
    if (has(line, "WHICH TO PLAY")) return playKey();
    return 0;
}

int ScriptedUser::playKey() {
    const int left = g_.cardsLeft[2];
    std::vector<int> fit;
    for (int i = 1; i <= left; ++i)
        if (g_.playCount + cardValue(g_.workCards[i]) <= 31) fit.push_back(i);
    if (fit.empty()) return ' ';
    return 'A' + fit[rng_() % fit.size()] - 1;
}

int ScriptedUser::claimKey(const std::string& line) {
    if (pendingClaim_.empty()) {
        // A fresh prompt: claim the true score, or now and then a wrong one.
        Game& g = g_;
        const std::string saved = g.messageText;
        auto cards = g.workCards;
        g.messageText = "AUTO";
        scoreHand(g);
        g.workCards = cards;
        g.messageText = saved;
        int claim = g.handScore;
        const int r = static_cast<int>(rng_() % 8);
        if (r == 0) claim = claim + 1 + static_cast<int>(rng_() % 5);
        if (r == 1 && claim > 0) claim = static_cast<int>(rng_() % claim);
        pendingClaim_ = claim == 0 ? "\r" : std::to_string(claim) + "\r";
    }
    (void)line;
    const int key = pendingClaim_.front();
    pendingClaim_.erase(pendingClaim_.begin());
    return key;
}

}  // namespace crib::test
