/*
 * Turns the words after --analyze into a position and prints the figures that strongerKeeps or
 * strongerPlays gives for it, as a table or as JSON. The words are grouped by option, gathered in
 * a Builder and only then checked against each other by build, because options may come in any
 * order. A written play is replayed turn by turn to find who played each card and to refuse a
 * sequence that could not have happened. Helpers report failure as a non-empty string, and the
 * first one ends the parse, so a request is to be answered only when its error is empty.
 */
#include "app/analyze.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string_view>

#include "rules/keep.hpp"
#include "rules/pegging.hpp"
#include "rules/stronger.hpp"

namespace crib::analyze {

const char* const kUsage =
    "usage: crib --analyze C C C C C C --box mine|theirs [--scores MINE-THEIRS]\n"
    "       crib --analyze C... --turn-up C [--play C|go ...] [--discards C C]\n"
    "            --box mine|theirs [--scores MINE-THEIRS]\n"
    "       either with [--standard|--house] [--short] [--json]\n"
    "a card: rank A, 2-10 or T, J, Q, K and suit H, C, D, S, in any case: 5H 10s TD\n";

namespace {

// A card as a player writes it: "5H", "10s", "TD", "jc".
std::optional<Card> cardNamed(std::string_view text) {
    // Three characters are needed only for a ten written "10". A longer word is refused here; a
    // wrong one such as "1H" or "100" falls through to the rank and suit checks below.
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    std::string t(text);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string rank = t.substr(0, t.size() - 1);
    static constexpr std::string_view kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                                  "8", "9", "10", "J", "Q", "K"};
    int r = 0;
    for (int i = 0; i < 13; ++i)
        if (rank == kRanks[i]) r = i + 1;
    // "T" is a second spelling of ten and is not in the table, so it is matched apart. r stays 0
    // when nothing matched, which is what the check below relies on.
    if (rank == "T") r = 10;
    static constexpr std::string_view kSuits = "HCDS";
    const auto s = kSuits.find(t.back());
    if (r == 0 || s == std::string_view::npos) return std::nullopt;
    // The suit number is the letter's place in kSuits plus one, so the order of "HCDS" has to
    // agree with the values of Suit. "10s" becomes "10S": index 9 gives rank 10, and S at place 3
    // gives suit 4.
    return makeCard(r, Suit{static_cast<std::int8_t>(s + 1)});
}

// The format must take exactly one double. The text is cut at 31 characters, far more than the
// column widths used below.
std::string number(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string cardsText(std::span<const Card> cards) {
    std::string out;
    for (Card c : cards) {
        if (!out.empty()) out += ' ';
        out += cardName(c);
    }
    return out;
}

// The words of the command line, each option with the words that follow it up to the next.
struct Words {
    std::vector<std::string> cards;  // before any option
    // A list and not a map: it keeps the order of the command line, so the first bad option is the
    // one reported, and it keeps repeats for parseRequest to refuse.
    std::vector<std::pair<std::string, std::vector<std::string>>> options;
};

// Every word after an option belongs to that option until the next one, so the held cards must
// come first. In "--json 5H" the card becomes a value of --json, which then refuses it.
Words wordsOf(const std::vector<std::string>& args) {
    Words w;
    for (const std::string& a : args) {
        if (a.starts_with("--")) {
            const auto eq = a.find('=');
            w.options.push_back({a.substr(0, eq), {}});
            // "--box=mine" is the same as "--box mine". The text after the sign is taken whole, as
            // one value.
            if (eq != std::string::npos) w.options.back().second.push_back(a.substr(eq + 1));
            continue;
        }
        // "5H,5S" and "5H 5S" in one word count as the cards they name.
        std::string word;
        auto& into = w.options.empty() ? w.cards : w.options.back().second;
        // The added space ends the last word, so it is stored by the same branch as the others.
        // Empty words, as between a comma and a space, are dropped.
        for (char c : a + " ") {
            if (c == ' ' || c == ',') {
                if (!word.empty()) into.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
    }
    return w;
}

// What the options said, before any check of one against another. The optional fields tell "not
// given" from a real value, so build can ask for what is missing instead of assuming it.
struct Builder {
    GameSettings settings;
    std::optional<bool> selfBox;
    std::vector<Card> held;
    std::optional<Card> turnUp;
    std::vector<std::optional<Card>> play;  // empty: a go
    // Set even by a bare --play, so that six cards with an empty --play are not taken for a keep.
    // With one to four cards held, a bare --play and none at all both mean that nothing has been
    // played.
    bool playGiven = false;
    std::vector<Card> discards;
    int selfScore = 0;
    int otherScore = 0;
    bool json = false;
};

// Appends to out and stops at the first word that is no card. An empty string means that all were
// read; cards read before an error stay in out, which does no harm because the caller gives up.
std::string readCards(const std::vector<std::string>& words, std::vector<Card>& out) {
    for (const std::string& w : words) {
        const auto c = cardNamed(w);
        if (!c)
            return "'" + w +
                   "' is not a card: a rank A, 2 to 10 (or T), J, Q or K, then a "
                   "suit H, C, D or S";
        out.push_back(*c);
    }
    return "";
}

std::string readOption(Builder& b, const std::string& name, const std::vector<std::string>& v) {
    // For options without a value. The setting is already changed when this runs, but a non-empty
    // answer ends the parse, so the changed settings are not used.
    auto none = [&]() -> std::string {
        return v.empty() ? "" : name + " takes no value, not '" + v[0] + "'";
    };
    if (name == "--box") {
        if (v.size() != 1 || (v[0] != "mine" && v[0] != "theirs"))
            return "--box takes mine or theirs";
        b.selfBox = v[0] == "mine";
        return "";
    }
    if (name == "--standard" || name == "--house") {
        b.settings.rules = name == "--standard" ? RuleSet::Standard : RuleSet::House;
        return none();
    }
    if (name == "--short") {
        b.settings.winningScore = kShortGame;
        return none();
    }
    if (name == "--json") {
        b.json = true;
        return none();
    }
    if (name == "--turn-up") {
        std::vector<Card> c;
        if (v.size() != 1) return "--turn-up takes one card";
        if (auto e = readCards(v, c); !e.empty()) return e;
        b.turnUp = c[0];
        return "";
    }
    if (name == "--discards") {
        if (v.size() != 2) return "--discards takes your two cards in the box";
        return readCards(v, b.discards);
    }
    if (name == "--play") {
        b.playGiven = true;
        for (const std::string& w : v) {
            std::string lower = w;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A go is stored as an empty entry, in its place among the cards, because readPlay
            // works out whose turn it is from the order alone.
            if (lower == "go") {
                b.play.push_back(std::nullopt);
                continue;
            }
            std::vector<Card> c;
            if (auto e = readCards({w}, c); !e.empty()) return e;
            b.play.push_back(c[0]);
        }
        return "";
    }
    if (name == "--scores") {
        // "100-110": yours, then the other player's.
        const std::string s = v.size() == 1 ? v[0] : "";
        const auto dash = s.find('-');
        // One to three digits only, so stoi cannot overflow and no sign gets through. "100-110"
        // splits at the first dash into 100 and 110; "1-2-3" fails because the second part, "2-3",
        // holds a dash.
        auto whole = [](const std::string& t) -> std::optional<int> {
            if (t.empty() || t.size() > 3 || !std::all_of(t.begin(), t.end(), ::isdigit))
                return std::nullopt;
            return std::stoi(t);
        };
        const auto a = dash == std::string::npos ? std::nullopt : whole(s.substr(0, dash));
        const auto o = dash == std::string::npos ? std::nullopt : whole(s.substr(dash + 1));
        if (!a || !o) return "--scores takes yours and the other's, as 100-110";
        b.selfScore = *a;
        b.otherScore = *o;
        return "";
    }
    return "unknown option '" + name + "' for --analyze";
}

// The play as written, each card and go given to the player on turn. Fills the view's play
// and self's kept four; an error names what cannot have happened.
std::string readPlay(const Builder& b, TableView& v, std::vector<Card>& kept) {
    // Nobody writes who played a card; it follows from the box. With --box mine, "KH 5S QD" is the
    // other's king (10), self's five (15) and the other's queen (25), which leaves self on turn.
    int turn = *b.selfBox ? 1 : 0;  // 0 self, 1 the other; the one without the box leads
    int count = 0;
    std::array<bool, 2> go{};
    std::array<int, 2> played{};
    std::vector<std::size_t> othersGoes;  // where the other said go, and the count then
    std::vector<int> goCounts;
    std::vector<std::size_t> selfGoes;  // where self said go, to check once its cards are known
    std::vector<int> selfGoCounts;
    auto say = [&](int who, std::optional<Card> c) {
        v.play.push_back({who == 0, c ? *c : Card{}});
    };
    // Enters a go for one player, written or implied. The count is noted before it can be reset,
    // since the checks after the loop need the count the player faced. When both have said go the
    // count restarts at 0, and the player who did not speak last leads.
    auto goBy = [&](int who) {
        say(who, std::nullopt);
        if (who == 0) {
            selfGoes.push_back(v.play.size() - 1);
            selfGoCounts.push_back(count);
        } else {
            goCounts.push_back(count);
            othersGoes.push_back(v.play.size() - 1);
        }
        go[static_cast<std::size_t>(who)] = true;
        if (go[0] && go[1]) {
            count = 0;
            go = {};
        }
        turn = 1 - who;
    };
    // Used only in the last check. The loop takes four cards a player for granted, so a wrong
    // number of held cards shows up there and not during the replay.
    const int selfCards = static_cast<int>(b.held.size());
    std::size_t i = 0;
    for (;;) {
        // The goes no one needs to write: a player who has said go, or who holds no card.
        const int leftOnTurn = turn == 0 ? 4 - played[0] : 4 - played[1];
        if (played[0] + played[1] == 8) break;
        if (go[static_cast<std::size_t>(turn)] || leftOnTurn == 0) {
            // The written play stops with self on turn but already past a go. With --box mine, "KH
            // QS 7D go 2C" ends like this at 29. Adding one more go for self would pass the turn
            // on and make the position fail the test that self is to play.
            if (i == b.play.size() && turn == 0 && leftOnTurn > 0) break;
            if (i < b.play.size() && !b.play[i]) ++i;  // the go written out
            // Goes on even when the written words have run out, if it is the other who cannot
            // play. With --box theirs, "KH QS 5D go 2C" has the other's go at 25 repeated at 27,
            // so self is on turn again without a second "go" being written.
            goBy(turn);
            continue;
        }
        if (i == b.play.size()) break;
        const std::optional<Card> item = b.play[i++];
        if (!item) {
            goBy(turn);
            continue;
        }
        // Reaching exactly 31 is allowed. Only the total is tested here; whether a go was honest
        // has to wait until the later cards are known.
        if (count + cardValue(*item) > kPlayLimit) {
            return cardName(*item) + " would take the count past 31 (it stands at " +
                   std::to_string(count) + ")";
        }
        if (turn == 0) kept.push_back(*item);
        say(turn, item);
        ++played[static_cast<std::size_t>(turn)];
        count += cardValue(*item);
        // At 31 the count restarts at once and earlier goes are forgotten, so both may play again.
        // The turn still passes below, so the player who did not make 31 leads.
        if (count == kPlayLimit) {
            count = 0;
            go = {};
        }
        turn = 1 - turn;
    }
    // The order of these tests picks the message: words left over after the eighth card are
    // reported before the fact that the play has ended, and both before the question of whose turn
    // it is.
    if (i < b.play.size()) return "the play is over before its last card or go";
    if (played[0] + played[1] == 8) return "the play is over: every card is down";
    if (turn != 0) return "the play as written ends with the other player to play";
    // kept already has the cards self has played; with those still held it should be the four self
    // kept, which the last check confirms by number.
    for (Card c : b.held) kept.push_back(c);
    // Self's goes: no card it held then fitted.
    for (std::size_t g = 0; g < selfGoes.size(); ++g) {
        // What self held at the time of the go is what it holds now plus what it played
        // afterwards. Cards played before the go had left the hand and must not count. A go at 27
        // with a four in this list is refused, since 27 + 4 = 31 fits.
        std::vector<Card> then(b.held.begin(), b.held.end());
        for (std::size_t e = selfGoes[g]; e < v.play.size(); ++e)
            if (v.play[e].bySelf && v.play[e].card.rank != 0) then.push_back(v.play[e].card);
        for (Card c : then)
            if (selfGoCounts[g] + cardValue(c) <= kPlayLimit)
                return "you said go at " + std::to_string(selfGoCounts[g]) + " holding " +
                       cardName(c) + ", which fits";
    }
    // The other's goes: no card it played later fitted then.
    for (std::size_t g = 0; g < othersGoes.size(); ++g) {
        // Only cards the other has shown since can prove its go wrong; those it still holds are
        // unknown. A go at 25 followed later by a six is refused, since 25 + 6 = 31.
        for (std::size_t e = othersGoes[g]; e < v.play.size(); ++e)
            if (!v.play[e].bySelf && v.play[e].card.rank != 0 &&
                goCounts[g] + cardValue(v.play[e].card) <= kPlayLimit)
                return "the other said go at " + std::to_string(goCounts[g]) + " yet held " +
                       cardName(v.play[e].card) + ", which fits";
    }
    if (played[0] + selfCards != 4) {
        return "you would have kept " + std::to_string(played[0] + selfCards) +
               " cards: the play gives you " + std::to_string(played[0]) +
               " of them, and you hold " + std::to_string(selfCards);
    }
    return "";
}

// Checks the gathered words as a whole and fills the request. On an error the request may be half
// filled, so it is not to be used then.
std::string build(const Builder& b, Request& r) {
    TableView& v = r.view;
    v.rules = b.settings.rules;
    v.winningScore = b.settings.winningScore;
    v.selfScore = b.selfScore;
    v.otherScore = b.otherScore;
    r.json = b.json;
    if (b.held.empty() || b.held.size() == 5 || b.held.size() > 6)
        return "give six cards to keep four of, or the one to four you hold in the play";
    if (!b.selfBox) return "say who owns the box: --box mine or --box theirs";
    v.selfBox = *b.selfBox;
    // Tested here and not while reading --scores, because --short may come later on the command
    // line and change the winning score.
    if (b.selfScore >= v.winningScore || b.otherScore >= v.winningScore)
        return "a score of " + std::to_string(v.winningScore) + " or more has already won";
    // Every card named once.
    std::vector<Card> all = b.held;
    // Goes are skipped, so several of them are no repeat. The list joins hand, play, turn-up and
    // discards, so a card both held and already played is caught too.
    for (const auto& c : b.play)
        if (c) all.push_back(*c);
    if (b.turnUp) all.push_back(*b.turnUp);
    for (Card c : b.discards) all.push_back(c);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (all[i] == all[j]) return cardName(all[i]) + " is given twice";

    r.keep = b.held.size() == 6 && !b.turnUp && !b.playGiven && b.discards.empty();
    if (r.keep) {
        // The keep patterns are applied to v.dealt by position, so this sorted order is the one
        // that keepAnswer's pattern numbers refer to.
        std::vector<Card> six = b.held;
        sortByRank(six);  // as the game sorts a hand
        std::copy(six.begin(), six.end(), v.dealt.begin());
        return "";
    }
    if (b.held.size() == 6) return "six cards are a keep: without --turn-up, --play or --discards";
    if (b.held.empty() || b.held.size() > 4)
        return "give six cards to keep four of, or the one to four you hold in the play";
    if (!b.turnUp) return "in the play, give the turn-up: --turn-up C";
    v.turnUp = *b.turnUp;
    std::vector<Card> kept;
    if (auto e = readPlay(b, v, kept); !e.empty()) return e;
    // The view as the game has it: the four kept in the game's order, then the discards.
    std::vector<Card> four = kept;
    sortByRank(four);
    std::copy(four.begin(), four.end(), v.dealt.begin());
    // The two discards may be left out until endInReach says that the box matters. It is asked
    // only now, when the view has its scores, turn-up and play. Places 4 and 5 of dealt are for
    // the discards, after the four kept.
    if (b.discards.size() == 2) {
        v.discards = {b.discards[0], b.discards[1]};
        v.dealt[4] = b.discards[0];
        v.dealt[5] = b.discards[1];
    } else if (endInReach(v)) {
        return "near the end the box counts too: give your two in it, --discards C C";
    }
    return "";
}

// A chance below zero means that none was worked out; it is written as null so that a reader does
// not take it for a probability.
std::string jsonChance(double c) { return c < 0 ? "null" : number("%.4f", c); }

std::string keepAnswer(const Request& r) {
    const TableView& v = r.view;
    const StrongKeep k = strongerKeeps(v);  // the keep of the strong level
    // The first keep stands for all of them: if it has a chance to win, the keeps are ranked by
    // chance and the text table gets its last column.
    const bool toWin = k.keeps[0].chance >= 0;
    std::vector<int> order(kKeepPatterns.size());
    std::iota(order.begin(), order.end(), 0);
    auto key = [&](int p) {
        const auto& x = k.keeps[static_cast<std::size_t>(p)];
        return std::pair{toWin ? x.chance : x.total, x.total};
    };
    // The computer's own choice goes first, whatever its figures. The others follow from high to
    // low, with the total breaking equal chances, and full ties stay in pattern order. The test on
    // b keeps the comparison strict when both sides are the best keep, as the sort requires.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (a == k.best || b == k.best) return a == k.best && b != k.best;
        return key(a) > key(b);
    });
    std::string out;
    if (r.json) {
        out = "{\"position\":\"keep\",\"rules\":\"" +
              std::string(v.rules == RuleSet::Standard ? "standard" : "house") +
              "\",\"goal\":" + std::to_string(v.winningScore) + ",\"box\":\"" +
              (v.selfBox ? "mine" : "theirs") + "\",\"scores\":[" + std::to_string(v.selfScore) +
              "," + std::to_string(v.otherScore) + "],\"keeps\":[";
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto& x = k.keeps[static_cast<std::size_t>(order[i])];
            const Keep keep = keepOf(v.dealt, order[i]);
            out += std::string(i ? "," : "") + "{\"keep\":\"" + cardsText(keep.kept) +
                   "\",\"discard\":\"" + cardsText(keep.discarded) +
                   "\",\"hand\":" + number("%.4f", x.hand) +
                   ",\"box\":" + number("%.4f", v.selfBox ? x.box : -x.box) +
                   ",\"play\":" + number("%.4f", x.playSelf - x.playOther) +
                   ",\"total\":" + number("%.4f", x.total) + ",\"chance\":" + jsonChance(x.chance) +
                   "}";
        }
        return out + "]}\n";
    }
    out = std::string(v.rules == RuleSet::Standard ? "Standard" : "House") + " rules, to " +
          std::to_string(v.winningScore) + ", " + (v.selfBox ? "your box" : "their box") +
          ", you " + std::to_string(v.selfScore) + " to " + std::to_string(v.otherScore) + ".\n";
    out += "keep          discard   hand    box   play  total";
    out += toWin ? "  to win\n" : "\n";
    for (int p : order) {
        const auto& x = k.keeps[static_cast<std::size_t>(p)];
        const Keep keep = keepOf(v.dealt, p);
        std::string kept = cardsText(keep.kept);
        std::string dis = cardsText(keep.discarded);
        // Pads to the column width without ever cutting: a longer text pushes its row to the right
        // but loses no card.
        kept.resize(std::max<std::size_t>(kept.size(), 14), ' ');
        dis.resize(std::max<std::size_t>(dis.size(), 8), ' ');
        out += kept + dis + number("%6.1f", x.hand) + number("%+7.1f", v.selfBox ? x.box : -x.box) +
               number("%+7.1f", x.playSelf - x.playOther) + number("%7.1f", x.total);
        if (toWin) out += number("%7.0f%%", 100 * x.chance);
        out += "\n";
    }
    return out;
}

std::string playAnswer(const Request& r) {
    const TableView& v = r.view;
    const StrongPlay p = strongerPlays(v);
    const PlayState s = playState(v);
    // The list of cards can be empty, when self has to say go, so that is tested before the first
    // card is looked at.
    const bool toWin = !p.cards.empty() && p.cards[0].chance >= 0;
    std::vector<std::size_t> order(p.cards.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Same rule as for the keeps: the computer's choice first, then by chance with the margin
    // breaking ties, or by margin alone when there are no chances.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto best = static_cast<std::size_t>(p.best);
        if (a == best || b == best) return a == best && b != best;
        const auto& x = p.cards[a];
        const auto& y = p.cards[b];
        return toWin ? std::pair{x.chance, x.margin} > std::pair{y.chance, y.margin}
                     : x.margin > y.margin;
    });
    if (r.json) {
        std::string out = "{\"position\":\"play\",\"rules\":\"" +
                          std::string(v.rules == RuleSet::Standard ? "standard" : "house") +
                          "\",\"goal\":" + std::to_string(v.winningScore) + ",\"box\":\"" +
                          (v.selfBox ? "mine" : "theirs") + "\",\"scores\":[" +
                          std::to_string(v.selfScore) + "," + std::to_string(v.otherScore) +
                          "],\"count\":" + std::to_string(s.count) +
                          ",\"exact\":" + (p.exact ? "true" : "false") +
                          ",\"hands\":" + std::to_string(p.hands) + ",\"cards\":[";
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto& c = p.cards[order[i]];
            out += std::string(i ? "," : "") + "{\"card\":\"" + cardName(c.card) +
                   "\",\"margin\":" + number("%.4f", c.margin) +
                   ",\"chance\":" + jsonChance(c.chance) + "}";
        }
        return out + "]}\n";
    }
    std::string out = std::string(v.rules == RuleSet::Standard ? "Standard" : "House") +
                      " rules, to " + std::to_string(v.winningScore) + ", " +
                      (v.selfBox ? "your box" : "their box") + ", you " +
                      std::to_string(v.selfScore) + " to " + std::to_string(v.otherScore) +
                      "; the count " + std::to_string(s.count) + ".\n";
    // Only the text form needs this sentence; the JSON form has already returned an empty list of
    // cards with the count.
    if (p.cards.empty()) return out + "No card fits: a go.\n";
    out += "card  margin";
    out += toWin ? "  to win\n" : "\n";
    for (std::size_t i : order) {
        const auto& c = p.cards[i];
        std::string name = cardName(c.card);
        name.resize(4, ' ');
        out += name + number("%+8.1f", c.margin);
        if (toWin) out += number("%7.0f%%", 100 * c.chance);
        out += "\n";
    }
    out += p.exact
               ? "Over every hand the other can hold (" + std::to_string(p.hands) + " by ranks).\n"
               : "Over " + std::to_string(p.hands) + " hands of the other's drawn at random.\n";
    return out;
}

}  // namespace

