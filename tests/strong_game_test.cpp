// The strong computer at the table: whole games under the watch, what its view of the table
// holds, and a game that comes back from its journal at any key exactly as it was played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/journal_host.hpp"
#include "app/review_game.hpp"
#include "record/table_view.hpp"
#include "rules/shuffle.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"
#include "support/game_runner.hpp"
#include "support/journal_moves.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

constexpr GameSettings strongGame(RuleSet rules, int length) {
    GameSettings s;
    s.rules = rules;
    s.winningScore = length;
    s.level = Level::Strong;
    return s;
}

std::string termsText(const GameSettings& s) {
    return std::string(s.standard() ? "standard" : "house") + " to " +
           std::to_string(s.winningScore);
}

TEST(StrongGame, WholeGamesUnderTheWatch) {
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        for (const int length : {kLongGame, kShortGame}) {
            const GameSettings settings = strongGame(rules, length);
            for (std::uint32_t seed = 1; seed <= 3; ++seed) {
                const auto r = test::playWholeGame({.seed = seed,
                                                    .wrongKeyRate = seed == 2 ? 0.05 : 0.0,
                                                    .chaos = seed == 3,
                                                    .rules = settings});
                const std::string what = termsText(settings) + ", seed " + std::to_string(seed);
                ASSERT_EQ(r.problem, "") << what;
                ASSERT_TRUE(r.over) << what;
                EXPECT_GE(std::max(r.myScore, r.yourScore), length) << what;
            }
        }
    }
}

// The strong computer plays its own game: from the same deals, its cards differ from those
// the game's own computer plays.
TEST(StrongGame, TheLevelChangesTheComputersGame) {
    const auto normal = test::playWholeGame({.seed = 7, .digest = true});
    const auto strong = test::playWholeGame(
        {.seed = 7, .rules = strongGame(RuleSet::House, kLongGame), .digest = true});
    ASSERT_TRUE(normal.over && strong.over);
    EXPECT_NE(normal.logDigest, strong.logDigest);
}

// Every card of the 52 but those given.
std::vector<Card> allBut(const std::vector<Card>& used) {
    std::vector<Card> rest;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const Card c = makeCard(rank, static_cast<Suit>(suit));
            if (std::find(used.begin(), used.end(), c) == used.end()) rest.push_back(c);
        }
    return rest;
}

// The record as a player p could not tell it from: the other's cards not yet shown, the pack
// and the turn-up before the cut all changed for cards p has not seen.
GameRecord withTheUnseenChanged(const GameRecord& r, Player p) {
    GameRecord changed = r;
    const Player o = other(p);
    const TableView v = tableView(r, {}, p);
    std::vector<Card> seen(v.dealt.begin(), v.dealt.end());
    if (v.turnUp.rank != 0) seen.push_back(v.turnUp);
    for (const PlayEvent& e : v.play) seen.push_back(e.card);
    std::vector<Card> unseen = allBut(seen);
    std::rotate(unseen.begin(), unseen.begin() + 7, unseen.end());
    std::size_t next = 0;
    auto fresh = [&] { return unseen[next++ % unseen.size()]; };
    // The other's cards it still holds, and its two in the box.
    if (!r.handShown[o]) {
        for (Card& c : changed.hand[o].cards()) {
            const bool played = std::find(seen.begin(), seen.end(), c) != seen.end();
            if (!played) {
                const Card was = c;
                c = fresh();
                for (Card& u : changed.unplayed[o].cards())
                    if (u == was) u = c;
            }
        }
    }
    if (!r.boxShown && changed.box.size() == 4) {
        const int first = o == Player::User ? 0 : 2;
        changed.box[first] = fresh();
        changed.box[first + 1] = fresh();
    }
    if (!r.turnUpShown) changed.turnUp = fresh();
    std::reverse(changed.pack.begin(), changed.pack.end());
    return changed;
}

