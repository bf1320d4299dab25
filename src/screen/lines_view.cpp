// The lines' words for every event of the game.

#include "screen/lines_view.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "rules/pegging.hpp"

namespace crib {

namespace {

// Turns the game's events into plain sentences and writes them to the host, wrapped to the line
// width. An event either becomes a sentence passed to tell, or to prompt when the game then waits
// for a key, or it writes nothing and only stores state. The stored count, box owner and number of
// cards left shape later sentences, so the calls that set them have to come first. tell and prompt
// also keep what they wrote, which lets answer and resumed repeat it. table writes nothing itself:
// it prepares the standing text that those two give out.
constexpr std::array<const char*, 14> kRankWords = {"",     "ace",  "two",   "three", "four",
                                                    "five", "six",  "seven", "eight", "nine",
                                                    "ten",  "jack", "queen", "king"};
// Like the other tables here, this has a blank entry at 0, so a rank or suit counted from 1 is the
// index itself: kRankMarks[11] is "J".
constexpr std::array<const char*, 14> kRankMarks = {"",  "A", "2", "3",  "4", "5", "6",
                                                    "7", "8", "9", "10", "J", "Q", "K"};
constexpr std::array<const char*, 5> kSuitWords = {"", "hearts", "clubs", "diamonds", "spades"};
constexpr std::array<const char*, 5> kSuitLetters = {"", "h", "c", "d", "s"};
// In UTF-8 each symbol is three bytes but one column, so line lengths are measured with columns
// and not with size().
constexpr std::array<const char*, 5> kSuitSymbols = {"", "\u2665", "\u2663", "\u2666", "\u2660"};

// Positions count from 1: 1 gives 'A', 6 gives 'F'.
char letter(int position) { return static_cast<char>('A' + position - 1); }

std::string playerWord(Player p) { return p == Player::Computer ? "me" : "you"; }

// The points of the play by what they were for: "fifteen two", "a pair for two".
std::string playReason(int points, Points kind) {
    switch (kind) {
        case Points::Fifteen:
            return "fifteen two";
        case Points::ThirtyOne:
            return "thirty-one for two";
        case Points::Pair:
            // Pairs score two for each pair: four equal cards hold six pairs (12), three hold
            // three (6), and other values are told as a single pair.
            return points == 12  ? "double pairs royal for twelve"
                   : points == 6 ? "pairs royal for six"
                                 : "a pair for two";
        case Points::Run:
            return "a run of " + std::to_string(points) + " for " + std::to_string(points);
        case Points::Go:
            return "one for the go";
        case Points::LastCard:
            return "one for the last card";
        case Points::Jack:
            return "two for his heels";
        default:
            return std::to_string(points);
    }
}

// Characters, not bytes: a suit's symbol takes one column.
std::size_t columns(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped. "4♥" is the bytes 34 E2 99
    // A5; 34 and E2 count, 99 and A5 do not, so the result is 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string cardWords(Card card, CardWords words) {
    const auto rank = static_cast<std::size_t>(card.rank);
    const auto suit = static_cast<std::size_t>(card.suit);
    // Guards the table lookups below. A negative value would have become a huge one in the cast to
    // size_t, so the upper bound catches it too; 0 is refused because its entries are blank.
    if (rank >= kRankWords.size() || suit >= kSuitWords.size() || rank == 0 || suit == 0)
        return "no card";
    switch (words) {
        case CardWords::Short:
            return std::string(kRankMarks[rank]) + kSuitLetters[suit];
        case CardWords::Symbols:
            return std::string(kRankMarks[rank]) + kSuitSymbols[suit];
        case CardWords::Long:
            break;
    }
    return std::string(kRankWords[rank]) + " of " + kSuitWords[suit];
}

// Takes one line per pass off the front of rest. Empty text gives an empty result without a line
// end. The width has to be more than two, since later lines give two columns to their indent.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string out;
    std::string_view rest = text;
    bool first = true;
    while (!rest.empty()) {
        const std::string_view lead = first ? "" : "  ";
        // With a width of 80 the first line has room for 80 columns, the later ones for 78.
        const std::size_t room = width - lead.size();
        std::size_t cut = rest.size();
        if (columns(rest) > room) {
            // The last blank that leaves the line within its room.
            // The last blank that leaves the line within its room, after a comma if one is
            // in the second half of the line.
            std::size_t end = 0, cols = 0;
            std::size_t blank = std::string_view::npos, comma = std::string_view::npos;
            for (; end < rest.size(); ++end) {
                if ((static_cast<unsigned char>(rest[end]) & 0xC0) != 0x80) {
                    // Stops only at a byte that starts a character, so end is a character boundary
                    // and a cut there cannot split a symbol's bytes.
                    if (cols == room) break;
                    ++cols;
                }
                if (rest[end] == ' ') {
                    blank = end;
                    // cols already includes the blank itself. With room for 80, a blank after a
                    // comma or semicolon counts from column 41 on; an earlier one would leave the
                    // line too short. Later matches replace earlier ones.
                    if (end > 0 && (rest[end - 1] == ',' || rest[end - 1] == ';') &&
                        cols > room / 2)
                        comma = end;
                }
            }
            if (comma != std::string_view::npos) blank = comma;
            // A word too long for the line has no usable blank and is cut at the full room. A
            // blank at index 0 is not used either, as cutting there would take nothing off rest
            // and the loop would not advance.
            cut = blank != std::string_view::npos && blank > 0 ? blank : end;
        }
        out += lead;
        out += rest.substr(0, cut);
        out += '\n';
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        first = false;
    }
    return out;
}

// The text is wrapped here, so callers pass it unwrapped. Empty text writes nothing and leaves
// last_ as it was.
void LinesView::tell(std::string_view text) {
    if (text.empty()) return;
    last_ = wrapped(text);
    host_.write(last_);
}

// Keeps the prompt in two forms: prompt_ is wrapped and ready to write again, promptText_ is
// unwrapped so that answer can put "Now: " before it and wrap the whole afresh. Both stay until
// the next prompt replaces them.
void LinesView::prompt(std::string_view text) {
    tell(text);
    prompt_ = last_;
    promptText_ = text;
}

// Only returns the text; writing it is left to the caller. An empty result means the key is not
// one of the two handled here.
std::string LinesView::answer(int key) const {
    if (key == kStandingKey) {
        if (standing_.empty()) return wrapped("The game has not begun.");
        return promptText_.empty() ? standing_ : standing_ + wrapped("Now: " + promptText_);
    }
    if (key == kAgainKey) return last_.empty() ? wrapped("Nothing has been said yet.") : last_;
    return {};
}

// Needs a call of table beforehand, as standing_ is empty until then. The stored texts are wrapped
// already, so they go straight to the host instead of through tell.
void LinesView::resumed() {
    host_.write(wrapped("The game goes on where it stopped."));
    host_.write(standing_);
    if (!prompt_.empty()) {
        host_.write(prompt_);
        // Makes the "again" key repeat the prompt the game is waiting at.
        last_ = prompt_;
    }
}

// Letters follow the position in the span, so the caller must pass the cards in the order in which
// it will read the letters back: "A: four of hearts, B: ten of clubs".
std::string LinesView::lettered(std::span<const Card> cards) const {
    std::string text;
    int k = 1;
    for (Card c : cards) {
        if (k > 1) text += ", ";
        text += letter(k++);
        text += ": ";
        text += card(c);
    }
    return text;
}

std::string LinesView::listed(std::span<const Card> cards) const {
    std::string text;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Only the last card is joined by "and": three cards read "x, y and z", two read "x and
        // y", and one has no joint.
        if (i > 0) text += i + 1 == cards.size() ? " and " : ", ";
        text += card(cards[i]);
    }
    return text;
}

