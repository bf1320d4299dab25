// The hint against the review over whole games played in-process: before each card the user
// plays it asks for the hint (and takes the hint's card half the time), and after the game
// the review's word on each card is set beside the hint shown then. Counts the cards, those
// near the end (judged by the chance to win), and every disagreement: another measure, another
// best card, other figures. Prints one line of JSON.
//   build/hint-review [--games N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report/review.hpp"
#include "support/game_runner.hpp"
#include "support/screen_reading.hpp"
#include "support/scripted_user.hpp"

namespace {

using namespace crib;

// best is also a key of figure, and toWin tells how to read the figures: as percentages, or as
// points to subtract. A line that does not parse leaves figure empty, which main counts as a
// disagreement.
struct ShownHint {
    bool toWin = false;
    std::string best;
    std::map<std::string, std::string> figure;
};

// The whole line must match. The best card comes from the head, and the cards after it from the
// tail, each found by two spaces and its letter.
ShownHint readHint(const std::string& text) {
    ShownHint h;
    static const std::regex head(R"(^BEST PLAY [A-D] (\S+) (\S+) (TO WIN|IN THE PLAY)(.*)$)");
    std::smatch m;
    if (!std::regex_match(text, m, head)) return h;
    h.best = m[1];
    h.figure[m[1]] = m[2];
    h.toWin = m[3] == "TO WIN";
    static const std::regex other(R"(  [A-D] (\S+) (\S+))");
    // The regex iterators point into this string, so it must outlive the loop.
    const std::string rest = m[4];
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), other);
         it != std::sregex_iterator(); ++it)
        h.figure[(*it)[1]] = (*it)[2];
    return h;
}

// An empty measure means the review named no better card. bests is filled only for "to win".
struct Judged {
    std::string card, measure, best, mine, bests;
};

