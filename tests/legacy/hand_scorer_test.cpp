/*
 * Checks the hand count against a slow reference count, on a table of known hands, on the full set
 * of deals and on a million shuffled draws, then checks what scoreHand shows and leaves in a game.
 * The reference is held to the table too, so a mistake it shares with the scorer can still show
 * there. The game tests fill work card slots 1 to 5, call scoreHand once and read the scripted
 * host's log, which transcript replays on a separate virtual terminal. The turn-up has to be the
 * fifth card throughout, because knobs depends on its place.
 */
#include "scoring/hand_scorer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/message.hpp"
#include "screen/board.hpp"
#include "support/scripted_host.hpp"

namespace crib {

// GoogleTest finds this by argument-dependent lookup, so it stands in the namespace of HandCount.
// Moved into the unnamed namespace below, it would not be found and a failed comparison would fall
// back to the default output.
void PrintTo(const HandCount& c, std::ostream* os) {
    *os << "fifteens " << c.fifteenPoints << ", pairs " << c.pairPoints << ", runs " << c.runPoints
        << ", knobs " << c.knobPoints;
}

namespace {

// The count done step by step as the rules read, with nothing clever: the reference that
// the scorer's own count is held to.
HandCount literalCount(const std::array<Card, 5>& given) {
    // Only the copy is sorted. The knobs check below still needs given[4] to be the turn-up, while
    // the run checks need s in rising rank.
    std::array<Card, 5> s = given;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i < 4; ++i) {
            // The comparison is strict so that equal ranks stay put. With >= a pair would be
            // swapped on every pass and the loop would not end.
            if (s[i].rank > s[i + 1].rank) {
                std::swap(s[i], s[i + 1]);
                swapped = true;
            }
        }
    }
    // True when the ranks in the given slots rise by exactly one from slot to slot. It relies on s
    // being sorted and on the slots being listed in rising order; two equal ranks among them break
    // the run, so a pair splits into separate runs.
    auto runs = [&](std::initializer_list<int> slots) {
        const int* p = slots.begin();
        for (std::size_t k = 1; k < slots.size(); ++k)
            if (s[p[k]].rank != s[p[k - 1]].rank + 1) return false;
        return true;
    };

    HandCount c;
    // Longest runs first, and shorter ones only when no longer one was found: otherwise ace to
    // five would score its five and again for the fours and threes inside it.
    if (runs({0, 1, 2, 3, 4})) {
        c.runPoints = 5;
    } else {
        // The five ways to leave one card out. For 10, 11, 12, 13, 13 the sets 0123 and 0124 both
        // rise by one, so the double run gives 8.
        for (auto set : {std::initializer_list<int>{0, 1, 2, 3},
                         {0, 1, 2, 4},
                         {0, 1, 3, 4},
                         {0, 2, 3, 4},
                         {1, 2, 3, 4}})
            if (runs(set)) c.runPoints += 4;
        // The ten ways to choose three slots. For 7, 7, 7, 8, 9 the sets 034, 134 and 234 match,
        // which makes 9.
        if (c.runPoints == 0) {
            for (auto set : {std::initializer_list<int>{0, 1, 2},
                             {0, 1, 3},
                             {0, 1, 4},
                             {0, 2, 3},
                             {0, 2, 4},
                             {0, 3, 4},
                             {1, 2, 3},
                             {1, 2, 4},
                             {1, 3, 4},
                             {2, 3, 4}})
                if (runs(set)) c.runPoints += 3;
        }
    }
    // Two points for each pair of slots with equal rank: three of a kind holds 3 such pairs and
    // gives 6, four of a kind holds 6 and gives 12.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (s[i].rank == s[j].rank) c.pairPoints += 2;
    // Reads the cards as given and stops before slot 4, so a turned-up jack cannot match its own
    // suit.
    for (int i = 0; i < 4; ++i)
        if (given[i].rank == 11 && given[i].suit == given[4].suit) c.knobPoints = 1;
    // Each number from 0 to 31 stands for one subset of the five cards, bit i meaning that card i
    // is in it. With four fives and a jack, four subsets are jack and five and four are three
    // fives, so 8 subsets give 16.
    for (int set = 0; set < 32; ++set) {
        int members = 0, sum = 0;
        for (int i = 0; i < 5; ++i) {
            if (set & (1 << i)) {
                ++members;
                sum += rankValue(s[i].rank);
            }
        }
        if (members >= 2 && sum == 15) c.fifteenPoints += 2;
    }
    return c;
}

