#pragma once
// The review of a game: hand by hand, the user's six cards, the keep and what it was worth,
// the best keep and its worth, the claims against the true counts and the pegging, and each
// card the user played beside the stronger computer's best at that moment, by the hint's own
// measure: near the end the chance to win it gave, elsewhere the points it was expected to give
// away; then the totals. Made from the record of a game played back from
// its journal.

#include <string>

#include "record/record.hpp"
#include "record/settings.hpp"

namespace crib::report {

struct TextStyle {
    bool utf8 = true;     // suit symbols; else the suits' letters
    bool colour = false;  // hearts and diamonds in red
};

// What the review says of the game as a whole, above the hands.
struct ReviewHeading {
    std::string started;  // when the game started, as the journal has it
    bool over = false;    // the game was played to its end
    bool youWon = false;
};

// The review, every line at most 80 columns wide.
std::string reviewText(const GameRecord& game, const GameSettings& settings,
                       const ReviewHeading& heading, TextStyle style);

}  // namespace crib::report