std::string LinesView::scoresText(const PerPlayer<int>& score) const {
    return "me " + std::to_string(score[Player::Computer]) + ", you " +
           std::to_string(score[Player::User]);
}

void LinesView::start() {
    tell(
        "Cribbage against the computer, in lines. At a prompt, = says where the game "
        "stands, ! says the last line again.");
}

void LinesView::hintsNote(bool on) {
    // Speaks only on a change. hints_ starts false, so a first call with false says nothing.
    if (on == hints_) return;
    hints_ = on;
    tell(on ? "Hints are on: ? at the discards and in the play gives one." : "Hints are off.");
}

// The mark of the screen is said once as it changes: the reason comes with the next message.
void LinesView::unsavedMark(bool shown) {
    if (!shown) tell("The game is being saved again.");
}

void LinesView::notSaved(Saving why) {
    switch (why) {
        case Saving::kept:
            return;
        case Saving::diskFull:
            return tell("The game is not being saved: the disk is full; free some space.");
        case Saving::notWritable:
            return tell("The game is not being saved: its file is read-only; make it writable.");
        case Saving::deviceError:
            return tell("The game is not being saved: the disk reports an error; check it.");
        case Saving::sizeLimit:
            return tell("The game is not being saved: its file has reached a size limit.");
        case Saving::failed:
            return tell("The game is not being saved; the reason is said when the game ends.");
    }
}

