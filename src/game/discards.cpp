// The user's two discards to the box, the four cards kept, the cut and the turn-up.

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/game.hpp"
#include "host/keys.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "screen/card_pictures.hpp"
#include "screen/codes.hpp"

namespace crib {

namespace {

constexpr int kHintKey = '?';

// A keep's value to one decimal: "12.3", "-0.5".
std::string valueText(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The empty answer box at the end of a prompt: one reversed blank between angle brackets.
std::string inputBox() {
    std::string box("<");
    box += reverseOn;
    box += ' ';
    box += reverseOff;
    box += '>';
    return box;
}

std::string letter(int position) { return std::string(1, static_cast<char>('A' + position - 1)); }

// The key as a card of the six, 1 to 6 for A to F (small letters too); 0 for other keys.
int discardLetter(int key) {
    if (key >= 'A' && key <= 'F') return key - 'A' + 1;
    if (key >= 'a' && key <= 'f') return key - 'a' + 1;
    return 0;
}

// The letters A to F under the six cards; the reverse runs on from one letter to the next.
void showDiscardLetters(Screen& screen) {
    for (int k = 1; k <= 6; ++k) {
        std::string text(reverseOn);
        text += letter(k);
        if (k == 6) text += reverseOff;
        screen.printAt(18, 12 * k - 6, text);
    }
}

void echoChoice(Screen& screen, int position) {
    screen.printAt(21, 42, letter(position));
    screen.printAt(21, 45, "RETURN TO ACCEPT");
}

void blankCard(Screen& screen, int position) { screen.clearRows(9, 19, 12 * position - 11, 11); }

}  // namespace

void Game::hintKeep(int chosen) {
    const std::array<Card, 6> six = record.hand[Player::User].first<6>();
    const KeepValues values = keepValues(six, record.boxOwner == Player::User, settings_.rules);
    const Keep best = keepOf(six, values.best);
    std::string text = "BEST KEEP";
    for (Card c : best.kept) {
        text += ' ';
        text += cardName(c);
    }
    text += " WORTH ";
    text += valueText(values.keeps[static_cast<std::size_t>(values.best)].value());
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
        text += "  WITH ";
        text += cardName(six[static_cast<std::size_t>(chosen - 1)]);
        text += " OUT ";
        text += valueText(values.keeps[static_cast<std::size_t>(bestWith)].value());
    }
    aside(text);
}

// Returns the positions (1 to 6) of the two cards chosen, once they are sent to the box; every
// cancel starts the choice again.
std::pair<int, int> Game::chooseDiscards() {
    const auto six = record.hand[Player::User].cards();
    for (;;) {
        showDiscardLetters(screen_);
        int first = 0;
        for (;;) {
            say("ENTER FIRST  CARD TO DISCARD (A to F) " + inputBox());
            const int key = readKey();
            if (key == kHintKey && settings_.hints) hintKeep(0);
            first = discardLetter(key);
            if (first == 0) continue;
            echoChoice(screen_, first);
            if (readKey() == keys::kReturn) break;
        }
        blankCard(screen_, first);
        // The second card; the space bar starts the whole choice again.
        const std::string range = first == 1 ? "(B to F)" : first == 6 ? "(A to E)" : "(A to F)";
        int second = 0;
        bool cancelled = false;
        for (;;) {
            say("ENTER SECOND CARD TO DISCARD " + range + " " + inputBox());
            const int key = readKey();
            if (key == keys::kSpace) {
                cancelled = true;
                break;
            }
            if (key == kHintKey && settings_.hints) hintKeep(first);
            second = discardLetter(key);
            if (second == 0 || second == first) continue;
            echoChoice(screen_, second);
            if (readKey() == keys::kReturn) break;
        }
        if (cancelled) {
            showCards(six);
            continue;
        }
        blankCard(screen_, second);
        say("RETURN - WILL SEND YOUR CHOICES TO THE BOX - OTHERS CANCEL");
        if (readKey() == keys::kReturn) return {first, second};
        showCards(six);
    }
}

void Game::discardAndCut() {
    const auto [first, second] = chooseDiscards();

    // The two cards to the box in the order chosen, before the computer's two; the four kept
    // close up in order of rank.
    CardRow<6>& yours = record.hand[Player::User];
    const CardRow<4> mine = record.box;
    record.box.clear();
    record.box.push_back(yours[first - 1]);
    record.box.push_back(yours[second - 1]);
    for (Card c : mine) record.box.push_back(c);
    yours.erase(std::max(first, second) - 1);
    yours.erase(std::min(first, second) - 1);
    if (!record.history.empty()) {
        HandHistory& hand = record.history.back();
        hand.discarded = true;
        hand.yourDiscards = {record.box[0], record.box[1]};
        hand.yourKeep = yours.firstFour();
    }

    // The kept cards, fanned.
    screen_.clearRows(9, 18, 1, 75);
    for (int i = 0; i < yours.size(); ++i) screen_.drawCard(yours[i], 4 * i + 1);

    // The cut: by the owner of the box under the house rules, by the other player under the
    // standard rules.
    const Player cutter = settings_.standard() ? other(record.boxOwner) : record.boxOwner;
    if (cutter == Player::Computer) {
        say("CUTTING FOR TURN UP", Pause::Long);
    } else {
        say("PRESS SPACE BAR TO CUT FOR TURN UP");
        waitForSpace();
    }

    // The turn-up; a jack scores 2 for the player who does not own the box under the house
    // rules, for the owner of the box (his heels) under the standard rules.
    screen_.label(8, 55, "TURN UP");
    screen_.drawCard(record.turnUp, 55);
    if (record.turnUp.rank == kJack) {
        const Player scorer = settings_.standard() ? record.boxOwner : other(record.boxOwner);
        addPoints(record, scorer, 2, Points::Jack);
        refreshScores();
    }

    say("PRESS SPACE BAR TO CONTINUE");
    waitForSpace();
    screen_.clearRows(8, 19, 54, 12);
}

}  // namespace crib
