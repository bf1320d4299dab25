// Tables of cases of the play to 31, shared by the tests of the rules and of the game's own
// turn: each sequence with what its cards score and say, and the computer's choice of card.
#pragma once

#include <string>
#include <vector>

#include "rules/card.hpp"

namespace crib::test {

struct SequenceCase {
    const char* name;
    std::vector<int> ranks;   // played in this order from the start of a sequence
    std::vector<int> points;  // what each card scores for its player
    // The messages each card shows, joined by "|"; "" for none.
    std::vector<std::string> messages;
    int finalCount;
};

inline const SequenceCase kSequences[] = {
    {"five then king", {5, 13}, {0, 2}, {"", "FIFTEEN FOR TWO"}, 15},
    {"a pair", {7, 7}, {0, 2}, {"", "PAIR FOR TWO"}, 14},
    {"pairs royal", {7, 7, 7}, {0, 2, 6}, {"", "PAIR FOR TWO", "PAIRS FOR SIX"}, 21},
    {"double pairs royal",
     {7, 7, 7, 7},
     {0, 2, 6, 12},
     {"", "PAIR FOR TWO", "PAIRS FOR SIX", "PAIRS FOR A DOZEN"},
     28},
    {"three fives: fifteen and pairs royal",
     {5, 5, 5},
     {0, 2, 8},
     {"", "PAIR FOR TWO", "FIFTEEN FOR TWO|PAIRS FOR SIX"},
     15},
    {"rising run of three then four", {3, 4, 5, 6}, {0, 0, 3, 4}, {"", "", "", ""}, 18},
    {"falling run", {9, 8, 7}, {0, 0, 3}, {"", "", ""}, 24},
    {"gaps are no run", {2, 4, 6}, {0, 0, 0}, {"", "", ""}, 12},
    {"out of order is no run", {4, 6, 5}, {0, 0, 2}, {"", "", "FIFTEEN FOR TWO"}, 15},
    {"the run leaves the ten out", {10, 1, 2, 3}, {0, 0, 0, 3}, {"", "", "", ""}, 16},
    {"fifteen and a run", {4, 5, 6}, {0, 0, 5}, {"", "", "FIFTEEN FOR TWO"}, 15},
    {"ace to seven",
     {1, 2, 3, 4, 5, 6, 7},
     {0, 0, 3, 4, 7, 6, 7},
     {"", "", "", "", "FIFTEEN FOR TWO", "", ""},
     28},
    {"ranks, not values, pair", {10, 13}, {0, 0}, {"", ""}, 20},
    {"a run does not wrap from king to ace", {12, 13, 1}, {0, 0, 0}, {"", "", ""}, 21},
    {"thirty-one", {12, 9, 2, 10}, {0, 0, 0, 2}, {"", "", "", "THIRTY-ONE FOR TWO"}, 31},
    {"thirty-one and a pair",
     {13, 9, 6, 6},
     {0, 0, 0, 4},
     {"", "", "", "THIRTY-ONE FOR TWO|PAIR FOR TWO"},
     31},
};

struct ChoiceCase {
    const char* name;
    std::vector<int> held;      // the ranks of the computer's unplayed cards, in their order
    std::vector<int> sequence;  // the current sequence; the count is its sum
    int expected;               // the position chosen, 0 for the go
};

inline const ChoiceCase kChoices[] = {
    {"first card: the first that is not a 5", {5, 5, 9, 10}, {}, 3},
    {"first card: three 5s then the fourth", {5, 5, 5, 10}, {}, 4},
    {"first card: four 5s", {5, 5, 5, 5}, {}, 4},
    {"first card: the very first", {10, 5, 5, 5}, {}, 1},
    {"first card ignores the pair and the fifteen", {2, 7, 8, 9}, {7}, 1},
    {"a pair rather than a fifteen", {10, 5, 2}, {5}, 2},
    {"fifteen", {2, 6, 10}, {5}, 3},
    {"the last card making fifteen", {10, 13, 2}, {5}, 2},
    {"a pair rather than thirty-one", {6, 5}, {10, 10, 5}, 2},
    {"the pair would pass 31: the last card", {8, 3, 2}, {10, 7, 8}, 3},
    {"only a 6 at 25 makes thirty-one", {6}, {8, 7, 10}, 1},
    {"no 5 to make 21", {9, 5}, {9, 7}, 1},
    {"the last card that is not a 5 making 21", {9, 3, 5}, {9, 7}, 2},
    {"only 5s making 21: the first", {5, 5}, {9, 7}, 1},
    {"the last card does not fit: the first that fits", {12, 3, 11}, {6, 10, 9}, 2},
    {"nothing fits", {12, 13}, {10, 10, 7}, 0},
    {"a new sequence: the last card", {3, 8, 2}, {}, 3},
    {"a new sequence: even a 5", {9, 5}, {}, 2},
};

inline int sumOf(const std::vector<int>& ranks) {
    int s = 0;
    for (int r : ranks) s += rankValue(r);
    return s;
}

}  // namespace crib::test
