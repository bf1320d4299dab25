/*
 * Turns finished games into the text of the statistics table, and writes the closing line of a
 * game and the note on unreadable result lines. StatsTally::add files each game under a Kind
 * (length, rules, opponent and other terms) and adds its numbers to that Kind's section. table
 * then walks the sections in the order Kind::operator< gives and prints each through section,
 * which ends with the chart of hand scores. The sections hold sums, and averages are worked out
 * only when printing, so games can be added one at a time.
 */
#include "report/stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "record/settings.hpp"
#include "store/file_util.hpp"

namespace crib::report {
namespace {

constexpr int kChartRows = 6;
constexpr std::size_t kWidth = 80;

// The result is cut at 255 characters. The values go straight to snprintf, so each must match its
// conversion: a std::string has to be passed as c_str(), and a 64-bit count cast to long long for
// %lld.
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// An average to two places, or "-" when there is nothing to divide by.
std::string average(std::int64_t sum, std::int64_t count) {
    // The dash is padded to the same eight columns as a number, so the column after it stays in
    // line.
    if (count <= 0) return format("%8s", "-");
    return format("%8.2f", static_cast<double>(sum) / static_cast<double>(count));
}

// Trailing blanks are dropped and the line is cut to kWidth bytes, so a caller with something that
// must not be cut has to check the length first, as the best hand does.
void addLine(std::string& out, std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.size() > kWidth) line.resize(kWidth);
    out += line;
    out += '\n';
}

std::string plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Draws the counts as columns of marks, scaled so that the most frequent score fills all
// kChartRows rows.
void chart(std::string& out, const StatsTally::Section& s) {
    std::int64_t total = 0, highest = 0;
    for (const std::int64_t n : s.scores) {
        total += n;
        highest = std::max(highest, n);
    }
    // Leaving here also keeps the divisions by total and highest below from dividing by zero.
    if (total == 0) {
        addLine(out, "  your hand scores: none kept");
        return;
    }
    addLine(out, "  your hand scores over " + plural(total, "hand", "hands") + ":");
    for (int row = kChartRows; row >= 1; --row) {
        // Only the top row has a label: the share of all hands that the tallest column stands for.
        // With highest 3 and total 12 it reads 25%.
        std::string line =
            row == kChartRows
                ? format("  %4d%% |", static_cast<int>(std::lround(100.0 * highest / total)))
                : std::string("        |");
        for (const std::int64_t n : s.scores) {
            // Rounded to the nearest row. With highest 12, a count of 4 gives 2 marks, and a count
            // of 1 gives 0.5, which rounds up to 1. With highest 13, a count of 1 gives 0.46, so
            // 0, and gets the dot below.
            const auto height = std::llround(static_cast<double>(n) * kChartRows / highest);
            char cell = ' ';
            if (height >= row) {
                cell = '#';
            } else if (row == 1 && n > 0) {
                cell = '.';  // too few to make a whole mark, but some
            }
            line += ' ';
            line += cell;
        }
        addLine(out, line);
    }
    // Two columns for each score, a blank and its mark, as in the rows above.
    addLine(out, "        +" + std::string(2 * (store::kHighestHandScore + 1), '-'));
    // Each number ends under its score's column, 2s + 2 columns right of the axis's corner.
    std::string labels(2 * (store::kHighestHandScore + 1), ' ');
    // For score 10 the two digits start at 2 * 10 + 2 - 2 = 20 and end at 21, the column of that
    // score's mark.
    for (const int score : {0, 5, 10, 15, 20, 25, store::kHighestHandScore}) {
        const std::string number = std::to_string(score);
        labels.replace(static_cast<std::size_t>(2 * score + 2) - number.size(), number.size(),
                       number);
    }
    addLine(out, "         " + labels);
}

// The defaults of the computer's terms, as the results name them.
const std::string_view kNormalLevel = setting("level").byDefault();
const std::string_view kTurnUpKeep = setting("keep").byDefault();

// The standard rules as the results name them.
std::string_view standardRules() {
    // Read through the settings table, so the word compared with the results is the one the
    // table's row holds.
    GameSettings s;
    s.rules = RuleSet::Standard;
    return setting("rules").text(s);
}
const std::string_view kStandardRules = standardRules();

// Who the games were against, after the rules: nothing for the game's own computer.
std::string against(const std::string& level, const std::string& keep) {
    // The level is tested first, because add blanks the keep for any level but the normal one, and
    // a blank keep would otherwise count as a keep of its own.
    if (level != kNormalLevel) return format(", against the %.20s computer", level.c_str());
    if (keep != kTurnUpKeep) return format(", against the %.20s computer", keep.c_str());
    return {};
}

// Prints one section. The labels of both and perHand fill 22 columns, followed by two of eight, so
// the numbers line up under the heading.
void section(std::string& out, int length, const std::string& rules, const std::string& opponent,
             const StatsTally::Section& s) {
    addLine(out, plural(s.games, "game", "games") +
                     format(" to %d points, %.30s rules", length, rules.c_str()) + opponent);
    addLine(out, "                           you      me");
    auto both = [&out](const char* label, std::int64_t yours, std::int64_t mine) {
        addLine(out, format("  %-20s%8lld%8lld", label, static_cast<long long>(yours),
                            static_cast<long long>(mine)));
    };
    // Every game not won by the user counts as the computer's.
    both("won", s.won, s.games - s.won);
    both("skunks given", s.skunksGiven, s.skunksTaken);
    both("of them double", s.doublesGiven, s.doublesTaken);
    addLine(out, "  points per hand");
    auto perHand = [&out](const char* label, const std::string& yours, const std::string& mine) {
        addLine(out, format("    %-18s%s%s", label, yours.c_str(), mine.c_str()));
    };
    const auto& y = s.yours;
    const auto& m = s.mine;
    perHand("pegging", average(y.peg, s.hands), average(m.peg, s.hands));
    perHand("hand, dealing", average(y.handDealing, y.dealt), average(m.handDealing, m.dealt));
    // The divisors cross over here: the hands in which one player does not deal are those the
    // other deals, so the user's sum is divided by the computer's deals.
    perHand("hand, not dealing", average(y.handOther, m.dealt), average(m.handOther, y.dealt));
    perHand("box", average(y.box, y.dealt), average(m.box, m.dealt));
    perHand("jack turned up", average(y.jack, s.hands), average(m.jack, s.hands));
    perHand("from claims", average(y.claims, s.hands), average(m.claims, s.hands));
    addLine(out,
            format("  your claims: %lld right, %lld over, %lld under, %s given away",
                   static_cast<long long>(s.claims.right), static_cast<long long>(s.claims.over),
                   static_cast<long long>(s.claims.under),
                   plural(s.claims.given, "point", "points").c_str()));
    // A negative best means that no game of the section has recorded a best hand.
    if (s.best >= 0) {
        std::string cards;
        for (const std::string& card : s.bestCards) cards += (cards.empty() ? "" : " ") + card;
        const std::string date = s.bestDate.substr(0, 10);
        std::string line = "  best hand: " + std::to_string(s.best) + " (" + cards + "), " + date;
        // Without its cards the line still gives the score and the date, where addLine would cut
        // the end off a line that is too long.
        if (cards.empty() || line.size() > kWidth) {
            line = "  best hand: " + std::to_string(s.best) + ", " + date;
        }
        addLine(out, line);
    }
    chart(out, s);
}

// The terms of a game that the results keep among their extra keys (any the results have no
// word of their own for), in the order of the settings: ", name value" each.
std::string otherTerms(const store::ResultRecord& g) {
    std::string text;
    // The outer loop runs over the settings, not over the extra keys, because this text is part of
    // the Kind: two games with the same terms written in a different order must give the same text
    // and share a section.
    for (const Setting& row : kSettings) {
        if (row.scope != SettingScope::Game) continue;
        for (const auto& [key, value] : g.extra)
            if (key == row.name) text += format(", %.20s %.20s", key.c_str(), value.c_str());
    }
    return text;
}

}  // namespace

