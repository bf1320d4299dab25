/*
 * Answers the game's prompts, reading the prompt from the screen and the cards from the game's
 * record. When the queue is empty, the prompt's text decides a whole answer; later calls hand it
 * out key by key without looking at the screen again.
 */
#include "support/fixed_user.hpp"

#include <algorithm>
#include <array>

#include "rules/hand_count.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/pegging.hpp"

namespace crib::test {

namespace {

bool has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

}  // namespace

int FixedUser::next(const ScriptedHost& host) {
    if (pending_.empty()) plan(host.screen().text(21, 3, 69));
    if (pending_.empty()) return ' ';
    const int key = pending_.front();
    pending_.pop_front();
    return key;
}

void FixedUser::plan(const std::string& line) {
    const GameRecord& r = game_.record;
    if (has(line, "ENTER FIRST")) {
        const std::array<Card, 6> six = r.hand[Player::User].first<6>();
        const int best = keepValues(six, r.boxOwner == Player::User, rules_).best;
        const auto& kept = kKeepPatterns[static_cast<std::size_t>(best)];
        // Keeping 0, 1, 2 and 4 queues D, Return, F, Return, so the second discard is already
        // answered here.
        for (int i = 0; i < 6; ++i)
            if (std::find(kept.begin(), kept.end(), i) == kept.end())
                pending_.insert(pending_.end(), {'A' + i, '\r'});
        // One more Return confirms the two discards.
        pending_.push_back('\r');
    } else if (has(line, "WHICH TO PLAY")) {
        const int pos = chooseMyCard(r.unplayed[Player::User].cards(), r.count, r.sequence.cards());
        if (pos == 0) {
            pending_.push_back(' ');
        } else {
            // Positions count from 1, so 2 gives B; 0 means no card to play.
            pending_.insert(pending_.end(), {'A' + pos - 1, '\r'});
        }
    } else if (has(line, "ENTER SCORE")) {
        const bool box = has(line, "YOUR BOX");
        const auto four = box ? r.box.firstFour() : r.hand[Player::User].firstFour();
        const int count = countHand(withTurnUp(four, r.turnUp), flushRule(rules_, box)).total();
        // A count of 0 is claimed by Return alone; 12 goes as 1, 2, Return.
        if (count != 0)
            for (char c : std::to_string(count)) pending_.push_back(c);
        pending_.push_back('\r');
    } else {
        pending_.push_back(' ');
    }
}

}  // namespace crib::test