// At every key of strong games, each player's view, the strong and the stronger computers'
// keeps and cards are the same whatever the cards that player cannot see.
TEST(StrongGame, TheViewHoldsNothingThePlayerCannotSee) {
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        const GameSettings settings = strongGame(rules, kShortGame);
        test::WatchedGame wg(settings);
        test::ScriptedUser user(11, 0.0, rules);
        int compared = 0;
        int inThePlay = 0;
        auto next = [&](test::ScriptedHost& h) {
            const GameRecord& r = wg.game.record;
            for (const Player p : {Player::Computer, Player::User}) {
                const GameRecord changed = withTheUnseenChanged(r, p);
                const TableView view = tableView(r, settings, p);
                const TableView alike = tableView(changed, settings, p);
                EXPECT_EQ(view.dealt, alike.dealt);
                EXPECT_EQ(view.turnUp, alike.turnUp);
                EXPECT_EQ(view.play, alike.play);
                EXPECT_EQ(view.otherHand, alike.otherHand);
                EXPECT_EQ(view.box, alike.box);
                if (r.hand[p].size() == 6) {
                    EXPECT_EQ(chooseStrongKeep(view).kept, chooseStrongKeep(alike).kept);
                    EXPECT_EQ(chooseStrongerKeep(view).kept, chooseStrongerKeep(alike).kept);
                } else if (!r.unplayed[p].empty() && r.turnUpShown) {
                    EXPECT_EQ(chooseStrongCard(view), chooseStrongCard(alike));
                    EXPECT_EQ(chooseStrongerCard(view), chooseStrongerCard(alike));
                    ++inThePlay;
                }
                ++compared;
            }
            return user.nextKey(h);
        };
        const auto result = wg.play(5, next);
        ASSERT_EQ(result.problem, "");
        ASSERT_TRUE(result.over);
        EXPECT_GT(inThePlay, 20);
        EXPECT_GT(compared, 100);
    }
}

// The keep at the deal: packs that hold the same six for the computer but other cards for
// the user, the turn-up and the rest give the strong computer the same keep; the game's own
// computer, which looks at the turn-up, keeps differently from some of them.
TEST(StrongGame, TheKeepIsTheSameWhateverTheCardsUnseen) {
    int normalDiffers = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const Pack pack = shuffledPack(seed);
        // The computer's six stay where they are (every other card from the top); the rest
        // of the pack turns round, so the user's six and the turn-up are other cards.
        Pack changed = pack;
        std::vector<std::size_t> rest;
        for (std::size_t i = 0; i < pack.size(); ++i)
            if (i >= 12 || i % 2 == 1) rest.push_back(i);
        for (std::size_t k = 0; k < rest.size(); ++k)
            changed[rest[k]] = pack[rest[rest.size() - 1 - k]];
        auto keepFrom = [&](const Pack& p, Level level, Player boxOwner) {
            test::ScriptedHost host;
            GameSettings settings;
            settings.level = level;
            Game game(host, settings);
            game.record.pack = p;
            game.record.shuffled = true;
            game.record.boxOwner = boxOwner;
            game.record.score[Player::Computer] = static_cast<int>(seed * 2);
            game.deal();
            return std::pair{game.record.hand[Player::Computer].firstFour(), game.record.turnUp};
        };
        for (const Player owner : {Player::Computer, Player::User}) {
            const auto [strong, up] = keepFrom(pack, Level::Strong, owner);
            const auto [strongToo, otherUp] = keepFrom(changed, Level::Strong, owner);
            ASSERT_NE(up, otherUp);
            EXPECT_EQ(strong, strongToo) << "seed " << seed;
            normalDiffers += keepFrom(pack, Level::Normal, owner).first !=
                             keepFrom(changed, Level::Normal, owner).first;
        }
    }
    EXPECT_GT(normalDiffers, 0);
}