// For a game to 121 the lap is 120: below 121 - 60 = 61 is a double skunk, below 121 - 30 = 91 a
// single one. To 61 the limits are 31 and 46. The lower limit is tested first, since a score under
// it is under the other too.
Skunk skunkOf(int loserPoints, int length) {
    const int lap = length - 1;  // 120 or 60 holes
    if (loserPoints < length - lap / 2) return Skunk::twice;
    if (loserPoints < length - lap / 4) return Skunk::single;
    return Skunk::none;
}

Opponent opponentOf(const store::ResultRecord& game) {
    Opponent o;
    o.keep = game.keep;
    o.level = game.level;
    return o;
}

// Sets the order of the printed sections: longer games first, then the standard rules before
// others. It must compare every field of the key, since two kinds that differ only in a field left
// out would count as one and their games would be added together.
bool StatsTally::Kind::operator<(const Kind& other) const {
    if (length != other.length) return length > other.length;
    const bool standard = rules == kStandardRules, otherStandard = other.rules == kStandardRules;
    if (standard != otherStandard) return standard;
    if (rules != other.rules) return rules < other.rules;
    // The game's own computer first, then the fair one, then the other levels.
    const bool leveled = level != kNormalLevel, otherLeveled = other.level != kNormalLevel;
    // True when only the other has a level off the default, which puts the normal level first. The
    // keep is handled the same way below.
    if (leveled != otherLeveled) return otherLeveled;
    if (level != other.level) return level < other.level;
    const bool fair = keep != kTurnUpKeep, otherFair = other.keep != kTurnUpKeep;
    if (fair != otherFair) return otherFair;
    if (keep != other.keep) return keep < other.keep;
    return others < other.others;
}

