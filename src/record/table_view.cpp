#include "record/table_view.hpp"

namespace crib {

TableView tableView(const GameRecord& r, const GameSettings& settings, Player p) {
    const Player o = other(p);
    TableView v;
    v.rules = settings.rules;
    v.winningScore = settings.winningScore;
    v.selfScore = r.score[p];
    v.otherScore = r.score[o];
    v.selfBox = r.boxOwner == p;

    // The six dealt: while they are all in hand, as they stand; once two have gone to the box,
    // the four kept and the two discards. The user's two lead the box, the computer's two
    // close it.
    const CardRow<6>& hand = r.hand[p];
    if (hand.size() == 4 && r.box.size() >= 2) {
        const int first = p == Player::User ? 0 : r.box.size() - 2;
        v.discards = {r.box[first], r.box[first + 1]};
        for (int i = 0; i < 4; ++i) v.dealt[static_cast<std::size_t>(i)] = hand[i];
        v.dealt[4] = v.discards[0];
        v.dealt[5] = v.discards[1];
    } else {
        for (int i = 0; i < hand.size() && i < 6; ++i)
            v.dealt[static_cast<std::size_t>(i)] = hand[i];
    }

    if (r.turnUpShown) v.turnUp = r.turnUp;
    for (const PlayStep& step : r.played) v.play.push_back({step.who == p, step.card});
    if (r.handShown[o] && r.hand[o].size() == 4) v.otherHand = r.hand[o].firstFour();
    if (r.boxShown && r.box.size() == 4) v.box = r.box.firstFour();
    return v;
}

}  // namespace crib
