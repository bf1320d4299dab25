#include "support/game_watch.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "game/game.hpp"
#include "record/record.hpp"
#include "rules/card.hpp"
#include "support/scripted_user.hpp"

namespace crib::test {

namespace {

constexpr unsigned char kHole = 128;
constexpr unsigned char kFrameSide = 140;

// The columns of holes 1 to 30 on every row of the board.
constexpr std::array<int, 30> kHoleColumns = {6,  8,  10, 12, 14, 17, 19, 21, 23, 25,
                                              28, 30, 32, 34, 36, 39, 41, 43, 45, 47,
                                              50, 52, 54, 56, 58, 61, 63, 65, 67, 69};

int holeRowOf(int player, int hole) {
    if (player == 1) return hole <= 30 ? 2 : 3;
    return hole <= 30 ? 6 : 5;
}
int holeColOf(int hole) { return kHoleColumns[hole <= 30 ? hole - 1 : 60 - hole]; }
// The hole a score puts the front peg in, 0 for none: laps of 60.
int holeOf(int score) { return score == 0 ? 0 : score > 60 ? score - 60 : score; }

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Reads a number as the game writes one into a text: a blank, then digits. Moves pos past it.
int numberAt(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != ' ') return -1;
    ++pos;
    int n = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        n = n * 10 + (text[pos++] - '0');
        ++digits;
    }
    return digits == 0 ? -1 : n;
}

// "PREFIX n" and nothing after: n, or -1 when the text is not of that form.
int numberAfter(std::string_view text, std::string_view prefix) {
    if (!startsWith(text, prefix)) return -1;
    std::size_t pos = prefix.size();
    const int n = numberAt(text, pos);
    return pos == text.size() ? n : -1;
}

// A figure right-aligned in a field of the score line.
int figure(const VirtualTerminal& vt, int row, int col, int width) {
    int n = 0;
    bool any = false;
    for (int c = col; c < col + width; ++c) {
        const unsigned char ch = vt.at(row, c).ch;
        if (ch == ' ' && !any) continue;
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
        any = true;
    }
    return any ? n : -1;
}