void StatsTally::add(const store::ResultRecord& g) {
    ++played_;
    if (g.youWon) ++won_;
    const Opponent opponent = opponentOf(g);
    // Above the normal level the computer never looks at the turn-up: its keep is its own.
    const std::string keep = opponent.level == kNormalLevel ? opponent.keep : "";
    // The first game of a kind creates its section. With the keep blanked, games at the strong
    // level share one section whatever keep their records name.
    Section& s = sections_[Kind{g.length, g.rules, opponent.level, keep,
                                g.extra.empty() ? std::string() : otherTerms(g)}];
    ++s.games;
    // Judged on the loser's points. A double skunk adds to both counts, so the doubles are a part
    // of the skunks and not a separate number.
    const Skunk skunk = skunkOf(g.youWon ? g.me : g.you, g.length);
    if (g.youWon) {
        ++s.won;
        s.skunksGiven += skunk != Skunk::none;
        s.doublesGiven += skunk == Skunk::twice;
    } else {
        s.skunksTaken += skunk != Skunk::none;
        s.doublesTaken += skunk == Skunk::twice;
    }
    s.hands += g.hands;
    auto sum = [](Section::Points& to, const store::PlayerPoints& from) {
        to.peg += from.peg;
        to.handDealing += from.handDealing;
        to.handOther += from.handOther;
        to.box += from.box;
        to.jack += from.jack;
        to.claims += from.claims;
        to.dealt += from.dealt;
    };
    sum(s.yours, g.yours);
    sum(s.mine, g.mine);
    s.claims.right += g.claims.right;
    s.claims.over += g.claims.over;
    s.claims.under += g.claims.under;
    s.claims.given += g.claims.given;
    // Only a higher score replaces the best, so among equal hands the first one added keeps its
    // cards and date.
    if (g.best && *g.best > s.best) {
        s.best = *g.best;
        s.bestCards = g.bestCards;
        s.bestDate = g.date;
    }
    for (const int score : g.handScores) {
        // The score is used as an index, so one outside 0 to kHighestHandScore is left out of the
        // chart; the game's other numbers still count.
        if (score >= 0 && score <= store::kHighestHandScore) ++s.scores[score];
    }
}

std::string StatsTally::table() const {
    if (sections_.empty()) return "no games finished yet\n";
    std::string out;
    for (const auto& [kind, s] : sections_) {
        if (!out.empty()) out += '\n';
        section(out, kind.length, kind.rules, against(kind.level, kind.keep) + kind.others, s);
    }
    return out;
}

// The order of the games matters only for which of several equal best hands is shown.
std::string statsTable(const std::vector<store::ResultRecord>& games) {
    StatsTally tally;
    for (const auto& g : games) tally.add(g);
    return tally.table();
}

std::string gameOverLine(const store::ResultRecord& g, int gamesWon, int gamesPlayed) {
    const int winner = g.youWon ? g.you : g.me, loser = g.youWon ? g.me : g.you;
    std::string line = format("%s won %d to %d", g.youWon ? "You" : "I", winner, loser);
    switch (skunkOf(loser, g.length)) {
        case Skunk::single:
            line += ", a skunk";
            break;
        case Skunk::twice:
            line += ", a double skunk";
            break;
        case Skunk::none:
            break;
    }
    line += '.';
    // With no games counted, the line ends after the result.
    if (gamesPlayed > 0) {
        line += format(" You have won %d of %d game%s.", gamesWon, gamesPlayed,
                       gamesPlayed == 1 ? "" : "s");
    }
    return line;
}

std::string skippedLinesNote(const std::filesystem::path& file, const store::ResultsScan& scan) {
    const auto& lines = scan.skippedLines;
    if (lines.empty()) return {};
    std::string numbers;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i) {
        numbers += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    }
    if (lines.size() > 5) numbers += ", ...";
    return "crib: " + plural(static_cast<std::int64_t>(lines.size()), "line", "lines") + " of " +
           store::shownName(file) + " could not be read (line" + (lines.size() == 1 ? " " : "s ") +
           numbers + ") and " + (lines.size() == 1 ? "was" : "were") + " left as " +
           (lines.size() == 1 ? "it is" : "they are");
}

}  // namespace crib::report
