// The user's two discards to the box, the four cards kept, the cut and the turn-up.

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/table_rules.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

namespace {

// The key as a card of the six, 1 to 6 for A to F (small letters too); 0 for other keys.
int discardLetter(int key) {
    if (key >= 'A' && key <= 'F') return key - 'A' + 1;
    if (key >= 'a' && key <= 'f') return key - 'a' + 1;
    return 0;
}

}  // namespace

Hint Game::keepHint(int chosen) {
    const std::array<Card, 6> six = record.hand[Player::User].first<6>();
    const KeepValues values = keepValues(six, record.boxOwner == Player::User, settings_.rules);
    Hint hint;
    hint.keep = keepOf(six, values.best).kept;
    hint.value = values.keeps[static_cast<std::size_t>(values.best)].value();
    if (chosen != 0) {
        // The best of the keeps that send the card chosen so far to the box.
        int bestWith = -1;
        for (int k = 0; k < static_cast<int>(kKeepPatterns.size()); ++k) {
            const auto& kept = kKeepPatterns[static_cast<std::size_t>(k)];
            if (std::find(kept.begin(), kept.end(), chosen - 1) != kept.end()) continue;
            if (bestWith < 0 || values.keeps[static_cast<std::size_t>(k)].valueTotal >
                                    values.keeps[static_cast<std::size_t>(bestWith)].valueTotal)
                bestWith = k;
        }
        hint.out = six[static_cast<std::size_t>(chosen - 1)];
        hint.outValue = values.keeps[static_cast<std::size_t>(bestWith)].value();
    }
    return hint;
}

// Returns the positions (1 to 6) of the two cards chosen, once they are sent to the box; every
// cancel starts the choice again.
std::pair<int, int> Game::chooseDiscards() {
    const auto six = record.hand[Player::User].cards();
    for (;;) {
        view_.showDiscardLetters(six);
        int first = 0;
        for (;;) {
            say(Say::FirstDiscard);
            const int key = readKeyOrHint([&] { return keepHint(0); });
            first = discardLetter(key);
            if (first == 0) continue;
            view_.echoDiscard(first, six[static_cast<std::size_t>(first - 1)]);
            if (readKey() == keys::kReturn) break;
        }
        view_.blankCardOfSix(first);
        // The second card; the space bar starts the whole choice again.
        int second = 0;
        bool cancelled = false;
        for (;;) {
            say(Message{Say::SecondDiscard, first});
            const int key = readKeyOrHint([&] { return keepHint(first); });
            if (key == keys::kSpace) {
                cancelled = true;
                break;
            }
            second = discardLetter(key);
            if (second == 0 || second == first) continue;
            view_.echoDiscard(second, six[static_cast<std::size_t>(second - 1)]);
            if (readKey() == keys::kReturn) break;
        }
        if (cancelled) {
            showCards(Row::UserSix, six);
            continue;
        }
        view_.blankCardOfSix(second);
        say(Say::SendToBox);
        if (readKey() == keys::kReturn) return {first, second};
        showCards(Row::UserSix, six);
    }
}

void Game::discardAndCut() {
    const auto [first, second] = chooseDiscards();

    // The two cards to the box in the order chosen, before the computer's two; the four kept
    // close up in order of rank.
    CardRow<6>& userHand = record.hand[Player::User];
    const CardRow<4> computerDiscards = record.box;
    record.box.clear();
    record.box.push_back(userHand[first - 1]);
    record.box.push_back(userHand[second - 1]);
    for (Card c : computerDiscards) record.box.push_back(c);
    userHand.erase(std::max(first, second) - 1);
    userHand.erase(std::min(first, second) - 1);
    if (!record.history.empty()) {
        HandHistory& hand = record.history.back();
        hand.discarded = true;
        hand.userDiscards = {record.box[0], record.box[1]};
        hand.userKeep = userHand.firstFour();
    }

    // The kept cards, fanned.
    view_.showKept(userHand.cards());

    if (turnUpCutter(settings_.rules, record.boxOwner) == Player::Computer) {
        say(Say::CuttingForTurnUp, Pause::Long);
    } else {
        say(Say::CutForTurnUp);
        waitForSpace();
    }

    view_.showTurnUp(record.turnUp);
    record.turnUpShown = true;
    if (record.turnUp.rank == kJack) {
        score(turnedJackScorer(settings_.rules, record.boxOwner), kTurnedJackPoints, Points::Jack);
        refreshScores();
    }

    say(Say::GoOnToPlay);
    waitForSpace();
    view_.clearTurnUp();
}

}  // namespace crib