Parsed parseRequest(const std::vector<std::string>& args, const GameSettings& defaults) {
    Parsed parsed;
    Builder b;
    // The defaults go in first, so an option on the command line overrides them and anything not
    // mentioned keeps its configured value.
    b.settings = defaults;
    const Words w = wordsOf(args);
    if (auto e = readCards(w.cards, b.held); !e.empty()) {
        parsed.error = e;
        return parsed;
    }
    std::vector<std::string> seen;
    for (const auto& [name, values] : w.options) {
        // Compares names only, so "--box mine --box=theirs" is refused. --standard and --house are
        // different names: both are accepted, and the later one stands.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            parsed.error = name + " is given twice";
            return parsed;
        }
        seen.push_back(name);
        if (auto e = readOption(b, name, values); !e.empty()) {
            parsed.error = e;
            return parsed;
        }
    }
    parsed.error = build(b, parsed.request);
    return parsed;
}

std::string answer(const Request& request) {
    // keep also tells which parts of the view are filled: for a keep, build leaves the turn-up and
    // the play unset, so playAnswer must not be given such a request.
    return request.keep ? keepAnswer(request) : playAnswer(request);
}

int run(const std::vector<std::string>& args, const GameSettings& defaults, std::string& out,
        std::string& err) {
    const Parsed parsed = parseRequest(args, defaults);
    if (!parsed.error.empty()) {
        // Errors are plain text with the usage and status 2, even when --json was given; out is
        // then left as the caller passed it.
        err = "crib: --analyze: " + parsed.error + "\n" + kUsage;
        return 2;
    }
    out = answer(parsed.request);
    return 0;
}

}  // namespace crib::analyze