// Writes nothing. The box owner is kept for the dealing line, the box's cards and the standing
// text.
void LinesView::scores(const ScoreLine& line) {
    score_ = line.score;
    boxOwner_ = line.boxOwner;
}

// The pause is ignored. Messages after which the game waits for a key go through prompt, so that
// they can be repeated; the others go through tell.
void LinesView::say(const Message& m, Pause) {
    const std::string range = std::string("A to ") + letter(left_);
    switch (m.what) {
        case Say::Text:
            return tell(m.text);
        case Say::Dealing:
            ++hand_;
            return tell("Hand " + std::to_string(hand_) + ": " +
                        (boxOwner_ == Player::User ? "you deal, the box is yours."
                                                   : "I deal, the box is mine."));
        case Say::CutForFirstBox:
            return prompt("Cut for the first box: press space.");
        case Say::EqualCuts:
            return tell("Equal cards: cut again.");
        case Say::FirstBox:
            return tell(m.who == Player::User ? "Your card is lower: the first box is yours."
                                              : "My card is lower: the first box is mine.");
        case Say::FirstDiscard:
            return prompt("First card for the box: a letter A to F, then return.");
        case Say::SecondDiscard:
            // m.n is the position of the card already chosen: 3 gives "A to F but not C".
            return prompt(std::string("Second card for the box: A to F but not ") + letter(m.n) +
                          ", then return; space starts again.");
        case Say::SendToBox:
            return prompt("Return sends " + card(discards_[0]) + " and " + card(discards_[1]) +
                          " to the box; others cancel.");
        case Say::CuttingForTurnUp:
            return tell("I cut for the turn-up.");
        case Say::CutForTurnUp:
            return prompt("Cut for the turn-up: press space.");
        case Say::GoOnToPlay:
            return prompt("Press space to go on to the play.");
        case Say::NoCardsLeft:
            return tell("I have no cards left: go.");
        case Say::UnableToGo:
            return tell("I cannot play: go.");
        case Say::WhichToPlay:
            // Kept for the letter range in the InvalidEntry message; showPlayLetters sets it again
            // from the cards themselves.
            left_ = m.n;
            return;  // said with the cards, as their letters are shown
        case Say::InvalidEntry:
            return tell("No such card: a letter " + range + ".");
        case Say::ExceedsLimit:
            return tell("That card would take the count past " + std::to_string(kPlayLimit) +
                        ": choose another.");
        case Say::CountFifteen:
            return tell("Fifteen " + std::to_string(m.n));
        case Say::CountPairs:
            return tell("Pairs, " + std::to_string(m.n));
        case Say::CountRuns:
            return tell("Runs, " + std::to_string(m.n));
        case Say::CountFlush:
            return tell("A flush, " + std::to_string(m.n));
        case Say::CountKnobs:
            return tell("His nob, " + std::to_string(m.n));
        case Say::CountTotal:
            return prompt("Total " + std::to_string(m.n) + ". Press space to go on.");
        case Say::Claim:
            return prompt(std::string("Your ") + (m.kind == Points::Box ? "box" : "hand") +
                          ": how many points? Digits, then return; return alone for none.");
        case Say::HoldOn:
            return tell("I check your count.");
        case Say::ClaimRight:
            return tell("Right.");
        // m.n is the right count and m.m the user's claim; swapping them would turn the sentence
        // round.
        case Say::ClaimWrong:
            return tell("Wrong: the count is " + std::to_string(m.n) + ", you claimed " +
                        std::to_string(m.m) + ".");
        // Told by their points, or by the cards shown with them.
        case Say::SortingIntoOrder:
        case Say::Shuffling:
        case Say::DrawingToScreen:
        case Say::UserHandDealt:
        case Say::OneForGo:
        case Say::OneForLastCard:
        case Say::FifteenForTwo:
        case Say::ThirtyOneForTwo:
        case Say::Pairs:
        case Say::ComputerScores:
        case Say::UserScores:
        case Say::ComputerBox:
            return;
    }
}