// The view agrees with the record at every key of the play: the cards each player still
// holds, the count and the sequence.
TEST(StrongGame, TheViewAgreesWithTheTable) {
    const GameSettings settings = strongGame(RuleSet::Standard, kShortGame);
    test::WatchedGame wg(settings);
    test::ScriptedUser user(4, 0.0, RuleSet::Standard);
    int prompts = 0;
    auto next = [&](test::ScriptedHost& h) {
        const GameRecord& r = wg.game.record;
        if (h.screen().text(21, 3, 13) == "WHICH TO PLAY") {
            ++prompts;
            for (const Player p : {Player::Computer, Player::User}) {
                const PlayState s = playState(tableView(r, settings, p));
                std::vector<Card> held(r.unplayed[p].begin(), r.unplayed[p].end());
                std::vector<Card> seen = s.selfUnplayed;
                std::sort(held.begin(), held.end(),
                          [](Card a, Card b) { return a.rank * 8 + a.suit < b.rank * 8 + b.suit; });
                std::sort(seen.begin(), seen.end(),
                          [](Card a, Card b) { return a.rank * 8 + a.suit < b.rank * 8 + b.suit; });
                EXPECT_EQ(seen, held);
                EXPECT_EQ(s.count, r.count);
                EXPECT_EQ(s.otherLeft, r.unplayed[other(p)].size());
                if (r.count != 0) {
                    EXPECT_EQ(s.sequence, std::vector<Card>(r.sequence.begin(), r.sequence.end()));
                }
            }
        }
        return user.nextKey(h);
    };
    const auto result = wg.play(9, next);
    ASSERT_EQ(result.problem, "");
    ASSERT_TRUE(result.over);
    EXPECT_GT(prompts, 20);
}

template <std::size_t N>
bool sameRow(const CardRow<N>& a, const CardRow<N>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The same game at the same point: the scores, the pack, every hand and the box, the play.
bool sameTable(const GameRecord& a, const GameRecord& b) {
    for (const Player p : {Player::Computer, Player::User})
        if (!sameRow(a.hand[p], b.hand[p]) || !sameRow(a.unplayed[p], b.unplayed[p])) return false;
    return a.score == b.score && a.pack == b.pack && a.turnUp == b.turnUp &&
           sameRow(a.box, b.box) && a.played == b.played && a.count == b.count &&
           a.history.size() == b.history.size();
}

// A strong game played through the journal host, then played back from its journal cut off
// at every key: the game comes back with the same record every time, its computer having
// kept and played the same cards.
TEST(StrongGame, AResumedGameReplaysExactlyAtEveryKey) {
    for (const RuleSet rules : {RuleSet::House, RuleSet::Standard}) {
        const GameSettings settings = strongGame(rules, kShortGame);
        test::ScriptedHost terminal;
        test::ScriptedUser user(21, 0.03, rules);
        test::JournalMoves moves;
        JournalHost host(terminal, &moves, {}, 500u);
        Game game(host, settings);
        std::vector<GameRecord> atKey;  // the record as it stood at each key read
        terminal.onKey = [&](test::ScriptedHost& h) {
            atKey.push_back(game.record);
            return user.nextKey(h);
        };
        try {
            game.run();
        } catch (const GameOver&) {
        } catch (const InputEnded&) {
        }
        ASSERT_GE(game.record.score[Player::Computer] + game.record.score[Player::User],
                  kShortGame);

        // The journal cut off before each key in turn, played back: the record there is the one
        // played.
        const auto& records = moves.journal.records;
        std::size_t keys = 0;
        for (std::size_t m = 0; m < records.size(); ++m) {
            if (records[m].kind != store::JournalRecord::Kind::key) continue;
            store::Journal cut = moves.journal;
            cut.records.resize(m);
            const ReviewedGame again = reviewJournal(cut, settings);
            ASSERT_LT(keys, atKey.size());
            const GameRecord& then = atKey[keys];
            const GameRecord& now = again.record;
            ASSERT_TRUE(sameTable(now, then)) << "key " << keys;
            ++keys;
        }
        EXPECT_EQ(keys, atKey.size());
    }
}

}  // namespace
}  // namespace crib
