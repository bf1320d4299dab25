// The counting after the play: the computer counts its own cards openly; the user claims a
// score for the hand (and the box), the computer counts the cards and settles the claim.

#include <string>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "rules/claim.hpp"
#include "rules/hand_count.hpp"
#include "screen/number_text.hpp"

namespace crib {

namespace {

// The scorer's own delay before the total, apart from any message's pause, in the host's
// counts.
constexpr long kTotalDelay = 2000;

bool isDigit(int key, char from) { return key >= from && key <= '9'; }

}  // namespace

int Game::showCount(const std::array<Card, 5>& cards, Points kind) {
    const HandCount count = countHand(cards, flushRule(settings_.rules, kind == Points::Box));
    for (int n = 2; n <= count.fifteenPoints; n += 2) say("FIFTEEN " + numberText(n), Pause::Long);
    int running = count.fifteenPoints;
    auto announce = [&](int points, const char* kind) {
        if (points == 0) return;
        running += points;
        say(kind + numberText(running), Pause::Long);
    };
    announce(count.pairPoints, "PAIRS ");
    announce(count.runPoints, "RUNS  ");
    announce(count.flushPoints, "FLUSH ");
    announce(count.knobPoints, "KNOBS ");
    screen_.wait(kTotalDelay);
    const std::string total =
        "TOTAL SCORE FOR THESE CARDS = " + numberText(count.total()) + "   PRESS SPACE TO CONTINUE";
    do {
        say(total, Pause::Long);
    } while (readKey() != keys::kSpace);
    return count.total();
}

// The claim: RETURN alone for 0, one digit and RETURN, or two digits and RETURN. Any other
// key shows the prompt again from its start. The claim takes only keys pressed once its
// prompt stands on the screen, and the confirmation only keys pressed once it is shown: a
// key typed ahead (a second RETURN after the last card of the play, a RETURN typed with the
// digits) is dropped, never taken for a claim.
int Game::readClaim(std::string_view label) {
    const std::string prompt =
        "YOUR " + std::string(label) + " ENTER SCORE " + Screen::answerBox(2);
    bool shown = false;
    for (;;) {
        if (shown) {
            say(prompt);
        } else {
            sayDroppingTypedAhead(prompt);
            shown = true;
        }
        const int first = readKey();
        if (first == keys::kReturn) return 0;
        if (!isDigit(first, '1')) continue;
        screen_.echoClaimDigit(1, first);
        const int second = readKey();
        if (second == keys::kReturn) return first - '0';
        if (!isDigit(second, '0')) continue;
        screen_.echoClaimDigit(2, second);
        screen_.askClaimConfirmation();
        host_.dropTypedAhead();
        if (readKey() == keys::kReturn) return 10 * (first - '0') + (second - '0');
    }
}

void Game::checkUserClaim(std::string_view label, const std::array<Card, 5>& cards, Points kind) {
    const int claimed = readClaim(label);
    say("HOLD ON I WILL CHECK");
    const int score = showCount(cards, kind);
    const Settlement s = settleClaim(claimed, score);
    addClaim(record, kind, claimed, score);
    if (claimed == score) {
        say("CORRECT", Pause::Long);
    } else {
        say("WRONG - CORRECT SCORE IS " + numberText(score) + "   YOU ENTERED " +
                numberText(claimed),
            Pause::Long);
        say("I SCORE " + numberText(s.mine), Pause::Long);
        addPoints(record, Player::Computer, s.mine, Points::Claim, record.boxOwner);
        refreshScores();
        say("YOU SCORE " + numberText(s.yours), Pause::Long);
    }
    addPoints(record, Player::User, s.yours, kind, record.boxOwner);
    refreshScores();
}

void Game::countUserCards() {
    screen_.startCount();
    const auto hand = withTurnUp(record.hand[Player::User].firstFour(), record.turnUp);
    showCards(hand);
    record.handShown[Player::User] = true;
    checkUserClaim("HAND", hand, Points::Hand);
    if (record.boxOwner != Player::User) return;
    screen_.clearCountedCards();
    const auto box = withTurnUp(record.box.firstFour(), record.turnUp);
    showCards(box);
    record.boxShown = true;
    checkUserClaim("BOX ", box, Points::Box);
}

void Game::countComputerCards() {
    screen_.startCount();
    const auto hand = withTurnUp(record.hand[Player::Computer].firstFour(), record.turnUp);
    showCards(hand);
    record.handShown[Player::Computer] = true;
    addPoints(record, Player::Computer, showCount(hand, Points::Hand), Points::Hand,
              record.boxOwner);
    refreshScores();
    if (record.boxOwner != Player::Computer) return;
    screen_.clearCountedCards();
    const auto box = withTurnUp(record.box.firstFour(), record.turnUp);
    showCards(box);
    record.boxShown = true;
    say("MY BOX", Pause::Long);
    addPoints(record, Player::Computer, showCount(box, Points::Box), Points::Box, record.boxOwner);
    refreshScores();
}

}  // namespace crib