// What a message looks like on the screen: the text without its rendition switches.
std::string rendered(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

Player playerOf(int p) { return p == 1 ? Player::Computer : Player::User; }
int numberOf(Player p) { return p == Player::Computer ? 1 : 2; }

// A message as the screen shows it: what was written at the message line, without the line
// end and the blanks that fill out the line.
std::string messageWritten(std::string_view bytes) {
    std::string text(bytes);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The messages that carry no points.
bool quietMessage(std::string_view text) {
    static constexpr std::string_view kExact[] = {
        "",
        "SORTING INTO ORDER",
        "SHUFFLING",
        "DEALING",
        "THIS IS YOUR HAND - I AM SORTING MINE OUT !",
        "DRAWING TO SCREEN",
        "RETURN - WILL SEND YOUR CHOICES TO THE BOX - OTHERS CANCEL",
        "CUTTING FOR TURN UP",
        "PRESS SPACE BAR TO CUT FOR TURN UP",
        "PRESS SPACE BAR TO CONTINUE",
        "EXCEEDS 31 !",
        "\x1bpINVALID ENTRY\x1bq",
        "MY BOX",
        "PRESS SPACE BAR TO CUT FOR THE FIRST BOX",
        "EQUAL CARDS - CUT AGAIN",
        "YOUR CARD IS LOWER - THE FIRST BOX IS YOURS",
        "MY CARD IS LOWER - THE FIRST BOX IS MINE",
    };
    static constexpr std::string_view kPrompts[] = {
        "ENTER FIRST  CARD TO DISCARD (A to F) <\x1bp \x1bq>",
        "ENTER SECOND CARD TO DISCARD (",
        "WHICH TO PLAY        (",
        "YOUR HAND ENTER SCORE <\x1bp  \x1bq>",
        "YOUR BOX  ENTER SCORE <\x1bp  \x1bq>",
    };
    for (auto e : kExact)
        if (text == e) return true;
    for (auto p : kPrompts)
        if (startsWith(text, p)) return true;
    return false;
}

constexpr std::string_view kTotal = "TOTAL SCORE FOR THESE CARDS = ";
constexpr std::string_view kTotalTail = "   PRESS SPACE TO CONTINUE";

}  // namespace

void WatchTally::add(const WatchTally& other) {
    for (int k = 0; k < kKinds; ++k) {
        times[k] += other.times[k];
        points[k] += other.points[k];
    }
    messages += other.messages;
    refreshes += other.refreshes;
    cards += other.cards;
    keys += other.keys;
    runsOutOfOrder += other.runsOutOfOrder;
}

const char* WatchTally::name(int kind) {
    static constexpr const char* kNames[kKinds] = {
        "fifteen",           "thirty-one", "pair",        "pairs for six",
        "pairs for a dozen", "run",        "go",          "last card",
        "jack turned up",    "my count",   "claim right", "claim too high",
        "claim too low",     "flush"};
    return kNames[kind];
}

void GameWatch::fail(const std::string& what) const {
    std::string p = what;
    p += " [shown " + std::to_string(shown_[1]) + "/" + std::to_string(shown_[2]);
    p += ", explained " + std::to_string(explained_[1]) + "/" + std::to_string(explained_[2]);
    p += ", game " + std::to_string(g_.record.score[Player::Computer]) + "/" +
         std::to_string(g_.record.score[Player::User]);
    p += "; last messages:";
    for (const auto& m : recent_) p += " \"" + rendered(m) + "\"";
    p += "]";
    throw WatchFailure(p);
}

void GameWatch::credit(int player, int points, WatchTally::Kind kind) {
    explained_[player] += points;
    tally_.points[kind] += points;
}

void GameWatch::checkAccount(bool exact) {
    for (int p = 1; p <= 2; ++p) {
        const std::string who = p == 1 ? "my" : "your";
        if (shown_[p] > explained_[p])
            fail(who + " score rose by points that no message or rule explains");
        const int due = explained_[p] - (p == 1 ? deferred_ : 0);
        if (exact && shown_[p] != due) fail(who + " score lacks points the game announced");
    }
}

void GameWatch::checkState() {
    const std::string problem = recordProblem(g_.record);
    if (!problem.empty()) fail("state: " + problem);
    if (screen_.wroteOutsideLayout()) fail("wrote outside rows 0 to 22, columns 1 to 78");
    if (inPlay_) {
        for (int p = 1; p <= 2; ++p)
            if (g_.record.unplayed[playerOf(p)].size() != unplayed(p))
                fail("the unplayed cards are not the cards held");
        if (g_.record.count != count_) fail("the count is not the sum of the cards played");
    }
}

void GameWatch::checkPegs() {
    pegsToCheck_ = false;
    for (int p = 1; p <= 2; ++p) {
        const int front = holeOf(shown_[p]);
        const int back = holeOf(before_[p]);
        const auto peg = static_cast<unsigned char>(128 + p);
        for (int k = 1; k <= 60; ++k) {
            const Cell& cell = screen_.at(holeRowOf(p, k), holeColOf(k));
            const bool pegHere = k == front || k == back;
            const bool emphasis = k == front && k != back;
            if (cell.ch != (pegHere ? peg : kHole) || (pegHere && cell.emphasis != emphasis))
                fail(std::string(p == 1 ? "my" : "your") + " pegs do not show the score " +
                     std::to_string(shown_[p]) + " (hole " + std::to_string(k) + ")");
        }
    }
    if (screen_.at(4, 4).ch != kHole || screen_.at(4, 71).ch != kHole)
        fail("the single holes of the board are not empty");
}

void GameWatch::readScoreLine() {
    ++tally_.refreshes;
    const int mine = figure(screen_, 0, 10, 4);
    const int yours = figure(screen_, 0, 25, 4);
    if (mine != g_.record.score[Player::Computer] || yours != g_.record.score[Player::User])
        fail("the score line does not show the scores");
    // My cards: six from the deal to the play, then those I have not played.
    const int computerCards = figure(screen_, 0, 60, 4);
    if (inPlay_ ? computerCards != g_.record.unplayed[Player::Computer].size()
                : computerCards != 0 && computerCards != 6)
        fail("the score line does not show my cards");
    // Under the standard rules the first box has no owner until the cut for it decides: a
    // blank stands in the owner's place until the score line first names one.
    const std::string owner = screen_.text(0, 35, 5);
    if (!boxOwnerShown_ && owner == "     " && g_.settings().standard()) {
        // still cutting for the first box
    } else if (owner != (g_.record.boxOwner == Player::User ? "YOURS" : "MINE ")) {
        fail("the score line does not show the owner of the box");
    } else {
        boxOwnerShown_ = true;
    }
    if (mine < shown_[1] || yours < shown_[2]) fail("a score went down");
    if (mine != shown_[1] && yours != shown_[2]) fail("both scores changed between two refreshes");
    for (int p = 1; p <= 2; ++p) {
        const int now = p == 1 ? mine : yours;
        if (now == shown_[p]) continue;
        before_[p] = shown_[p];
        shown_[p] = now;
    }
    pegsToCheck_ = true;
}

int GameWatch::unplayed(int player) const {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += played_[player][i] ? 0 : 1;
    return n;
}

bool GameWatch::canPlay(int player) const {
    for (int i = 0; i < 4; ++i)
        if (!played_[player][i] && count_ + cardValue(kept_[player][i]) <= 31) return true;
    return false;
}

GameWatch::CardScore GameWatch::scoreOf(Card card) const {
    CardScore s;
    if (sequence_.empty()) return s;  // a card that opens a sequence scores nothing
    const int rank = card.rank;
    const int total = count_ + cardValue(card);
    if (total == 15) s.messages.emplace_back("FIFTEEN FOR TWO");
    if (total == 31) s.messages.emplace_back("THIRTY-ONE FOR TWO");
    std::vector<int> r = sequence_;
    r.push_back(rank);
    const int m = static_cast<int>(r.size());
    // A run: the longest tail of the sequence, three cards or more, whose ranks are
    // consecutive. Under the house rules they must stand in order as played, upwards or
    // downwards; under the standard rules in any order.
    const bool anyOrder = g_.settings().standard();
    for (int length = m; length >= 3 && s.run == 0; --length) {
        std::vector<int> tail(r.end() - length, r.end());
        std::vector<int> up = tail;
        std::sort(up.begin(), up.end());
        bool consecutive = true;
        for (int i = 1; i < length; ++i) consecutive = consecutive && up[i] == up[0] + i;
        std::vector<int> down(up.rbegin(), up.rend());
        const bool inOrder = tail == up || tail == down;
        if (consecutive && (inOrder || anyOrder)) {
            s.run = length;
            s.outOfOrder = !inOrder;
        }
    }
    int same = 0;
    for (int i = m - 2; i >= 0 && r[i] == rank; --i) ++same;
    if (same >= 3) {
        s.messages.emplace_back("PAIRS FOR A DOZEN");
    } else if (same == 2) {
        s.messages.emplace_back("PAIRS FOR SIX");
    } else if (same == 1) {
        s.messages.emplace_back("PAIR FOR TWO");
    }
    return s;
}

void GameWatch::startPlay() {
    inPlay_ = true;
    for (int i = 0; i < 4; ++i) {
        kept_[1][i] = g_.record.hand[Player::Computer][i];
        kept_[2][i] = g_.record.hand[Player::User][i];
    }
    played_ = {};
    sequence_.clear();
    count_ = 0;
    lastPlayer_ = 0;
    goAnnounced_ = false;
    pegMessages_.clear();
    if (g_.record.unplayed[Player::Computer].size() != 4 || g_.record.count != 0)
        fail("the play does not start from four cards each");
}

void GameWatch::recordCard(int player, Card card) {
    int slot = -1;
    for (int i = 0; i < 4; ++i)
        if (!played_[player][i] && kept_[player][i] == card) slot = i;
    if (slot < 0) fail("a card was played that the player did not hold");
    if (goAnnounced_) fail("a card was played after \"ONE FOR OUT\" in the same sequence");
    // Who may play: the player who did not play last, unless that player cannot.
    const int other = player == 1 ? 2 : 1;
    if (lastPlayer_ == 0) {
        if (playerOf(player) == g_.record.boxOwner) fail("the owner of the box led the play");
    } else if (lastPlayer_ == player && !sequence_.empty() && canPlay(other)) {
        fail("a player played twice in a row while the other could play");
    }
    const int value = cardValue(card);
    if (count_ + value > 31) fail("the count passed 31");
    const CardScore score = scoreOf(card);
    std::vector<std::string> shown;
    for (const auto& m : pegMessages_) {
        if (m.player != player) fail("the points of a card went to the other player");
        shown.push_back(m.text);
    }
    if (shown != score.messages) fail("the messages of a card are not what it scores");
    if (score.run != 0) {
        credit(player, score.run, WatchTally::Run);
        ++tally_.times[WatchTally::Run];
        if (score.outOfOrder) ++tally_.runsOutOfOrder;
    }
    pegMessages_.clear();
    played_[player][slot] = true;
    ++tally_.cards;
    sequence_.push_back(card.rank);
    count_ += value;
    lastPlayer_ = player;
    if (count_ == 31) sequence_.clear();
}

void GameWatch::observePlay() {
    const int left1 = g_.record.unplayed[Player::Computer].size();
    const int left2 = g_.record.unplayed[Player::User].size();
    if (!inPlay_) {
        if (left2 == 4 && lastCardsLeft_[2] == 0) startPlay();
    } else {
        for (int p = 1; p <= 2; ++p) {
            const int left = g_.record.unplayed[playerOf(p)].size();
            if (left == lastCardsLeft_[p] - 1) {
                recordCard(p, cardJustPlayed(p));
                if (g_.record.count != count_) fail("the count is not the sum of the cards played");
            } else if (left != lastCardsLeft_[p]) {
                fail("cardsLeft jumped during the play");
            }
        }
        if (left1 == 0 && left2 == 0) {
            // The end of the play: one for the last card, unless it made 31.
            inPlay_ = false;
            if (count_ != 31) {
                credit(lastPlayer_, 1, WatchTally::LastCard);
                ++tally_.times[WatchTally::LastCard];
                lastCardDue_ = true;
            }
        } else if (g_.record.count == 0 && count_ != 0) {
            // A new sequence: after a double go, with one for the player who played last,
            // or after 31, with nothing more.
            if (count_ != 31 && !goAnnounced_) fail("a new sequence began without \"ONE FOR OUT\"");
            if (count_ == 31 && goAnnounced_) fail("\"ONE FOR OUT\" after thirty-one");
            count_ = 0;
            sequence_.clear();
            goAnnounced_ = false;
        }
    }
    lastCardsLeft_ = {0, left1, left2};
}

int GameWatch::claimOnScreen() const {
    const unsigned char a = screen_.at(21, 26).ch;
    const unsigned char b = screen_.at(21, 27).ch;
    auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    if (a == ' ' && b == ' ') return 0;
    if (digit(a) && b == ' ') return a - '0';
    if (digit(a) && digit(b)) return 10 * (a - '0') + (b - '0');
    return -1;
}

// The card a player has just put down: the one of the four kept that is neither played before
// nor among the cards still in hand.
Card GameWatch::cardJustPlayed(int player) const {
    const auto& hand = g_.record.unplayed[playerOf(player)];
    for (int i = 0; i < 4; ++i) {
        if (played_[player][i]) continue;
        if (std::find(hand.begin(), hand.end(), kept_[player][i]) == hand.end())
            return kept_[player][i];
    }
    fail("a card left the hand that the watch did not see held");
}

int GameWatch::plainCount() const {
    // The five cards on the table, as the screen shows them.
    std::array<Card, 5> cards{};
    for (int i = 0; i < 5; ++i) {
        const SeenCard seen = cardOnScreen(screen_, 12 * i + 1);
        cards[i] = {static_cast<std::int8_t>(seen.rank), static_cast<std::int8_t>(seen.suit)};
    }
    std::array<int, 5> rank{};
    std::array<int, 5> value{};
    int turnUps = 0;
    for (int i = 0; i < 5; ++i) {
        rank[i] = cards[i].rank;
        value[i] = cardValue(cards[i]);
        turnUps += cards[i] == g_.record.turnUp ? 1 : 0;
    }
    if (cards[4] != g_.record.turnUp) fail("the turn-up is not the last card counted");
    if (turnUps != 1) fail("the cards counted do not hold the turn-up once");
    int points = 0;
    for (int set = 1; set < 32; ++set) {
        int sum = 0;
        for (int i = 0; i < 5; ++i) sum += (set >> i & 1) ? value[i] : 0;
        if (sum == 15) points += 2;
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) points += rank[i] == rank[j] ? 2 : 0;
    for (int length = 5; length >= 3; --length) {
        int runs = 0;
        for (int set = 1; set < 32; ++set) {
            if (std::popcount(static_cast<unsigned>(set)) != length) continue;
            int lo = 14, hi = 0;
            unsigned seen = 0;
            bool distinct = true;
            for (int i = 0; i < 5; ++i) {
                if (!(set >> i & 1)) continue;
                distinct = distinct && !(seen >> rank[i] & 1);
                seen |= 1u << rank[i];
                lo = std::min(lo, rank[i]);
                hi = std::max(hi, rank[i]);
            }
            if (distinct && hi - lo == length - 1) ++runs;
        }
        if (runs > 0) {
            points += length * runs;
            break;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (cards[i].rank == 11 && cards[i].suit == g_.record.turnUp.suit) points += 1;
    // Flushes, under the standard rules only: the four of a hand of one suit score 4, and one
    // more with the turn-up; the box scores only when all five are of one suit.
    if (g_.settings().standard()) {
        int sameAsFirst = 0;
        for (int i = 0; i < 5; ++i) sameAsFirst += cards[i].suit == cards[0].suit ? 1 : 0;
        const bool fourOfHand =
            sameAsFirst == 5 || (sameAsFirst == 4 && cards[4].suit != cards[0].suit);
        if (sameAsFirst == 5)
            points += 5;
        else if (fourOfHand && !countingBox_)
            points += 4;
    }
    return points;
}

void GameWatch::onCountMessage(const std::string& text) {
    // The counts of a hand or box as the scorer shows them: each kind with the running total.
    if (const int n = numberAfter(text, "FIFTEEN "); n >= 0) {
        if (stage_ != 0 || n != running_ + 2) fail("the fifteens are not counted in twos");
        running_ = n;
        return;
    }
    if (const int n = numberAfter(text, "PAIRS "); n >= 0) {
        if (stage_ >= 1 || n <= running_ || (n - running_) % 2 != 0)
            fail("the pairs do not add up");
        running_ = n;
        stage_ = 1;
        return;
    }
    if (const int n = numberAfter(text, "RUNS  "); n >= 0) {
        if (stage_ >= 2 || n < running_ + 3) fail("the runs do not add up");
        running_ = n;
        stage_ = 2;
        return;
    }
    if (const int n = numberAfter(text, "FLUSH "); n >= 0) {
        if (!g_.settings().standard()) fail("a flush under the house rules");
        if (stage_ >= 3 || (n - running_ != 4 && n - running_ != 5)) fail("a flush is not 4 or 5");
        ++tally_.times[WatchTally::Flush];
        running_ = n;
        stage_ = 3;
        return;
    }
    if (const int n = numberAfter(text, "KNOBS "); n >= 0) {
        if (stage_ >= 4 || n != running_ + 1) fail("knobs is not one point");
        running_ = n;
        stage_ = 4;
        return;
    }
    if (startsWith(text, kTotal)) {
        std::size_t pos = kTotal.size();
        const int n = numberAt(text, pos);
        if (n < 0 || text.substr(pos) != kTotalTail) fail("a total that is not a number");
        if (n != running_) fail("the total is not the sum of the counts shown");
        if (n != plainCount()) fail("the total is not what the cards are worth");
        running_ = 0;
        stage_ = 0;
        if (yourCount_) {
            yourTotal_ = n;
        } else {
            credit(1, n, WatchTally::MyCount);
            ++tally_.times[WatchTally::MyCount];
            deferred_ = n;
        }
        return;
    }
    if (text == "MY BOX" || startsWith(text, "YOUR BOX ")) countingBox_ = true;
    if (text == "HOLD ON I WILL CHECK") {
        yourCount_ = true;
        yourTotal_ = -1;
        claim_ = claimBeforeCheck_;
        if (claim_ < 0) fail("the claim is not on the screen");
        return;
    }
    if (text == "CORRECT") {
        if (!yourCount_ || yourTotal_ < 0 || claim_ != yourTotal_)
            fail("\"CORRECT\" for a wrong claim");
        credit(2, yourTotal_, WatchTally::ClaimRight);
        ++tally_.times[WatchTally::ClaimRight];
        yourCount_ = false;
        return;
    }
    if (startsWith(text, "WRONG - CORRECT SCORE IS ")) {
        std::size_t pos = 25;
        const int total = numberAt(text, pos);
        const std::string_view rest = std::string_view(text).substr(pos);
        const int claimed = numberAfter(rest, "   YOU ENTERED ");
        if (!yourCount_ || total != yourTotal_ || claimed != claim_ || claimed == total)
            fail("\"WRONG\" does not tell the claim and the score");
        wrong_ = true;
        wrongTotal_ = total;
        wrongClaim_ = claimed;
        return;
    }
    if (const int n = numberAfter(text, "I SCORE "); n >= 0 || startsWith(text, "I SCORE ")) {
        if (!wrong_ || n != std::abs(wrongClaim_ - wrongTotal_))
            fail("\"I SCORE\" is not the difference of the claim and the score");
        const auto kind = wrongClaim_ > wrongTotal_ ? WatchTally::ClaimHigh : WatchTally::ClaimLow;
        credit(1, n, kind);
        ++tally_.times[kind];
        return;
    }
    if (const int n = numberAfter(text, "YOU SCORE "); n >= 0 || startsWith(text, "YOU SCORE ")) {
        // A claim too high scores the true count; one too low scores what was claimed.
        const int award = wrongClaim_ > wrongTotal_ ? wrongTotal_ : wrongClaim_;
        if (!wrong_ || n != award) fail("\"YOU SCORE\" is not the award for the claim");
        credit(2, n, wrongClaim_ > wrongTotal_ ? WatchTally::ClaimHigh : WatchTally::ClaimLow);
        wrong_ = false;
        yourCount_ = false;
        return;
    }
    if (!quietMessage(text)) fail("a message the game does not have: \"" + rendered(text) + "\"");
}

void GameWatch::onMessage(const std::string& text) {
    ++tally_.messages;
    const bool repeat = text == lastMessage_;
    lastMessage_ = text;
    recent_.push_back(text);
    if (recent_.size() > 8) recent_.erase(recent_.begin());

    const std::string look = rendered(text);
    if (screen_.text(21, 3, static_cast<int>(look.size())) != look)
        fail("the message line does not show the message");
    if (screen_.at(21, 1).ch != kFrameSide || screen_.at(21, 72).ch != kFrameSide)
        fail("the message overran its frame");

    // The cut for the first box: no owner on the score line while the players cut, the owner
    // the cut gives from the message that tells it.
    if (text == "PRESS SPACE BAR TO CUT FOR THE FIRST BOX" || text == "EQUAL CARDS - CUT AGAIN") {
        if (boxOwnerShown_) fail("the score line names the owner of the box before the cut");
    } else if (text == "YOUR CARD IS LOWER - THE FIRST BOX IS YOURS" ||
               text == "MY CARD IS LOWER - THE FIRST BOX IS MINE") {
        const bool yours = text.starts_with("YOUR");
        if (!boxOwnerShown_ || screen_.text(0, 35, 5) != (yours ? "YOURS" : "MINE "))
            fail("the score line does not show the owner the cut gave the first box");
    }

    // "ONE FOR OUT" is the go's point in the play and the last card's at its end.
    const bool lastCard = lastCardDue_;
    if (lastCardDue_) {
        if (text != "ONE FOR OUT") fail("the last card's point was not announced");
        lastCardDue_ = false;
    }
    // A total shown again after a wrong key is the same total; anything else means the
    // computer's count has been pegged.
    if (repeat && startsWith(text, kTotal)) return;
    deferred_ = 0;

    struct PegText {
        const char* text;
        int points;
        WatchTally::Kind kind;
    };
    static constexpr PegText kPeg[] = {
        {"FIFTEEN FOR TWO", 2, WatchTally::Fifteen},
        {"THIRTY-ONE FOR TWO", 2, WatchTally::ThirtyOne},
        {"PAIR FOR TWO", 2, WatchTally::Pair},
        {"PAIRS FOR SIX", 6, WatchTally::PairsSix},
        {"PAIRS FOR A DOZEN", 12, WatchTally::PairsDozen},
    };
    for (const auto& peg : kPeg) {
        if (text != peg.text) continue;
        if (!inPlay_) fail("a score of the play outside the play");
        const int player = numberOf(g_.record.turn);
        credit(player, peg.points, peg.kind);
        ++tally_.times[peg.kind];
        pegMessages_.push_back({peg.points, player, text});
        checkState();
        checkAccount(false);
        return;
    }

    if (text == "ONE FOR OUT" && !lastCard) {
        if (!inPlay_ || count_ == 31 || lastPlayer_ == 0 || sequence_.empty() || goAnnounced_)
            fail("\"ONE FOR OUT\" where no go is due");
        if (canPlay(1) || canPlay(2)) fail("\"ONE FOR OUT\" while a player could still play");
        credit(lastPlayer_, 1, WatchTally::Go);
        ++tally_.times[WatchTally::Go];
        goAnnounced_ = true;
    } else if (text == "ONE FOR OUT") {
        // Scored by rule at the end of the play.
    } else if (text == "UNABLE TO GO !!") {
        if (!inPlay_ || unplayed(1) == 0 || canPlay(1))
            fail("\"UNABLE TO GO !!\" with a card that fits");
    } else if (text == "NO CARDS LEFT !!") {
        if (!inPlay_ || unplayed(1) != 0) fail("\"NO CARDS LEFT !!\" with cards left");
    } else {
        onCountMessage(text);
    }
    // The whole state check at every message of the play; elsewhere at every key.
    if (inPlay_) checkState();
    checkAccount(false);
}

void GameWatch::beforeWrite(std::string_view bytes) {
    place_ = {};
    if (over_) return;
    if (bytes.size() == 4 && bytes[0] == '\x1b' && bytes[1] == 'Y') return;  // the cursor alone
    place_ = {screen_.cursorRow(), screen_.cursorCol()};
    if (pegsToCheck_ && place_.row == 4 && place_.col == 4) {
        // The winner's peg goes into the game hole: the board's last move.
        over_ = true;
        return;
    }
    if (pegsToCheck_ && (place_.row < 1 || place_.row > 7)) checkPegs();
    if (place_.row == 21 && place_.col == 3) claimBeforeCheck_ = claimOnScreen();
}

void GameWatch::afterWrite(std::string_view bytes) {
    if (place_.row < 0 || over_) return;
    observePlay();
    if (place_.row == 0 && place_.col == 60) {
        readScoreLine();
    } else if (place_.row == 21 && place_.col == 3) {
        onMessage(messageWritten(bytes));
    } else if (place_.row == 8 && place_.col == 49) {
        countingBox_ = false;  // a hand is counted: its cards come with the turn-up's label
    } else if (place_.row == 8 && place_.col == 55 &&
               bytes.find("TURN UP") != std::string_view::npos) {
        // The turn-up is shown: a jack scores two for the player who does not own the box.
        if (g_.record.turnUp.rank == 11) {
            // His heels: for the owner of the box under the standard rules, for the other
            // player under the house rules.
            const Player owner = g_.record.boxOwner;
            credit(numberOf(g_.settings().standard() ? owner : other(owner)), 2, WatchTally::Jack);
            ++tally_.times[WatchTally::Jack];
        }
    }
}

void GameWatch::beforeKey() {
    if (over_) return;
    observePlay();
    if (pegsToCheck_) checkPegs();
    checkState();
    checkAccount(true);
}

void GameWatch::afterKey(int) { ++tally_.keys; }

void GameWatch::gameOver(Player winnerPlayer) {
    const int winner = numberOf(winnerPlayer);
    over_ = true;
    const int target = g_.settings().winningScore;
    if (shown_[winner] < target) fail("the game ended below the winning score");
    if (shown_[winner == 1 ? 2 : 1] >= target) fail("the loser has gone out too");
    if (inPlay_ && g_.record.turn == winnerPlayer &&
        (!pegMessages_.empty() || shown_[winner] > explained_[winner])) {
        // The game ended while the card now played was pegged: account for it as played. It
        // is still the last of the player's unplayed cards.
        recordCard(winner, g_.record.unplayed[winnerPlayer].back());
    }
    deferred_ = 0;
    checkAccount(true);
}

void WatchedHost::write(std::string_view bytes) {
    bytesWritten += static_cast<long>(bytes.size());
    if (watch) watch->beforeWrite(bytes);
    ScriptedHost::write(bytes);
    if (watch) watch->afterWrite(bytes);
}

int WatchedHost::readKey() {
    if (watch) watch->beforeKey();
    const int key = ScriptedHost::readKey();
    if (watch) watch->afterKey(key);
    return key;
}

}  // namespace crib::test
