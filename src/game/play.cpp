// The play to 31: the turns, the go, every card scored as it is played, and the points for
// the last card of each sequence and of the play.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "record/table_view.hpp"
#include "rules/pegging.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"
#include "screen/card_pictures.hpp"

namespace crib {

namespace {

// The position named by a key, 0 when it names no unplayed card.
int chosenPosition(int key, int left) {
    if (key >= 'A' && key < 'A' + left) return key - 'A' + 1;
    if (key >= 'a' && key < 'a' + left) return key - 'a' + 1;
    return 0;
}

}  // namespace

void Game::startSequence() {
    view_.startSequence();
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
        say(Say::OneForGo, Pause::Long);
        score(record.lastPlayer, 1, Points::Go);
    }
    startSequence();
    view_.clearSequence();
}

void Game::play() {
    const auto& unplayed = record.unplayed;
    for (;;) {
        view_.playCount(record.count);
        if (record.turn == Player::Computer) {
            computerTurn();
        } else {
            userTurn();
        }
        if (unplayed[Player::Computer].empty() && unplayed[Player::User].empty()) break;
        if (record.saidGo[Player::Computer] && record.saidGo[Player::User]) resetSequence();
    }
    // The end of the play: one for the last card, unless it made 31.
    refreshScores();
    view_.clearUserHand();
    if (record.count != kPlayLimit) {
        score(record.lastPlayer, 1, Points::LastCard);
        say(Say::OneForLastCard, Pause::Long);
    }
    refreshScores();
    view_.clearTable();
}

Hint Game::playHint(int picked) {
    const CardRow<4>& userCards = record.unplayed[Player::User];
    const StrongPlay play = strongerPlays(tableView(record, settings_, Player::User));
    Hint hint;
    if (play.best < 0) {
        hint.kind = Hint::Kind::NoCardFits;
        return hint;
    }
    hint.kind = Hint::Kind::Play;
    // Each card: its letter, its name, and its margin, or near the end its chance to win.
    hint.byChance = play.cards[static_cast<std::size_t>(play.best)].chance >= 0;
    auto item = [&](const StrongCardValue& v) {
        return HintCard{userCards.positionOf(v.card), v.card, hint.byChance ? v.chance : v.margin};
    };
    const StrongCardValue& best = play.cards[static_cast<std::size_t>(play.best)];
    hint.best = item(best);
    hint.picked = picked != 0;
    for (const StrongCardValue& v : play.cards) {
        if (hint.picked ? v.card == userCards[picked - 1] : !(v.card == best.card))
            hint.others.push_back(item(v));
    }
    return hint;
}

void Game::computerTurn() {
    auto goes = [&](Say message) {
        say(message, Pause::Short);
        record.played.push_back({Player::Computer, Card{}});
        record.saidGo[Player::Computer] = true;
        record.turn = Player::User;
    };
    CardRow<4>& computerCards = record.unplayed[Player::Computer];
    const int left = computerCards.size();
    if (left == 0) return goes(Say::NoCardsLeft);
    const int chosen = computerCard();
    if (chosen == 0) return goes(Say::UnableToGo);

    std::swap(computerCards[chosen - 1], computerCards[left - 1]);
    const Card card = computerCards[left - 1];
    view_.playComputerCard(card, record.count + cardValue(card));
    pegCard(card);
}

void Game::userTurn() {
    CardRow<4>& userCards = record.unplayed[Player::User];
    const int left = userCards.size();
    auto goes = [&] {
        record.played.push_back({Player::User, Card{}});
        record.saidGo[Player::User] = true;
        record.turn = Player::Computer;
    };
    if (left == 0) return goes();
    // A go is taken only when no card fits.
    const bool canGo = !anyFits(userCards.cards(), record.count);
    int chosen = 0;
    for (;;) {
        say(Message{Say::WhichToPlay, left, canGo ? 1 : 0});
        view_.showPlayLetters(userCards.cards());
        const int key = readKeyOrHint([&] { return playHint(0); });
        if (key == keys::kSpace) {
            if (!canGo) continue;
            view_.userGoes();
            return goes();
        }
        chosen = chosenPosition(key, left);
        if (chosen == 0) {
            say(Say::InvalidEntry, Pause::Short);
            continue;
        }
        view_.echoPlay(chosen, userCards[chosen - 1]);
        if (readKeyOrHint([&] { return playHint(chosen); }) != keys::kReturn) continue;
        if (record.count + cardValue(userCards[chosen - 1]) > kPlayLimit) {
            say(Say::ExceedsLimit, Pause::Long);
            continue;
        }
        break;
    }

    // What the user saw before the card, for the review.
    if (!record.history.empty())
        record.history.back().userPlays.push_back(
            {tableView(record, settings_, Player::User), userCards[chosen - 1]});

    // The card played goes to the end of the hand and onto the table; the rest close up.
    std::swap(userCards[chosen - 1], userCards[left - 1]);
    view_.playUserCard(userCards.cards(), record.count + cardValue(userCards[left - 1]));
    pegCard(userCards[left - 1]);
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

    if (points.fifteen) say(Say::FifteenForTwo, Pause::Long);
    if (points.thirtyOne) {
        say(Say::ThirtyOneForTwo, Pause::Long);
        record.saidGo = {{true, true}};
    }
    if (points.pairs != 0) say(Message{Say::Pairs, points.pairs});
    const Player p = record.turn;
    if (points.fifteen) score(p, 2, Points::Fifteen);
    if (points.thirtyOne) score(p, 2, Points::ThirtyOne);
    if (points.pairs != 0) score(p, points.pairs, Points::Pair);
    if (points.run != 0) score(p, points.run, Points::Run);
    refreshScores();

    record.lastPlayer = p;
    record.unplayed[p].pop_back();
    record.played.push_back({p, card});
    record.sequence.push_back(card);
    record.count += cardValue(card);
    if (record.count == kPlayLimit) record.sequence.clear();
    record.turn = other(p);
    view_.playCount(record.count);
}

}  // namespace crib