// Cards written as in the game without the leading blank: rank then suit letter, "11D".
std::array<Card, 5> cardsOf(const std::array<const char*, 5>& texts) {
    std::array<Card, 5> cards;
    // The blank put in front completes the token form that toCard is given, for example " 11D".
    for (int i = 0; i < 5; ++i) cards[i] = toCard(CardToken(std::string(" ") + texts[i]));
    return cards;
}

struct CountCase {
    const char* name;
    std::array<const char*, 5> cards;  // four hand cards, then the turn-up
    HandCount expected;                // fifteens, pairs, runs, knobs
    int total;
};

// The rows keep the kinds apart so that an error in one cannot be hidden by another. For instance
// 12, 13, 1, 2, 3 gives 3 for the run from ace and 4 for two fifteens, each a ten-valued card with
// 2 and 3; a run wrapping past the king would raise the run figure.
const CountCase kCases[] = {
    {"three fives, jack and the five of its suit",
     {"5A", "5B", "5C", "11D", "5D"},
     {16, 12, 0, 1},
     29},
    {"three fives, jack of another suit", {"5A", "5B", "5C", "11A", "5D"}, {16, 12, 0, 0}, 28},
    {"four fives and a turned-up jack", {"5A", "5B", "5C", "5D", "11A"}, {16, 12, 0, 0}, 28},
    {"ace to five", {"1A", "2B", "3C", "4D", "5A"}, {2, 0, 5, 0}, 7},
    {"five to ace, given downwards", {"5A", "4B", "3C", "2D", "1A"}, {2, 0, 5, 0}, 7},
    {"triple run of three", {"7A", "7B", "7C", "8D", "9A"}, {6, 6, 9, 0}, 21},
    {"double-double run", {"2A", "2B", "3C", "3D", "4A"}, {0, 4, 12, 0}, 16},
    {"double run of four", {"10A", "11B", "12C", "13D", "13A"}, {0, 2, 8, 0}, 10},
    {"no run through king and ace", {"12A", "13B", "1C", "2D", "3A"}, {4, 0, 3, 0}, 7},
    {"jack as the highest card scores knobs", {"2A", "3B", "4C", "11D", "6D"}, {4, 0, 3, 1}, 8},
    {"turned-up jack sorts first but scores nothing",
     {"12A", "13B", "12C", "13D", "11A"},
     {0, 4, 12, 0},
     16},
    {"hand jack of another suit than a turned-up jack",
     {"11B", "2C", "3D", "4A", "11A"},
     {4, 2, 3, 0},
     9},
    {"five of one suit: no flush", {"2A", "4A", "6A", "8A", "12A"}, {0, 0, 0, 0}, 0},
    {"four of one suit and a turn-up of another", {"1B", "3B", "9B", "13B", "7C"}, {0, 0, 0, 0}, 0},
    {"run of four with a stray card", {"3A", "4B", "5C", "6D", "9A"}, {4, 0, 4, 0}, 8},
    {"double run of three and fifteens", {"4A", "4B", "5C", "6D", "13A"}, {6, 2, 6, 0}, 14},
};

TEST(CountHand, ScoresEachKindOfTheTable) {
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.name);
        const auto cards = cardsOf(t.cards);
        const HandCount got = countHand(cards);
        EXPECT_EQ(got.fifteenPoints, t.expected.fifteenPoints);
        EXPECT_EQ(got.pairPoints, t.expected.pairPoints);
        EXPECT_EQ(got.runPoints, t.expected.runPoints);
        EXPECT_EQ(got.knobPoints, t.expected.knobPoints);
        EXPECT_EQ(got.total(), t.total);
        EXPECT_EQ(literalCount(cards), t.expected) << "the reference count disagrees";
    }
}

