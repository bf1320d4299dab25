// The screen's words for the game's messages, and their pauses.

#include "screen/screen_view.hpp"

#include <cstdio>
#include <string>

#include "rules/pegging.hpp"
#include "screen/number_text.hpp"

namespace crib {

namespace {

// The pauses of the messages, in the host's counts.
constexpr long kShortPause = 1250;
constexpr long kLongPause = 2250;
// The scorer's own delay before the total, apart from any message's pause.
constexpr long kTotalDelay = 2000;

// Positions count from 1, so 1 gives A and 6 gives F; the range is not checked.
std::string letter(int position) { return std::string(1, static_cast<char>('A' + position - 1)); }

std::string playRange(int left) {
    // Five blanks bring "(A)" to the eight characters of "(A to D)", so the answer box after it
    // stays in its column. left must be at least 1.
    if (left == 1) return "(A)     ";
    return "(A to " + letter(left) + ")";
}

// A keep's value to one decimal: "12.3", "-0.5".
std::string valueText(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A margin in points with its sign, to one decimal: "+1.3", "-0.5".
std::string marginText(double margin) {
    // The plus flag prints a sign on gains and on zero too, so 0 reads "+0.0".
    char text[16];
    std::snprintf(text, sizeof text, "%+.1f", margin);
    return text;
}

// A chance of winning in whole per cent: "54%".
std::string chanceText(double chance) {
    char text[16];
    // The figure is rounded to a whole number, so a chance of 0.996 reads "100%" though it is
    // below 1.
    std::snprintf(text, sizeof text, "%.0f%%", 100 * chance);
    return text;
}

}  // namespace

// NoCardFits and Keep return early; what follows them is the wording for a card to play. The text
// is only built here, and showHint hands it to the screen.
std::string ScreenView::hintWords(const Hint& hint) {
    if (hint.kind == Hint::Kind::NoCardFits) return "NO CARD FITS - THE SPACE BAR SAYS GO";
    if (hint.kind == Hint::Kind::Keep) {
        std::string text = "BEST KEEP";
        for (Card c : hint.keep) {
            text += ' ';
            text += cardName(c);
        }
        text += " WORTH ";
        text += valueText(hint.value);
        // The second value is read only when a card has been chosen, because out is empty until
        // then and must not be dereferenced.
        if (hint.out) {
            text += "  WITH ";
            text += cardName(*hint.out);
            text += " OUT ";
            text += valueText(hint.outValue);
        }
        return text;
    }
    // Each card: its letter, its name, and its margin, or near the end its chance to win.
    auto cardText = [&](const HintCard& v) {
        // The letter field is a place from 1, turned into A, B and so on. A card in second place
        // with a margin of 1.3 reads "B", its name, "+1.3"; with byChance a figure of 0.54 reads
        // "54%".
        return letter(v.letter) + " " + cardName(v.card) + " " +
               (hint.byChance ? chanceText(v.figure) : marginText(v.figure));
    };
    std::string text = "BEST PLAY " + cardText(hint.best);
    text += hint.byChance ? " TO WIN" : " IN THE PLAY";
    // With picked set, each card in others is joined by "WITH" to compare it with the best;
    // otherwise the cards follow two blanks apart. An empty list adds nothing.
    for (const HintCard& v : hint.others) text += (hint.picked ? "  WITH " : "  ") + cardText(v);
    return text;
}

// Builds the text from the message alone and touches no screen state, so it can be called without
// a view. The fields n, m, who, kind and text are read only in the cases that use them.
std::string ScreenView::words(const Message& m) {
    switch (m.what) {
        case Say::Text:
            // The message holds only a view of the caller's text, so that text must still exist
            // when this copy is made.
            return std::string(m.text);
        case Say::SortingIntoOrder:
            return "SORTING INTO ORDER";
        case Say::Shuffling:
            return "SHUFFLING";
        case Say::Dealing:
            return "DEALING ";
        case Say::DrawingToScreen:
            return "DRAWING TO SCREEN";
        case Say::UserHandDealt:
            return "THIS IS YOUR HAND - I AM SORTING MINE OUT !";
        case Say::CutForFirstBox:
            return "PRESS SPACE BAR TO CUT FOR THE FIRST BOX";
        case Say::EqualCuts:
            return "EQUAL CARDS - CUT AGAIN";
        case Say::FirstBox:
            return m.who == Player::User ? "YOUR CARD IS LOWER - THE FIRST BOX IS YOURS"
                                         : "MY CARD IS LOWER - THE FIRST BOX IS MINE";
        case Say::FirstDiscard:
            // The two blanks after FIRST match the length of SECOND in the next prompt. Both put
            // 38 characters before the box, so from column 3 its blank falls in column 42, where
            // echoDiscard writes the letter.
            return "ENTER FIRST  CARD TO DISCARD (A to F) " + Screen::answerBox(1);
        case Say::SecondDiscard: {
            // Only an end letter shortens the range: n = 1 gives "(B to F)" and n = 6 "(A to E)".
            // A first choice of 3 still shows "(A to F)", though C is taken. Each form is eight
            // characters long, which keeps the box in place.
            const char* range = m.n == 1 ? "(B to F)" : m.n == 6 ? "(A to E)" : "(A to F)";
            return std::string("ENTER SECOND CARD TO DISCARD ") + range + " " +
                   Screen::answerBox(1);
        }
        case Say::SendToBox:
            return "RETURN - WILL SEND YOUR CHOICES TO THE BOX - OTHERS CANCEL";
        case Say::CuttingForTurnUp:
            return "CUTTING FOR TURN UP";
        case Say::CutForTurnUp:
            return "PRESS SPACE BAR TO CUT FOR TURN UP";
        case Say::GoOnToPlay:
            return "PRESS SPACE BAR TO CONTINUE";
        case Say::OneForGo:
            return "ONE FOR OUT";
        case Say::OneForLastCard:
            return "ONE FOR OUT ";
        case Say::NoCardsLeft:
            return "NO CARDS LEFT !!";
        case Say::UnableToGo:
            return "UNABLE TO GO !!";
        case Say::WhichToPlay:
            // The 21 characters before the range, its eight and the two blanks put "<" in column
            // 34, so the answer goes in column 35, where echoPlay writes it. Changing the wording
            // here means moving kPlayAnswerCol in table.cpp as well.
            return "WHICH TO PLAY        " + playRange(m.n) + "  < >";
        case Say::InvalidEntry:
            return Screen::inReverse("INVALID ENTRY");
        case Say::ExceedsLimit:
            // std::to_string adds no leading blank, unlike numberText, so a single blank stands
            // before the limit.
            return "EXCEEDS " + std::to_string(kPlayLimit) + " !";
        case Say::FifteenForTwo:
            return "FIFTEEN FOR TWO ";
        case Say::ThirtyOneForTwo:
            return "THIRTY-ONE FOR TWO";
        case Say::Pairs:
            // Any n other than 12 or 6 reads as a single pair.
            return m.n == 12 ? "PAIRS FOR A DOZEN" : m.n == 6 ? "PAIRS FOR SIX " : "PAIR FOR TWO";
        case Say::CountFifteen:
            // numberText brings its own leading blank, so a running total of 4 reads "FIFTEEN  4"
            // with two blanks.
            return "FIFTEEN " + numberText(m.n);
        case Say::CountPairs:
            return "PAIRS " + numberText(m.n);
        case Say::CountRuns:
            return "RUNS  " + numberText(m.n);
        case Say::CountFlush:
            return "FLUSH " + numberText(m.n);
        case Say::CountKnobs:
            return "KNOBS " + numberText(m.n);
        case Say::CountTotal:
            return "TOTAL SCORE FOR THESE CARDS = " + numberText(m.n) +
                   "   PRESS SPACE TO CONTINUE";
        case Say::Claim:
            // Both wordings are 22 characters long, so the box's two blanks stand in columns 26
            // and 27, where echoClaimDigit writes the digits.
            return std::string(m.kind == Points::Box ? "YOUR BOX  ENTER SCORE "
                                                     : "YOUR HAND ENTER SCORE ") +
                   Screen::answerBox(2);
        case Say::HoldOn:
            return "HOLD ON I WILL CHECK";
        case Say::ClaimRight:
            return "CORRECT";
        case Say::ClaimWrong:
            return "WRONG - CORRECT SCORE IS " + numberText(m.n) + "   YOU ENTERED " +
                   numberText(m.m);
        case Say::ComputerScores:
            return "I SCORE " + numberText(m.n);
        case Say::UserScores:
            return "YOU SCORE " + numberText(m.n);
        case Say::ComputerBox:
            return "MY BOX";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new Say has no words.
    return {};
}

void ScreenView::hintsNote(bool on) {
    if (on) screen_.showHintsNote();
}

void ScreenView::unsavedMark(bool shown) { screen_.showUnsavedMark(shown); }

// The reason stands as long as a message to read, and leaves the pause of the messages after
// it as it was.
void ScreenView::notSaved(Saving why) {
    std::string_view text;
    switch (why) {
        case Saving::kept:
            // Nothing is drawn or waited for when saving works.
            return;
        case Saving::diskFull:
            text = "GAME NOT SAVED: THE DISK IS FULL - FREE SOME SPACE";
            break;
        case Saving::notWritable:
            text = "GAME NOT SAVED: ITS FILE IS READ-ONLY - MAKE IT WRITABLE";
            break;
        case Saving::deviceError:
            text = "GAME NOT SAVED: THE DISK REPORTS AN ERROR - CHECK THE DISK";
            break;
        case Saving::sizeLimit:
            text = "GAME NOT SAVED: ITS FILE HAS REACHED A SIZE LIMIT";
            break;
        case Saving::failed:
            text = "GAME NOT SAVED - THE REASON IS SHOWN WHEN THE GAME ENDS";
            break;
    }
    // Goes straight to the screen rather than through say, which would store the long pause in
    // pause_.
    screen_.message(text, kLongPause);
}

void ScreenView::say(const Message& m, Pause pause) {
    // AsBefore matches neither test, so pause_ keeps its value: after a Long message an AsBefore
    // one also waits 2250 counts. Until some message names a pause it is 0 and there is no wait.
    if (pause == Pause::Short) pause_ = kShortPause;
    if (pause == Pause::Long) pause_ = kLongPause;
    screen_.message(words(m), pause_);
}

void ScreenView::sayDroppingTypedAhead(const Message& m) {
    // A pause of 0 makes message draw without waiting, so the typed keys are dropped once the
    // prompt stands but before the pause, not after it. The pause that follows is the one say last
    // stored; this method never changes it.
    screen_.message(words(m), 0);
    host_.dropTypedAhead();
    if (pause_ >= 1) screen_.wait(pause_);
}

// Waits on its own and leaves pause_ alone, so later AsBefore messages keep their pace.
void ScreenView::beforeTotal() { screen_.wait(kTotalDelay); }

}  // namespace crib