void LinesView::sayDroppingTypedAhead(const Message& m) {
    // say does not read its pause, so the value passed here has no effect.
    say(m, Pause::AsBefore);
    host_.dropTypedAhead();
}

void LinesView::gameOver(Player winner) {
    tell(winner == Player::Computer ? "Game over: I have won." : "Game over: you have won.");
}

// The score passed in is told as it stands, so it has to include these points already if the line
// is to give the new totals.
void LinesView::points(Player p, int points, Points kind, const PerPlayer<int>& score) {
    const std::string after = "; " + scoresText(score) + ".";
    const bool mine = p == Player::Computer;
    const std::string n = std::to_string(points);
    switch (kind) {
        case Points::Hand:
        case Points::Box: {
            const std::string what = kind == Points::Hand ? " hand" : " box";
            return tell((mine ? "My" : "Your") + what + " scores " + n + after);
        }
        case Points::Claim:
            return tell("I take " + n + " for your wrong claim" + after);
        default: {
            // A pair by the computer at 12 to 7 reads "A pair for two for me; me 12, you 7."
            std::string reason = playReason(points, kind);
            reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
            return tell(reason + " for " + playerWord(p) + after);
        }
    }
}

void LinesView::showCards(Row row, std::span<const Card> cards) {
    switch (row) {
        case Row::UserSix:
            return;  // told with their letters at the discards
        case Row::UserHand:
            // For this row and the two below, the span must hold at least five cards: the four of
            // the hand or box, then the turn-up at index 4.
            return tell("Your hand: " + listed(cards.first(4)) + "; turn-up " + card(cards[4]) +
                        ".");
        case Row::ComputerHand:
            return tell("My hand: " + listed(cards.first(4)) + "; turn-up " + card(cards[4]) + ".");
        case Row::Box:
            return tell(std::string(boxOwner_ == Player::User ? "Your" : "My") +
                        " box: " + listed(cards.first(4)) + "; turn-up " + card(cards[4]) + ".");
    }
}

void LinesView::showCuts(Card user, Card computer) {
    tell("You cut the " + card(user) + ", I cut the " + card(computer) + ".");
}

void LinesView::showDiscardLetters(std::span<const Card> six) {
    tell("Your cards: " + lettered(six) + ".");
}

// The parameter is named c here, unlike in the header, because a parameter named card would hide
// the method card that is called below.
void LinesView::echoDiscard(int position, Card c) {
    discards_[discards_[0] == Card{} ? 0 : 1] = c;
    prompt(std::string(1, letter(position)) + ": " + card(c) +
           ". Return takes it, other keys choose again.");
}

void LinesView::showKept(std::span<const Card> kept) {
    // An empty first slot is what echoDiscard looks for, so both are emptied once the discards are
    // done and the next hand starts afresh.
    discards_[0] = discards_[1] = Card{};
    tell("You keep " + listed(kept) + ".");
}

void LinesView::showTurnUp(Card c) { tell("The turn-up is the " + card(c) + "."); }

// Only says so: count_ changes through playCount alone.
void LinesView::clearSequence() { tell("The count starts again from 0."); }

// Reads count_, so playCount must have been called with the current count first. The letters run
// over the unplayed cards only and so move up as cards are played.
void LinesView::showPlayLetters(std::span<const Card> unplayed) {
    left_ = static_cast<int>(unplayed.size());
    const std::string count = "Count " + std::to_string(count_);
    // No card to choose: the prompt alone (= still tells the cards).
    if (!anyFits(unplayed, count_)) {
        prompt(count + ": no card fits; press space to say go.");
    } else {
        tell("Your cards: " + lettered(unplayed) + ".");
        // At count 15 with three cards: "Count 15, your play: a letter A to C, then return." With
        // a single card the range is left out and only "a letter A" is said.
        prompt(count + ", your play: a letter A" +
               (left_ > 1 ? std::string(" to ") + letter(left_) : std::string()) +
               ", then return.");
    }
}

void LinesView::echoPlay(int position, Card c) {
    prompt(std::string(1, letter(position)) + ": " + card(c) +
           ". Return plays it, other keys choose again.");
}

void LinesView::playComputerCard(Card c, int count) {
    tell("I play the " + card(c) + ", count " + std::to_string(count) + ".");
}

void LinesView::playUserCard(std::span<const Card> hand, int count) {
    // The card just played is taken from the end of hand, which therefore must not be empty and
    // must have the newest card last.
    tell("You play the " + card(hand.back()) + ", count " + std::to_string(count) + ".");
}

