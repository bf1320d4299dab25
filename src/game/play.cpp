// The play to 31: the turns, the go, every card scored as it is played, and the points for
// the last card of each sequence and of the play.

#include "rules/play.hpp"

#include <string>
#include <utility>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

namespace {

std::string letter(int position) { return std::string(1, static_cast<char>('A' + position - 1)); }

std::string rangeText(int left) {
    if (left == 1) return "(A)     ";
    return "(A to " + letter(left) + ")";
}

// The position named by a key, 0 when it names no unplayed card.
int chosenPosition(int key, int left) {
    if (key >= 'A' && key < 'A' + left) return key - 'A' + 1;
    if (key >= 'a' && key < 'a' + left) return key - 'a' + 1;
    return 0;
}

}  // namespace

void Game::startSequence() {
    screen_.startSequence();
    record.sequence.clear();
    record.saidGo = {};
    record.count = 0;
}

void Game::setUpPlay() {
    startSequence();
    record.turn = other(record.boxOwner);
    for (Player p : {Player::Computer, Player::User}) {
        record.unplayed[p].clear();
        for (Card c : record.hand[p]) record.unplayed[p].push_back(c);
    }
    discarding_ = false;
    playBegun_ = true;
}

// Both players have said go: one for the player who played last, unless the count is 31, and
// a new sequence from 0.
void Game::resetSequence() {
    if (record.count != kPlayLimit) {
        say("ONE FOR OUT", Pause::Long);
        addPoints(record, record.lastPlayer, 1, Points::Go, record.boxOwner);
    }
    startSequence();
    screen_.clearSequence();
}

void Game::play() {
    const auto& unplayed = record.unplayed;
    for (;;) {
        screen_.playCount(record.count);
        if (record.turn == Player::Computer) {
            myTurn();
        } else {
            yourTurn();
        }
        if (unplayed[Player::Computer].empty() && unplayed[Player::User].empty()) break;
        if (record.saidGo[Player::Computer] && record.saidGo[Player::User]) resetSequence();
    }
    // The end of the play: one for the last card, unless it made 31.
    refreshScores();
    screen_.clearYourHand();
    if (record.count != kPlayLimit) {
        addPoints(record, record.lastPlayer, 1, Points::LastCard, record.boxOwner);
        say("ONE FOR OUT ", Pause::Long);
    }
    refreshScores();
    screen_.clearTable();
}

void Game::hintPlay() {
    const CardRow<4>& yours = record.unplayed[Player::User];
    const int chosen = chooseMyCard(yours.cards(), record.count, record.sequence.cards());
    aside(chosen == 0 ? "NO CARD FITS - THE SPACE BAR SAYS GO"
                      : "I WOULD PLAY " + letter(chosen) + " - THE " + cardName(yours[chosen - 1]));
}

void Game::myTurn() {
    auto goes = [&](const char* message) {
        say(message, Pause::Short);
        record.saidGo[Player::Computer] = true;
        record.turn = Player::User;
    };
    CardRow<4>& mine = record.unplayed[Player::Computer];
    const int left = mine.size();
    if (left == 0) return goes("NO CARDS LEFT !!");
    const int chosen = chooseMyCard(mine.cards(), record.count, record.sequence.cards());
    if (chosen == 0) return goes("UNABLE TO GO !!");

    std::swap(mine[chosen - 1], mine[left - 1]);
    const Card card = mine[left - 1];
    screen_.playMyCard(card);
    pegCard(card);
}

void Game::yourTurn() {
    CardRow<4>& yours = record.unplayed[Player::User];
    const int left = yours.size();
    auto goes = [&] {
        record.saidGo[Player::User] = true;
        record.turn = Player::Computer;
    };
    if (left == 0) return goes();
    const std::string prompt = "WHICH TO PLAY        " + rangeText(left) + "  < >";
    int chosen = 0;
    for (;;) {
        say(prompt);
        screen_.showPlayLetters(left);
        const int key = readKey();
        if (key == keys::kHint && settings_.hints) {
            hintPlay();
            continue;
        }
        if (key == keys::kSpace) {
            // A go is taken only when no card fits.
            if (anyFits(yours.cards(), record.count)) continue;
            return goes();
        }
        chosen = chosenPosition(key, left);
        if (chosen == 0) {
            say(Screen::inReverse("INVALID ENTRY"), Pause::Short);
            continue;
        }
        screen_.echoPlay(chosen);
        if (readKey() != keys::kReturn) continue;
        if (record.count + cardValue(yours[chosen - 1]) > kPlayLimit) {
            say("EXCEEDS " + std::to_string(kPlayLimit) + " !", Pause::Long);
            continue;
        }
        break;
    }

    // The card played goes to the end of the hand and onto the table; the rest close up.
    std::swap(yours[chosen - 1], yours[left - 1]);
    screen_.playYourCard(yours.cards());
    pegCard(yours[left - 1]);
}

// The card just put down by the player on turn, the last of that player's unplayed cards:
// what it scores, then the card onto the sequence and the turn to the other player.
void Game::pegCard(Card card) {
    std::array<int, 8> ranks{};
    for (int i = 0; i < record.sequence.size(); ++i)
        ranks[static_cast<std::size_t>(i)] = record.sequence[i].rank;
    const PegPoints points = pegPoints(
        std::span<const int>(ranks.data(), static_cast<std::size_t>(record.sequence.size())),
        card.rank, record.count);

    if (points.fifteen) say("FIFTEEN FOR TWO ", Pause::Long);
    if (points.thirtyOne) {
        say("THIRTY-ONE FOR TWO", Pause::Long);
        record.saidGo = {{true, true}};
    }
    if (points.pairs != 0) {
        say(points.pairs == 12  ? "PAIRS FOR A DOZEN"
            : points.pairs == 6 ? "PAIRS FOR SIX "
                                : "PAIR FOR TWO");
    }
    const Player p = record.turn;
    const Player box = record.boxOwner;
    if (points.fifteen) addPoints(record, p, 2, Points::Fifteen, box);
    if (points.thirtyOne) addPoints(record, p, 2, Points::ThirtyOne, box);
    if (points.pairs != 0) addPoints(record, p, points.pairs, Points::Pair, box);
    if (points.run != 0) addPoints(record, p, points.run, Points::Run, box);
    refreshScores();

    record.lastPlayer = p;
    record.unplayed[p].pop_back();
    record.sequence.push_back(card);
    record.count += cardValue(card);
    if (record.count == kPlayLimit) record.sequence.clear();
    record.turn = other(p);
    screen_.playCount(record.count);
}

}  // namespace crib