// Every four-card hand with every turn-up: the scorer's count is the literal one, kind by
// kind. The totals also show the known gaps of the count.
TEST(CountHand, AgreesWithTheLiteralCountOnEveryDeal) {
    std::array<Card, 52> deck;
    // Index i stands for rank i % 13 + 1 and suit i / 13 + 1, so 0 is the ace of suit 1 and 51 the
    // king of suit 4.
    for (int i = 0; i < 52; ++i)
        deck[i] = {static_cast<std::int8_t>(i % 13 + 1), static_cast<std::int8_t>(i / 13 + 1)};
    // Thirty slots for totals 0 to 29. The two range assertions in the loop must come before the
    // increment, since a total outside that range would index past the array.
    std::array<long, 30> histogram{};
    long deals = 0, mismatches = 0;
    std::array<Card, 5> cards;
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int t = 0; t < 52; ++t) {
                        if (t == a || t == b || t == c || t == d) continue;
                        cards = {deck[a], deck[b], deck[c], deck[d], deck[t]};
                        const HandCount got = countHand(cards);
                        // The counter rises only on a mismatch, because && stops early. The first
                        // five are reported and the rest only counted, which keeps a broken scorer
                        // from flooding the output.
                        if (!(got == literalCount(cards)) && ++mismatches <= 5) {
                            ADD_FAILURE() << "deal " << a << ' ' << b << ' ' << c << ' ' << d
                                          << " turn-up " << t;
                        }
                        ASSERT_GE(got.total(), 0);
                        ASSERT_LE(got.total(), 29);
                        ++histogram[got.total()];
                        ++deals;
                    }
    EXPECT_EQ(mismatches, 0);
    // 52 cards give 270725 hands of four, each with 48 possible turn-ups: 270725 * 48 = 12994800.
    // A wrong loop bound would show here.
    EXPECT_EQ(deals, 12994800);
    for (int never : {19, 25, 26, 27}) EXPECT_EQ(histogram[never], 0) << never;
    EXPECT_EQ(histogram[29], 4);  // the jack of each suit with its five turned up
    // Four fives with a ten-valued card, without knobs. With that card turned up there are 16
    // deals; with a five turned up there are 4 * 16 = 64, less the 4 that score 29, so 16 + 60 =
    // 76.
    EXPECT_EQ(histogram[28], 76);
}

// The order of the four hand cards does not matter; which card is the turn-up does.
TEST(CountHand, AgreesWithTheLiteralCountInAnyOrder) {
    // The fixed seed gives the same draws on each run, so the draw number in a failure is enough
    // to find the hand again.
    std::mt19937 random(20240611);
    std::array<int, 52> deck;
    for (int i = 0; i < 52; ++i) deck[i] = i;
    for (int n = 0; n < 1000000; ++n) {
        // A partial shuffle: slot i takes a card from slots i to 51, so the first five are
        // distinct. The deck is not reset between draws, as swapping keeps it a full set of 52.
        for (int i = 0; i < 5; ++i) std::swap(deck[i], deck[i + random() % (52 - i)]);
        std::array<Card, 5> cards;
        for (int i = 0; i < 5; ++i)
            cards[i] = {static_cast<std::int8_t>(deck[i] % 13 + 1),
                        static_cast<std::int8_t>(deck[i] / 13 + 1)};
        ASSERT_EQ(countHand(cards), literalCount(cards)) << "draw " << n;
    }
}

// scoreHand on a scripted host.

class ScoreHand : public ::testing::Test {
  protected:
    // Declared before the game, which is constructed from it; members are built in the order of
    // declaration.
    test::ScriptedHost host;
    Game g{host};

    void SetUp() override { setUpBoard(g); }

    void deal(const std::array<const char*, 5>& texts) {
        for (int i = 0; i < 5; ++i) g.workCards[i + 1] = CardToken(std::string(" ") + texts[i]);
    }

    // What the call showed: each message as it stood on the message line while it paused,
    // the other waits as "wait N" and the keys read as "key C".
    std::vector<std::string> transcript() const {
        std::vector<std::string> lines;
        // The replay uses its own terminal because the host's screen shows only the final state,
        // while each line is wanted as it stood at its pause.
        VirtualTerminal vt;
        for (const auto& e : host.events()) {
            if (e.kind == test::Event::Write) {
                // Writes must be fed in log order before the next pause is looked at, or the line
                // read would be the one from the message before.
                vt.feed(e.bytes);
            } else if (e.kind == test::Event::Wait && e.value == pauseCount(900)) {
                std::string line = vt.text(21, 3, 69);
                // For a line of blanks only, the search gives npos, and npos + 1 wraps to 0, so
                // the whole line is erased and an empty string is listed.
                line.erase(line.find_last_not_of(' ') + 1);
                lines.push_back(line);
            } else if (e.kind == test::Event::Wait) {
                lines.push_back("wait " + std::to_string(e.value));
            } else if (e.kind == test::Event::Key) {
                lines.push_back("key " + std::string(1, static_cast<char>(e.value)));
            }
        }
        return lines;
    }
};

const std::string kTotal29 = "TOTAL SCORE FOR THESE CARDS =  29   PRESS SPACE TO CONTINUE";