void LinesView::userGoes() { tell("You say go."); }

void LinesView::askClaimConfirmation(int claim) {
    prompt("You claim " + std::to_string(claim) + ": return to confirm, other keys start again.");
}

// The hint, then the prompt again: the next key answers it.
void LinesView::showHint(const Hint& hint) {
    // Shared by the two lambdas below. Each copies it into a string before returning, so a later
    // call cannot change a text already built.
    char figure[32];
    auto worth = [&](double value) {
        std::snprintf(figure, sizeof figure, "%.1f", value);
        return std::string(figure);
    };
    auto cardText = [&](const HintCard& v) {
        if (hint.byChance) {
            // Here the figure is a share of 1: 0.63 is told as "63 per cent to win".
            std::snprintf(figure, sizeof figure, "%.0f", 100 * v.figure);
            return std::string(1, letter(v.letter)) + ", " + card(v.card) + ", " + figure +
                   " per cent to win";
        }
        // The sign is told as a word, so the number is printed without it: -1.5 gives "minus 1.5",
        // and 0 gives "plus 0.0".
        std::snprintf(figure, sizeof figure, "%.1f", v.figure < 0 ? -v.figure : v.figure);
        return std::string(1, letter(v.letter)) + ", " + card(v.card) + ", " +
               (v.figure < 0 ? "minus " : "plus ") + figure;
    };
    std::string text = "Hint: ";
    switch (hint.kind) {
        case Hint::Kind::NoCardFits:
            text += "no card fits; space says go.";
            break;
        case Hint::Kind::Keep:
            text += "keep " + listed(hint.keep) + ", worth " + worth(hint.value);
            // The card out and its worth are told only when the hint has one; dereferencing the
            // empty optional would be undefined.
            if (hint.out) text += "; with the " + card(*hint.out) + " out, " + worth(hint.outValue);
            text += ".";
            break;
        case Hint::Kind::Play:
            text += "play " + cardText(hint.best) + (hint.byChance ? "" : " in the play");
            for (const HintCard& v : hint.others)
                text += (hint.picked ? "; yours, " : "; ") + cardText(v);
            text += ".";
            break;
    }
    tell(text);
    // Without an earlier prompt there is nothing to say again, and last_ stays the hint. Otherwise
    // the "again" key repeats the prompt from here on.
    if (prompt_.empty()) return;
    host_.write(prompt_);
    last_ = prompt_;
}

// Rebuilds standing_ from the record and from what earlier events left here. It has to be called
// again after a change, or the standing key tells the old state.
void LinesView::table(const GameRecord& r) {
    // hand_ counts the deals this object has told, so in a game taken up in the middle the number
    // is left out until the next deal.
    std::string text = hand_ > 0 ? "Hand " + std::to_string(hand_) + ". " : std::string();
    text += "Score " + scoresText(r.score) + ". ";
    // boxOwner_ only tells whether an owner is known yet; which player it is comes from the
    // record.
    if (boxOwner_) text += r.boxOwner == Player::User ? "The box is yours. " : "The box is mine. ";
    const auto& hand = r.hand[Player::User];
    // Six cards mean the discards are still to come, so the letters match those of the discard
    // prompt. During the play the unplayed cards are lettered instead, and a hand of four outside
    // the play is listed without letters, as none can be chosen.
    if (hand.size() == 6) {
        text += "Your cards: " + lettered(hand.cards()) + ". ";
    } else if (playing_) {
        const auto& unplayed = r.unplayed[Player::User];
        text += unplayed.empty() ? std::string("You have played all your cards. ")
                                 : "Your cards: " + lettered(unplayed.cards()) + ". ";
    } else if (hand.size() == 4) {
        text += "Your hand: " + listed(hand.cards()) + ". ";
    }
    if (r.turnUpShown) text += "The turn-up is the " + card(r.turnUp) + ". ";
    if (playing_) {
        text += "Count " + std::to_string(r.count);
        text += r.sequence.empty() ? std::string(". ") : ": " + listed(r.sequence.cards()) + ". ";
    }
    // Each sentence above ends in a blank, and the last one is dropped here. The score sentence is
    // always present, so the text is not empty and size() - 1 cannot wrap round.
    standing_ = wrapped(text.substr(0, text.size() - 1));
}

}  // namespace crib
