// crib: two-handed cribbage to 121 against the computer, at a terminal.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "game/game.hpp"
#include "host/host.hpp"
#include "host/pulse_tone_port.hpp"
#include "host/terminal_host.hpp"

namespace {

constexpr const char* kUsage = "usage: crib [--help | --version]\n";

constexpr const char* kHelp =
    "crib: two-handed cribbage to 121 points against the computer.\n"
    "\n"
    "usage: crib [--help | --version]\n"
    "\n"
    "Each hand: six cards are dealt to each player, each puts two in the box (the crib),\n"
    "a card is cut for the turn-up, the play goes to 31, then the hands and the box are\n"
    "counted. The box passes between the players; the computer owns the first. You count\n"
    "your own hand and box; a wrong claim gives the difference to the computer.\n"
    "\n"
    "Keys\n"
    "  Discards   A to F (or a to f) picks a card, RETURN accepts it; at the second card\n"
    "             SPACE starts the discards again. RETURN sends both cards to the box,\n"
    "             any other key starts again.\n"
    "  The cut    SPACE cuts for the turn-up when the box is yours; SPACE continues.\n"
    "  The play   A to D (or a to d) picks a card, RETURN plays it, any other key\n"
    "             picks again; SPACE says go when no card fits under 31.\n"
    "  Counting   SPACE continues after each count. For your hand and your box type\n"
    "             the score: one digit and RETURN, or two digits and RETURN (any\n"
    "             other key starts the claim again); RETURN alone claims 0.\n"
    "  Anywhere   Ctrl-L draws the screen again, Ctrl-Z suspends, Ctrl-C quits.\n"
    "\n"
    "The game needs a terminal of at least 80 columns and 24 rows. NO_COLOR turns off\n"
    "the red suits; a locale that is not UTF-8 gets plain ASCII pictures.\n";

int play() {
    // Peg tones sound for counts of the host's own tick.
    constexpr double kTickSeconds =
        std::chrono::duration<double>(crib::TerminalHost::tick(1)).count();
    crib::TerminalHost host(crib::openTonePort(kTickSeconds));
    try {
        crib::Game game(host);
        game.run();
        host.finish();
        return 0;
    } catch (const crib::GameOver&) {
        host.finish();
        return 0;
    } catch (const crib::InputEnded&) {
        host.finish();
        std::fputs("crib: input ended\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        host.finish();
        std::fprintf(stderr, "crib: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("crib " CRIB_VERSION);
        return 0;
    }
    if (argc != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Refused before anything is drawn: the layout needs the whole of 80 by 24.
    if (const auto size = crib::terminalSize(1);
        size &&
        (size->cols < crib::TerminalHost::kMinCols || size->rows < crib::TerminalHost::kMinRows)) {
        std::fprintf(stderr, "crib: this terminal is %dx%d; crib needs at least %dx%d\n",
                     size->cols, size->rows, crib::TerminalHost::kMinCols,
                     crib::TerminalHost::kMinRows);
        return 1;
    }
    try {
        return play();
    } catch (const std::exception& e) {
        crib::restoreTerminal();
        std::fprintf(stderr, "crib: %s\n", e.what());
        return 1;
    }
}
