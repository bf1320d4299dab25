#pragma once
// Two computers at the table, with no screen and no keys: the deal from the shuffle of a
// seed, the keeps, the cut and the jack turned up, the play with its goes and the last card,
// the counting in order (the one who does not own the box first, then the owner's hand and
// box), the game over the moment a player reaches the winning score. Every point comes from
// the rules' own functions, under the rules in force. For the match and the table of chances.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "rules/hand_count.hpp"
#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/pegging.hpp"
#include "rules/shuffle.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"

namespace sim {

using namespace crib;

// How a computer chooses: the game's own computer (its keep with a look at the turn-up, or
// the fair keep of best value; its rule of play), or the strong one, any part switched off.
struct Chooser {
    bool strongKeep = false;
    bool strongPlay = false;
    bool looksAtTurnUp = false;  // the game's default keep, when not strong
    StrongStyle style{};
    bool sortsHand = false;  // holds its cards in order of rank, as the game shows the user's
    // The stronger computer in place of the strong one, its own parts as `better` says (the
    // strong computer's parts as `style` says).
    bool stronger = false;
    StrongerStyle better{};

    static Chooser strong() { return {true, true, false, {}}; }
    static Chooser strongerOne() {
        Chooser c = strong();
        c.stronger = true;
        return c;
    }
    StrongerStyle strongerStyle() const {
        StrongerStyle s = better;
        s.base = style;
        return s;
    }
    static Chooser fair() { return {false, false, false, {}}; }
    static Chooser looking() { return {false, false, true, {}}; }
};

enum Kind { kPlay, kHand, kBox, kJackTurned, kKinds };

// A score as it happened in a hand: to the owner of the box or to the other.
struct Score {
    bool toOwner;
    int points;
};

struct GameResult {
    int winner = 0;  // the seat
    int hands = 0;
    std::array<std::array<long, kKinds>, 2> points{};  // [seat][kind]
};

struct GameEnd {
    int winner;
};

class Table {
  public:
    Table(RuleSet rules, int goal, std::array<Chooser, 2> seats)
        : rules_(rules), goal_(goal), seats_(seats) {}

    // A whole game from a seed: each hand's shuffle is seeded from it in turn. `start` is the
    // score both players begin with.
    GameResult game(std::uint64_t seed, int start = 0) {
        GameResult r;
        scores_ = {start, start};
        result_ = &r;
        owner_ = 0;
        if (rules_ == RuleSet::Standard) owner_ = firstBox(seed);
        try {
            for (int h = 0;; ++h) {
                ++r.hands;
                hand(seeds ? seeds() : handSeed(seed, h));
                owner_ = 1 - owner_;
            }
        } catch (const GameEnd& end) {
            r.winner = end.winner;
        }
        result_ = nullptr;
        return r;
    }

    // One hand from 0-0, far from the end, with every score in the order it came.
    std::vector<Score> handFromScratch(std::uint32_t seed, int owner) {
        scores_ = {0, 0};
        GameResult r;
        result_ = &r;
        owner_ = owner;
        log_ = &events_;
        events_.clear();
        hand(seed);
        log_ = nullptr;
        result_ = nullptr;
        return events_;
    }

    // When set, the seeds of the cut for the first box and of each hand's shuffle, in the order
    // the game takes them, in place of the ones made from the game's seed.
    std::function<std::uint32_t()> seeds;

    // Called with the view of every choice a strong seat makes (keep: true for a keep).
    std::function<void(const TableView&, bool keep)> onChoice;

    static std::uint32_t handSeed(std::uint64_t seed, int hand) {
        std::uint64_t z = seed * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(hand) + 1;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<std::uint32_t>(z ^ (z >> 31));
    }

  private:
    // The cut for the first box: seat 1 cuts the top card, seat 0 one deeper; the lower has
    // the box, equal ranks cut again.
    int firstBox(std::uint64_t seed) {
        for (int k = 0;; ++k) {
            const Pack pack = shuffledPack(seeds ? seeds() : handSeed(~seed, k));
            if (pack[0].rank != pack[26].rank) return pack[0].rank < pack[26].rank ? 1 : 0;
        }
    }

    void add(int seat, int points, Kind kind) {
        if (points == 0) return;
        scores_[seat] += points;
        result_->points[static_cast<std::size_t>(seat)][kind] += points;
        if (log_ != nullptr) log_->push_back({seat == owner_, points});
        if (scores_[seat] >= goal_) throw GameEnd{seat};
    }

    TableView viewOf(int seat) const {
        TableView v;
        v.rules = rules_;
        v.winningScore = goal_;
        v.selfScore = scores_[seat];
        v.otherScore = scores_[1 - seat];
        v.selfBox = owner_ == seat;
        return v;
    }

    void event(std::array<TableView, 2>& views, int seat, Card c) {
        views[static_cast<std::size_t>(seat)].play.push_back({true, c});
        views[static_cast<std::size_t>(1 - seat)].play.push_back({false, c});
    }

