#include "report/review.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "rules/keep.hpp"
#include "rules/keep_value.hpp"
#include "rules/strong.hpp"
#include "rules/stronger.hpp"

namespace crib::report {

namespace {

// A piece of text and the columns it takes on the screen.
struct Cell {
    // The width is kept apart from text.size(): a suit symbol takes three bytes in UTF-8 but one
    // column, and colour codes take bytes but no column.
    std::string text;
    int width = 0;
    void add(const std::string& s, int columns) {
        text += s;
        width += columns;
    }
    // Counts one column per byte, so it suits plain ASCII text only; anything else needs the form
    // with explicit columns.
    void add(const std::string& s) { add(s, static_cast<int>(s.size())); }
};

// Suits run from 1 to 4 and index both tables directly, which is why entry 0 is a filler. Suits 1
// and 3 are the red ones.
void addCard(Cell& cell, Card c, TextStyle style) {
    static constexpr const char* kSymbols[] = {"", "\u2665", "\u2663", "\u2666", "\u2660"};
    static constexpr const char* kLetters = " HCDS";
    cell.add(rankName(c.rank));
    const bool red = c.suit == 1 || c.suit == 3;
    std::string suit = style.utf8 ? kSymbols[c.suit] : std::string(1, kLetters[c.suit]);
    // Code 39 restores the default text colour and leaves other attributes alone. The suit is then
    // added as one column whatever its bytes.
    if (style.colour && red) suit = "\x1b[31m" + suit + "\x1b[39m";
    cell.add(suit, 1);
}

Cell cardsCell(std::span<const Card> cards, TextStyle style) {
    Cell cell;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i != 0) cell.add(" ");
        addCard(cell, cards[i], style);
    }
    return cell;
}

// The cell, then blanks to the given width.
std::string padded(const Cell& cell, int width) {
    // A cell wider than the column is kept whole, not cut, and pushes what follows to the right.
    return cell.text + std::string(cell.width < width ? width - cell.width : 0, ' ');
}

std::string number(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string claimText(const HandHistory::Claim& claim) {
    std::string text = claim.kind == Points::Box ? "box " : "hand ";
    text += std::to_string(claim.claimed);
    // A right claim shows one number; a wrong one shows both, such as "hand 8 (count 6)".
    if (claim.claimed != claim.count) text += " (count " + std::to_string(claim.count) + ")";
    return text;
}

// A card the user played beside the stronger computer's best at that moment, by the measure
// the hint shows at that moment: the chance of winning when the end is in reach, else the points
// each is expected to make over the rest of the play.
struct PlayWeighed {
    Card played;
    Card best;
    bool toWin = false;    // judged by the chance of winning
    bool notBest = false;  // another card was worth more by that measure
    double givenAway = 0;  // by the points: the best card's margin less the played card's
    double chance = 0;     // to win: the played card's chance, and the best card's
    double bestChance = 0;
};

// Less than this apart, two cards are worth the same by the points.
constexpr double kSameWorth = 0.05;

PlayWeighed weighPlay(const UserPlay& play) {
    const StrongPlay weighed = strongerPlays(play.view);
    PlayWeighed w{play.card, play.card};
    if (weighed.best < 0) return w;
    const StrongCardValue& best = weighed.cards[static_cast<std::size_t>(weighed.best)];
    w.toWin = best.chance >= 0;
    for (const StrongCardValue& v : weighed.cards) {
        if (!(v.card == play.card)) continue;
        w.chance = v.chance;
        w.bestChance = best.chance;
        // Near the end, as the hint shows the chances: in whole hundredths.
        w.notBest = w.toWin ? number("%.0f", 100 * best.chance) != number("%.0f", 100 * v.chance)
                            : best.margin - v.margin >= kSameWorth;
        if (!w.notBest) continue;
        w.best = best.card;
        if (!w.toWin) w.givenAway = best.margin - v.margin;
    }
    return w;
}

// Items after a lead, separated by ", ", on lines of at most 80 columns.
std::string wrapped(Cell lead, const std::vector<Cell>& items, const std::string& indent) {
    std::string out;
    Cell line = lead;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string sep = i + 1 < items.size() ? "," : "";
        // The test allows for the blank before the item and the comma after it: at width 60 an
        // item of 18 fits exactly (60 + 1 + 18 + 1 = 80), and one of 19 moves to the next line.
        // The first item stays with the lead whatever its width.
        if (i != 0 && line.width + 1 + items[i].width + static_cast<int>(sep.size()) > 80) {
            out += line.text + "\n";
            line = Cell{indent, static_cast<int>(indent.size())};
        } else if (i != 0) {
            line.add(" ");
        }
        line.add(items[i].text, items[i].width);
        line.add(sep);
    }
    return out + line.text + "\n";
}

// After the rules and the length: the computer played against (", strong", ", fair"; nothing
// for the game's own), then any other term not at its default (", name value").
std::string opponentText(const GameSettings& settings) {
    std::string text;
    const Setting* opponent[] = {&setting("level"), &setting("keep")};
    for (const Setting* row : opponent) {
        if (!row->isDefault(settings)) {
            text = ", " + std::string(row->text(settings));
            break;
        }
    }
    for (const Setting& row : kSettings) {
        const bool named =
            row.name == "rules" || row.name == "length" ||
            std::find(std::begin(opponent), std::end(opponent), &row) != std::end(opponent);
        if (row.scope == SettingScope::Game && !named && !row.isDefault(settings))
            text += ", " + std::string(row.name) + " " + std::string(row.text(settings));
    }
    return text;
}

}  // namespace