TEST_F(ScoreHand, AnnouncesRunningTotalsThenTheTotalAndWaitsForSpace) {
    host.addKeys("x ");
    deal({"5A", "11D", "5B", "5C", "5D"});
    g.messageText = "DRAWING TO SCREEN";
    // A value other than 900, so that the check below proves scoreHand sets the pause itself.
    g.pauseLength = 500;
    scoreHand(g);

    EXPECT_EQ(g.handScore, 29);
    // The figures are running totals: eight fifteens climb to 16, pairs add 12, knobs adds 1.
    // There is no RUNS line because the hand has none, and the total is shown again after a key
    // other than space.
    const std::vector<std::string> expected = {
        "FIFTEEN  2",  "FIFTEEN  4",  "FIFTEEN  6",  "FIFTEEN  8", "FIFTEEN  10",
        "FIFTEEN  12", "FIFTEEN  14", "FIFTEEN  16", "PAIRS  28",  "KNOBS  29",
        "wait 2000",   kTotal29,      "key x",       kTotal29,     "key  ",
    };
    EXPECT_EQ(transcript(), expected);
    EXPECT_EQ(g.messageText, kTotal29);
    EXPECT_EQ(g.pauseLength, 900);
    EXPECT_EQ(host.keysRead(), 2);
}

TEST_F(ScoreHand, ShowsRunsBetweenPairsAndKnobs) {
    host.addKeys(" ");
    deal({"11A", "11B", "12C", "10D", "9B"});  // jack of the turn-up's suit in the hand
    g.messageText = "MY BOX";
    scoreHand(g);
    // Fifteens none; pair of jacks 2; double run of four 8; knobs 1.
    const std::vector<std::string> expected = {
        "PAIRS  2",
        "RUNS   10",
        "KNOBS  11",
        "wait 2000",
        "TOTAL SCORE FOR THESE CARDS =  11   PRESS SPACE TO CONTINUE",
        "key  ",
    };
    EXPECT_EQ(transcript(), expected);
}

TEST_F(ScoreHand, OnlySpaceEndsTheCount) {
    host.addKeys(
        "\r\n"
        "A");
    // Takes over once the three queued keys are used up. It sees 3, then 4, then 5 keys read, so
    // it answers q twice and then space.
    host.onKey = [](test::ScriptedHost& h) { return h.keysRead() < 5 ? 'q' : ' '; };
    deal({"2A", "4A", "6A", "8A", "12A"});
    g.messageText = "HOLD ON I WILL CHECK";
    scoreHand(g);

    const std::string total = "TOTAL SCORE FOR THESE CARDS =  0   PRESS SPACE TO CONTINUE";
    const std::vector<std::string> expected = {
        "wait 2000", total,   "key \r", total,   "key \n", total,   "key A",
        total,       "key q", total,    "key q", total,    "key  ",
    };
    EXPECT_EQ(transcript(), expected);
    EXPECT_EQ(g.handScore, 0);
}

// No keys are queued, so the wait for space meets the end of input. The score, 2 for the fifteen
// and 5 for the run, is already stored when the exception leaves scoreHand.
TEST_F(ScoreHand, EndOfInputAtTheTotalUnwinds) {
    deal({"1A", "2B", "3C", "4D", "5A"});
    g.messageText = "MY BOX";
    EXPECT_THROW(scoreHand(g), InputEnded);
    EXPECT_EQ(g.handScore, 7);
}

TEST_F(ScoreHand, SilentModeOnlyCountsAndSorts) {
    deal({"5B", "3A", "5A", "3C", "1D"});
    // This message text selects the silent mode: nothing is written or waited for, and the text
    // and pause are left as they were.
    g.messageText = "AUTO";
    g.pauseLength = 500;
    scoreHand(g);

    EXPECT_EQ(g.handScore, 4);  // two pairs
    EXPECT_TRUE(host.events().empty());
    EXPECT_EQ(g.messageText, "AUTO");
    EXPECT_EQ(g.pauseLength, 500);
    // Equal ranks keep the order in which they were dealt, so 5B stays ahead of 5A; a sort that
    // also ordered by suit letter would turn them round.
    const std::array<const char*, 5> sorted = {" 1D", " 3A", " 3C", " 5B", " 5A"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.workCards[i + 1].text(), sorted[i]) << "slot " << i + 1;
}

TEST_F(ScoreHand, KnobsLooksAtTheHandAsGiven) {
    // The turned-up jack sorts into slot 1 and a king of its suit into slot 5: still no knobs.
    g.messageText = "AUTO";
    // Pairs give 4 and four runs of jack, queen, king give 12. Checking knobs after the sort would
    // find 11A in the first four slots and 13A in the fifth, and make it 17.
    deal({"12A", "13B", "12C", "13A", "11A"});
    scoreHand(g);
    EXPECT_EQ(g.workCards[1].text(), " 11A");
    EXPECT_EQ(g.handScore, 16);
}

}  // namespace
}  // namespace crib