    void hand(std::uint32_t seed) {
        const Pack pack = shuffledPack(seed);
        std::array<std::array<Card, 6>, 2> six{};
        for (std::size_t j = 0; j < 6; ++j) {
            six[0][j] = pack[2 * j];
            six[1][j] = pack[2 * j + 1];
        }
        const Card turnUp = pack[12];
        std::array<TableView, 2> views = {viewOf(0), viewOf(1)};
        std::array<std::vector<Card>, 2> unplayed;  // in the order the game's computer holds them
        std::array<std::array<Card, 4>, 2> kept{};
        std::array<Card, 4> box{};
        for (int s = 0; s < 2; ++s) {
            const Chooser& c = seats_[static_cast<std::size_t>(s)];
            TableView& v = views[static_cast<std::size_t>(s)];
            v.dealt = six[static_cast<std::size_t>(s)];
            if (c.sortsHand) sortByRank(v.dealt);
            if (c.strongKeep && onChoice) onChoice(v, true);
            const Keep k = c.strongKeep && c.stronger ? chooseStrongerKeep(v, c.strongerStyle())
                           : c.strongKeep             ? chooseStrongKeep(v, c.style)
                           : c.looksAtTurnUp          ? chooseKeep(v.dealt, turnUp, rules_)
                                             : chooseKeepByValue(v.dealt, v.selfBox, rules_);
            v.discards = k.discarded;
            kept[static_cast<std::size_t>(s)] = k.kept;
            unplayed[static_cast<std::size_t>(s)].assign(k.kept.begin(), k.kept.end());
            box[static_cast<std::size_t>(2 * s)] = k.discarded[0];
            box[static_cast<std::size_t>(2 * s + 1)] = k.discarded[1];
        }
        const int pone = 1 - owner_;
        for (TableView& v : views) v.turnUp = turnUp;
        if (turnUp.rank == crib::kJack)
            add(rules_ == RuleSet::Standard ? owner_ : pone, 2, kJackTurned);

        // The play, turn by turn as the game plays it.
        std::vector<Card> sequence;
        int count = 0;
        std::array<bool, 2> saidGo{};
        int turn = pone;
        int last = pone;
        for (;;) {
            std::vector<Card>& mine = unplayed[static_cast<std::size_t>(turn)];
            const Chooser& c = seats_[static_cast<std::size_t>(turn)];
            Card card{};
            if (!mine.empty() && anyFits(mine, count)) {
                if (c.strongPlay) {
                    if (onChoice) onChoice(views[static_cast<std::size_t>(turn)], false);
                    const TableView& v = views[static_cast<std::size_t>(turn)];
                    card = c.stronger ? chooseStrongerCard(v, c.strongerStyle())
                                      : chooseStrongCard(v, c.style);
                } else {
                    const int pos = chooseMyCard(mine, count, sequence);
                    card = mine[static_cast<std::size_t>(pos - 1)];
                }
            }
            if (card.rank == 0) {
                saidGo[static_cast<std::size_t>(turn)] = true;
                event(views, turn, Card{});
                turn = 1 - turn;
            } else {
                // The card played goes to the end of the hand and off it.
                auto at = std::find(mine.begin(), mine.end(), card);
                std::swap(*at, mine.back());
                mine.pop_back();
                std::array<int, 8> ranks{};
                for (std::size_t i = 0; i < sequence.size(); ++i) ranks[i] = sequence[i].rank;
                const PegPoints p = pegPoints(std::span<const int>(ranks.data(), sequence.size()),
                                              card.rank, count, rules_);
                if (p.thirtyOne) saidGo = {true, true};
                event(views, turn, card);
                add(turn, p.total(), kPlay);
                last = turn;
                sequence.push_back(card);
                count += cardValue(card);
                if (count == kPlayLimit) sequence.clear();
                turn = 1 - turn;
            }
            if (unplayed[0].empty() && unplayed[1].empty()) break;
            if (saidGo[0] && saidGo[1]) {
                if (count != kPlayLimit) add(last, 1, kPlay);
                sequence.clear();
                count = 0;
                saidGo = {};
            }
        }
        if (count != kPlayLimit) add(last, 1, kPlay);

        // The counting: the one who does not own the box first.
        auto count4 = [&](const std::array<Card, 4>& four, bool isBox) {
            return countHand(withTurnUp(four, turnUp), flushRule(rules_, isBox)).total();
        };
        add(pone, count4(kept[static_cast<std::size_t>(pone)], false), kHand);
        add(owner_, count4(kept[static_cast<std::size_t>(owner_)], false), kHand);
        add(owner_, count4(box, true), kBox);
    }

    RuleSet rules_;
    int goal_;
    std::array<Chooser, 2> seats_;
    std::array<int, 2> scores_{};
    int owner_ = 0;
    GameResult* result_ = nullptr;
    std::vector<Score>* log_ = nullptr;
    std::vector<Score> events_;
};

}  // namespace sim
