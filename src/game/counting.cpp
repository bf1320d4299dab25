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

bool isDigit(int key, char from) { return key >= from && key <= '9'; }

}  // namespace

int Game::showCount(const std::array<Card, 5>& cards, Points kind) {
    const HandCount count = countHand(cards, flushRule(settings_.rules, kind == Points::Box));
    for (int n = 2; n <= count.fifteenPoints; n += 2)
        say(Message{Say::CountFifteen, n}, Pause::Long);
    int running = count.fifteenPoints;
    auto announce = [&](int points, Say kind) {
        if (points == 0) return;
        running += points;
        say(Message{kind, running}, Pause::Long);
    };
    announce(count.pairPoints, Say::CountPairs);
    announce(count.runPoints, Say::CountRuns);
    announce(count.flushPoints, Say::CountFlush);
    announce(count.knobPoints, Say::CountKnobs);
    view_.beforeTotal();
    do {
        say(Message{Say::CountTotal, count.total()}, Pause::Long);
    } while (readKey() != keys::kSpace);
    return count.total();
}

// The claim: RETURN alone for 0, one digit and RETURN, or two digits and RETURN. Any other
// key shows the prompt again from its start. The claim takes only keys pressed once its
// prompt stands on the screen, and the confirmation only keys pressed once it is shown: a
// key typed ahead (a second RETURN after the last card of the play, a RETURN typed with the
// digits) is dropped, never taken for a claim.
int Game::readClaim(Points kind) {
    const Message prompt = Message::claim(kind);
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
        view_.echoClaimDigit(1, first);
        const int second = readKey();
        if (second == keys::kReturn) return first - '0';
        if (!isDigit(second, '0')) continue;
        view_.echoClaimDigit(2, second);
        view_.askClaimConfirmation(10 * (first - '0') + (second - '0'));
        host_.dropTypedAhead();
        if (readKey() == keys::kReturn) return 10 * (first - '0') + (second - '0');
    }
}

void Game::checkUserClaim(const std::array<Card, 5>& cards, Points kind) {
    const int claimed = readClaim(kind);
    say(Say::HoldOn);
    const int count = showCount(cards, kind);
    const Settlement s = settleClaim(claimed, count);
    addClaim(record, kind, claimed, count);
    if (claimed == count) {
        say(Say::ClaimRight, Pause::Long);
    } else {
        say(Message{Say::ClaimWrong, count, claimed}, Pause::Long);
        say(Message{Say::ComputerScores, s.mine}, Pause::Long);
        score(Player::Computer, s.mine, Points::Claim);
        refreshScores();
        say(Message{Say::UserScores, s.yours}, Pause::Long);
    }
    score(Player::User, s.yours, kind);
    refreshScores();
}

void Game::countUserCards() {
    view_.startCount();
    const auto hand = withTurnUp(record.hand[Player::User].firstFour(), record.turnUp);
    showCards(Row::UserHand, hand);
    record.handShown[Player::User] = true;
    checkUserClaim(hand, Points::Hand);
    if (record.boxOwner != Player::User) return;
    view_.clearCountedCards();
    const auto box = withTurnUp(record.box.firstFour(), record.turnUp);
    showCards(Row::Box, box);
    record.boxShown = true;
    checkUserClaim(box, Points::Box);
}

void Game::countComputerCards() {
    view_.startCount();
    const auto hand = withTurnUp(record.hand[Player::Computer].firstFour(), record.turnUp);
    showCards(Row::ComputerHand, hand);
    record.handShown[Player::Computer] = true;
    score(Player::Computer, showCount(hand, Points::Hand), Points::Hand);
    refreshScores();
    if (record.boxOwner != Player::Computer) return;
    view_.clearCountedCards();
    const auto box = withTurnUp(record.box.firstFour(), record.turnUp);
    showCards(Row::Box, box);
    record.boxShown = true;
    say(Say::ComputerBox, Pause::Long);
    score(Player::Computer, showCount(box, Points::Box), Points::Box);
    refreshScores();
}

}  // namespace crib
