// The rules of the play to 31: what each card of a sequence scores, the rule for the go, and
// the card the computer chooses by its fixed priorities.

#include "rules/pegging.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/play_cases.hpp"
#include "support/rules_cards.hpp"

namespace crib {
namespace {

using test::card;
using test::ChoiceCase;
using test::kChoices;
using test::kSequences;
using test::SequenceCase;
using test::sumOf;

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Each sequence is played through from an empty table, and the messages name which kinds of points
// a card must have scored, so a right total made of the wrong kinds still fails.
TEST(PegPoints, EachCardOfASequence) {
    for (const SequenceCase& c : kSequences) {
        SCOPED_TRACE(c.name);
        std::vector<int> before;
        int count = 0;
        for (std::size_t i = 0; i < c.ranks.size(); ++i) {
            SCOPED_TRACE("card " + std::to_string(i + 1));
            const PegPoints p = pegPoints(before, c.ranks[i], count);
            EXPECT_EQ(p.total(), c.points[i]);
            const std::string& said = c.messages[i];
            EXPECT_EQ(p.fifteen, has(said, "FIFTEEN"));
            EXPECT_EQ(p.thirtyOne, has(said, "THIRTY-ONE"));
            // The words are tried from the highest score down, so a message holding more than one
            // of them counts as the highest.
            EXPECT_EQ(p.pairs, has(said, "DOZEN")  ? 12
                               : has(said, "SIX")  ? 6
                               : has(said, "PAIR") ? 2
                                                   : 0);
            // A run has no message: it is what the points leave over.
            EXPECT_EQ(p.run, c.points[i] - (p.fifteen ? 2 : 0) - (p.thirtyOne ? 2 : 0) - p.pairs);
            // With the run taken as a remainder, this catches a leftover of 1 or 2, which no run
            // can score.
            EXPECT_TRUE(p.run == 0 || p.run >= 3) << p.run;
            // The card joins the sequence only after it is scored: pegPoints takes the ranks and
            // the count as they stood before it.
            before.push_back(c.ranks[i]);
            count += rankValue(c.ranks[i]);
        }
        EXPECT_EQ(count, c.finalCount);
    }
}

TEST(AnyFits, ACardFitsWhenTheCountStaysAtMostThirtyOne) {
    struct Case {
        const char* name;
        int count;
        std::vector<const char*> held;
        bool expected;
    };
    // Both sides of the limit: 25 + 6 is 31 and fits, 30 + 2 is 32 and does not. At 27 the four
    // alone reaches 31, enough beside a queen and a king that would make 37.
    const Case cases[] = {
        {"a card making exactly 31", 25, {"6H"}, true},
        {"queen and king at 27", 27, {"QH", "KH"}, false},
        {"one small card among high ones", 27, {"QH", "4H", "KH"}, true},
        {"ace at 30", 30, {"AH"}, true},
        {"a two at 30", 30, {"2H"}, false},
        {"no cards", 0, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<Card> held;
        for (const char* n : c.held) held.push_back(card(n));
        EXPECT_EQ(anyFits(held, c.count), c.expected) << c.name;
    }
}

TEST(ChooseMyCard, FollowsItsPriorities) {
    for (const ChoiceCase& c : kChoices) {
        // back() on an empty vector is undefined, so a lead passes 0, which is no card's rank.
        const int last = c.sequence.empty() ? 0 : c.sequence.back();
        EXPECT_EQ(chooseMyCard(c.held, sumOf(c.sequence), last), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace crib
