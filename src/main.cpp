// crib: two-handed cribbage to 121 against the computer, at a terminal.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/actions.hpp"
#include "app/options.hpp"
#include "app/session.hpp"
#include "app/terminal_front.hpp"
#include "host/terminal_host.hpp"
#include "store/paths.hpp"

namespace {

// A game at the terminal, on its screen or told in lines: the config file's defaults under the
// command line's, and the notes said on every way out, a signal's too. The screen is refused
// before anything is drawn where it cannot be shown, with the config file's warnings.
int play(crib::Options options) {
    std::vector<std::string> warnings =
        crib::applyConfigFile(options, crib::store::processEnvironment());
    if (!options.lines) {
        if (const std::string refused = crib::screenRefused(); !refused.empty()) {
            std::fprintf(stderr, "%s\n", refused.c_str());
            for (const std::string& line : warnings) std::fprintf(stderr, "%s\n", line.c_str());
            return 1;
        }
    }
    crib::MakeFront front =
        options.lines ? crib::linesFront(*options.lines) : crib::MakeFront(crib::makeTerminalFront);
    crib::Session session(std::move(options), std::move(warnings), std::move(front),
                          crib::store::processEnvironment(), crib::setLastWords);
    return session.run();
}

}  // namespace

int main(int argc, char** argv) {
    // A file that reaches the size limit fails its write, which the saved game reports; it
    // never ends the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto parsed = crib::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "crib: %s\n%s", parsed.error.c_str(), crib::usageText().c_str());
        return 2;
    }
    const crib::Options& options = parsed.options;
    switch (options.action) {
        case crib::Options::Action::Help:
            std::fputs(crib::helpText().c_str(), stdout);
            return 0;
        case crib::Options::Action::Version:
            std::puts("crib " CRIB_VERSION);
            return 0;
        case crib::Options::Action::Stats:
            return crib::printStats();
        case crib::Options::Action::Review:
            return crib::printReview(options);
        case crib::Options::Action::Games:
            return crib::printGames();
        case crib::Options::Action::Analyze:
            return crib::printAnalysis(options.words);
        case crib::Options::Action::Play:
            break;
    }
    return play(options);
}