std::vector<Judged> judged(const std::string& review) {
    std::string joined;
    bool open = false;
    std::istringstream in(review);
    for (std::string line; std::getline(in, line);) {
        const bool first = line.starts_with("    your cards: ");
        // An indented line counts only while it directly follows a card line. Any other line
        // closes the list.
        if (!first && !(open && line.starts_with(std::string(16, ' ')))) {
            open = false;
            continue;
        }
        open = true;
        // The heading and the indent are both 16 characters wide. The added space rejoins wrapped
        // items and ends the last one, since the pattern below needs a space after each.
        joined += line.substr(16) + " ";
    }
    // "X 40% to win (best Y 55%), " fills groups 2 to 4, "X (best Y, 0.7 given), " fills 5 and 6,
    // and a bare "X, " fills neither.
    static const std::regex item(
        R"((\S+?)(?: (\d+%) to win \(best (\S+) (\d+%)\)| \(best (\S+), ([\d.]+) given\))?,? )");
    std::vector<Judged> out;
    for (auto it = std::sregex_iterator(joined.begin(), joined.end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        Judged j{m[1], "", "", "", ""};
        if (m[3].matched) j = {m[1], "to win", m[3], m[2], m[4]};
        if (m[5].matched) j = {m[1], "given", m[5], m[6], ""};
        out.push_back(j);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int games = 40;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            games = std::atoi(argv[++i]);
        } else {
            std::fputs("usage: hint-review [--games N]\n", stderr);
            return 2;
        }
    }
    long cards = 0, nearTheEnd = 0, notBestNearTheEnd = 0, disagreements = 0, unfinished = 0;
    for (int g = 0; g < games; ++g) {
        GameSettings settings;
        // Four games in a row cover both rule sets at both lengths: 0 and 1 are short, 2 and 3
        // long.
        settings.rules = g % 2 == 0 ? RuleSet::House : RuleSet::Standard;
        settings.winningScore = g % 4 < 2 ? kShortGame : kLongGame;
        settings.hints = true;
        test::WatchedGame wg(settings);
        test::ScriptedUser user(static_cast<std::uint32_t>(1000 + g), 0.0, settings.rules);
        std::mt19937 coin(static_cast<std::uint32_t>(g));
        const GameRecord& r = wg.game.record;
        // hints and played grow together, so one index means the same card in both.
        std::vector<ShownHint> hints;
        std::vector<std::string> played;
        bool asked = false;
        std::string hint;
        // Called for each key: it asks with '?' once per choice, reads the answer off the screen
        // on the following call, then lets the user play.
        auto next = [&](test::ScriptedHost& h) {
            const std::string line = test::messageLine(h.screen());
            const bool prompt =
                line.starts_with("WHICH TO PLAY") && line.find("PRESS RETURN") == std::string::npos;
            if (prompt && !asked) {
                asked = true;
                return static_cast<int>('?');
            }
            if (asked && hint.empty()) hint = test::trimRight(h.screen().text(19, 3, 73));
            int key = user.nextKey(h);
            // "BEST PLAY " is 10 characters long, so index 10 is the card's letter.
            if (prompt && key != ' ' && hint.starts_with("BEST PLAY ") && coin() % 2 == 0)
                key = hint[10];
            // The card is noted before RETURN is handed over, while it is still among the
            // unplayed. One that would pass 31, such as a ten on 25, is not noted and the hint is
            // kept.
            if (line.starts_with("WHICH TO PLAY") && !prompt && key == '\r') {
                const Card card = r.unplayed[Player::User][h.screen().text(21, 35, 1)[0] - 'A'];
                if (card.rank != 0 && r.count + cardValue(card) <= 31) {
                    hints.push_back(readHint(hint));
                    played.push_back(cardName(card));
                    asked = false;
                    hint.clear();
                }
            }
            if (key == ' ') {
                asked = false;
                hint.clear();
            }
            return key;
        };
        const auto result = wg.play(static_cast<std::uint32_t>(g + 1), next);
        if (!result.over) ++unfinished;
        const auto js = judged(
            report::reviewText(r, settings, {"then", true, result.winner == 2}, {false, false}));
        // Without equal lengths the cards cannot be paired, so the whole game counts as one
        // disagreement.
        if (js.size() != played.size()) {
            ++disagreements;
            continue;
        }
        for (std::size_t i = 0; i < js.size(); ++i) {
            const ShownHint& h = hints[i];
            const Judged& j = js[i];
            ++cards;
            bool agree = j.card == played[i] && h.figure.contains(j.card);
            if (agree && h.toWin) {
                ++nearTheEnd;
                if (j.measure.empty()) {
                    // A tie with the best is fine: the review then has nothing better to name.
                    agree = h.figure.at(j.card) == h.figure.at(h.best);
                } else {
                    ++notBestNearTheEnd;
                    agree = j.measure == "to win" && j.best == h.best &&
                            j.mine == h.figure.at(j.card) && j.bests == h.figure.at(h.best);
                }
            } else if (agree) {
                const double apart =
                    std::stod(h.figure.at(h.best)) - std::stod(h.figure.at(j.card));
                // With the best at 2.3 and this card at 1.6, apart is 0.7, so 0.8 given agrees and
                // 0.9 does not. The 1e-9 keeps a difference of exactly a tenth inside the limit
                // despite binary fractions.
                agree = j.measure.empty() ? apart <= 0.1 + 1e-9
                                          : j.measure == "given" && j.best == h.best &&
                                                std::abs(std::stod(j.mine) - apart) <= 0.1 + 1e-9;
            }
            if (!agree) ++disagreements;
        }
    }
    std::printf(
        "{\"games\":%d,\"unfinished\":%ld,\"cards\":%ld,\"near_the_end\":%ld,"
        "\"not_best_near_the_end\":%ld,\"disagreements\":%ld}\n",
        games, unfinished, cards, nearTheEnd, notBestNearTheEnd, disagreements);
    // Unfinished games are printed but do not affect the exit status.
    return disagreements == 0 ? 0 : 1;
}
