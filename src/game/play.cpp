// The play to 31: the turns, the go, every card scored as it is played, and the points for
// the last card of each sequence and of the play.

#include "rules/play.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "record/table_view.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

namespace {

std::string letter(int position) { return std::string(1, static_cast<char>('A' + position - 1)); }

std::string rangeText(int left) {
    if (left == 1) return "(A)     ";
    return "(A to " + letter(left) + ")";
}

// A margin in points with its sign, to one decimal: "+1.3", "-0.5".
std::string marginText(double margin) {
    char text[16];
    std::snprintf(text, sizeof text, "%+.1f", margin);
    return text;
}

// A chance of winning in whole per cent: "54%".
std::string chanceText(double chance) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100 * chance);
    return text;
}

// The position (1 to 4) of a card among the unplayed, 0 when it is not there.
int positionOf(const CardRow<4>& unplayed, Card card) {
    const auto it = std::find(unplayed.begin(), unplayed.end(), card);
    return it == unplayed.end() ? 0 : static_cast<int>(it - unplayed.begin()) + 1;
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
    record.played.clear();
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

std::string Game::playHint(int picked) {
    const CardRow<4>& yours = record.unplayed[Player::User];
    const StrongPlay play = strongerPlays(tableView(record, settings_, Player::User));
    if (play.best < 0) return "NO CARD FITS - THE SPACE BAR SAYS GO";
    // Each card: its letter, its name, and its margin, or near the end its chance to win.
    const bool byChance = play.cards[static_cast<std::size_t>(play.best)].chance >= 0;
    auto cardText = [&](const StrongCardValue& v) {
        return letter(positionOf(yours, v.card)) + " " + cardName(v.card) + " " +
               (byChance ? chanceText(v.chance) : marginText(v.margin));
    };
    const StrongCardValue& best = play.cards[static_cast<std::size_t>(play.best)];
    std::string text = "BEST PLAY " + cardText(best);
    text += byChance ? " TO WIN" : " IN THE PLAY";
    if (picked != 0) {
        for (const StrongCardValue& v : play.cards)
            if (v.card == yours[picked - 1]) text += "  WITH " + cardText(v);
        return text;
    }
    for (const StrongCardValue& v : play.cards)
        if (!(v.card == best.card)) text += "  " + cardText(v);
    return text;
}

void Game::myTurn() {
    auto goes = [&](const char* message) {
        say(message, Pause::Short);
        record.played.push_back({Player::Computer, Card{}});
        record.saidGo[Player::Computer] = true;
        record.turn = Player::User;
    };
    CardRow<4>& mine = record.unplayed[Player::Computer];
    const int left = mine.size();
    if (left == 0) return goes("NO CARDS LEFT !!");
    auto strongCard = [&] {
        const TableView view = tableView(record, settings_, Player::Computer);
        return settings_.strongEngine == StrongEngine::Stronger ? chooseStrongerCard(view)
                                                                : chooseStrongCard(view);
    };
    const int chosen = settings_.level == Level::Strong
                           ? positionOf(mine, strongCard())
                           : chooseMyCard(mine.cards(), record.count, record.sequence.cards());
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
        record.played.push_back({Player::User, Card{}});
        record.saidGo[Player::User] = true;
        record.turn = Player::Computer;
    };
    if (left == 0) return goes();
    const std::string prompt = "WHICH TO PLAY        " + rangeText(left) + "  < >";
    int chosen = 0;
    for (;;) {
        say(prompt);
        screen_.showPlayLetters(left);
        const int key = readKeyOrHint([&] { return playHint(0); });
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
        if (readKeyOrHint([&] { return playHint(chosen); }) != keys::kReturn) continue;
        if (record.count + cardValue(yours[chosen - 1]) > kPlayLimit) {
            say("EXCEEDS " + std::to_string(kPlayLimit) + " !", Pause::Long);
            continue;
        }
        break;
    }

    // What the user saw before the card, for the review.
    if (!record.history.empty())
        record.history.back().yourPlay.push_back(
            {tableView(record, settings_, Player::User), yours[chosen - 1]});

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
        card.rank, record.count, settings_.rules);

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
    record.played.push_back({p, card});
    record.sequence.push_back(card);
    record.count += cardValue(card);
    if (record.count == kPlayLimit) record.sequence.clear();
    record.turn = other(p);
    screen_.playCount(record.count);
}

}  // namespace crib