std::string reviewText(const GameRecord& game, const GameSettings& settings,
                       const ReviewHeading& heading, TextStyle style) {
    const int you = game.score[Player::User];
    const int me = game.score[Player::Computer];
    std::string out = "Game of " + heading.started + ", " +
                      std::string(setting("rules").text(settings)) + " rules, to " +
                      std::string(setting("length").text(settings)) + opponentText(settings) + ": ";
    if (heading.over) {
        out += heading.youWon ? "you won " + std::to_string(you) + " to " + std::to_string(me)
                              : "I won " + std::to_string(me) + " to " + std::to_string(you);
    } else {
        out += "not finished, you " + std::to_string(you) + ", me " + std::to_string(me);
    }
    out += ".\n\n";
    out += " #  box   your six cards          kept            worth  best keep       worth\n";

    double givenByDiscards = 0;
    double givenInThePlay = 0;
    int cardsPlayed = 0;
    int cardsNotBest = 0;
    int cardsToWin = 0;  // cards played with the end in reach, judged by the chance to win
    int cardsNotBestToWin = 0;
    int givenByClaims = 0;
    PerPlayer<int> pegging;
    int handNumber = 0;
    for (const HandHistory& hand : game.history) {
        ++handNumber;
        pegging[Player::User] += hand.pegging[Player::User];
        pegging[Player::Computer] += hand.pegging[Player::Computer];
        std::string line(handNumber < 10 ? 1 : 0, ' ');
        line += std::to_string(handNumber);
        line += hand.boxOwner == Player::User ? "  yours " : "  mine  ";
        line += padded(cardsCell(hand.userSix, style), 24);
        if (hand.discarded) {
            const KeepValues values =
                keepValues(hand.userSix, hand.boxOwner == Player::User, settings.rules);
            int chosen = 0;
            for (int k = 0; k < static_cast<int>(kKeepPatterns.size()); ++k)
                if (keepOf(hand.userSix, k).kept == hand.userKeep) chosen = k;
            const KeepValue& mine = values.keeps[static_cast<std::size_t>(chosen)];
            const KeepValue& best = values.keeps[static_cast<std::size_t>(values.best)];
            givenByDiscards += best.value() - mine.value();
            line += padded(cardsCell(hand.userKeep, style), 16) +
                    padded(Cell{number("%5.1f", mine.value()), 5}, 7) +
                    padded(cardsCell(keepOf(hand.userSix, values.best).kept, style), 16) +
                    number("%5.1f", best.value());
        }
        out += line + "\n";
        Cell detail;
        detail.add("    turn-up ");
        addCard(detail, hand.turnUp, style);
        detail.add("   play: you " + std::to_string(hand.pegging[Player::User]) + ", me " +
                   std::to_string(hand.pegging[Player::Computer]));
        if (!hand.claims.empty()) {
            std::string claims = "your claims: ";
            for (std::size_t i = 0; i < hand.claims.size(); ++i) {
                if (i != 0) claims += ", ";
                claims += claimText(hand.claims[i]);
                givenByClaims += std::abs(hand.claims[i].claimed - hand.claims[i].count);
            }
            // On the same line when it fits in 80 columns.
            if (detail.width + 3 + static_cast<int>(claims.size()) <= 80) {
                detail.add("   " + claims);
            } else {
                detail.add("\n    " + claims);
            }
        }
        out += detail.text + "\n";
        if (!hand.userPlays.empty()) {
            // Each card the user played, and where another was better, that card and the
            // points the one played gave away.
            std::vector<Cell> items;
            for (const UserPlay& play : hand.userPlays) {
                const PlayWeighed w = weighPlay(play);
                Cell item;
                addCard(item, w.played, style);
                if (w.notBest && w.toWin) {
                    // Near the end: the chance each card gave of winning the game.
                    item.add(number(" %.0f%% to win (best ", 100 * w.chance));
                    addCard(item, w.best, style);
                    item.add(number(" %.0f%%)", 100 * w.bestChance));
                    ++cardsNotBestToWin;
                } else if (w.notBest) {
                    item.add(" (best ");
                    addCard(item, w.best, style);
                    item.add(number(", %.1f given)", w.givenAway));
                    ++cardsNotBest;
                }
                givenInThePlay += w.givenAway;
                ++cardsPlayed;
                if (w.toWin) ++cardsToWin;
                items.push_back(item);
            }
            out += wrapped(Cell{"    your cards: ", 16}, items, std::string(16, ' '));
        }
    }
    out += "\nPoints given away: " + number("%.1f", givenByDiscards) +
           " expected by your discards, " + std::to_string(givenByClaims) + " by your claims.\n";
    out += "Points given away in the play: " + number("%.1f", givenInThePlay) + " expected, by " +
           std::to_string(cardsNotBest) + " of your " + std::to_string(cardsPlayed) + " cards.\n";
    if (cardsToWin > 0)
        out += "Near the end, by the chance to win: " + std::to_string(cardsNotBestToWin) +
               " of your " + std::to_string(cardsToWin) + " cards not the best.\n";
    out += "Points in the play: you " + std::to_string(pegging[Player::User]) + ", me " +
           std::to_string(pegging[Player::Computer]) + ".\n";
    return out;
}

}  // namespace crib::report
