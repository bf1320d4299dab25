#include "app/start_plan.hpp"

#include <algorithm>
#include <filesystem>

#include "store/file_util.hpp"

namespace crib {

namespace {

using State = FoundGame::State;

StartPlan refused(std::string why) {
    StartPlan plan;
    plan.game = StartPlan::Game::Refused;
    plan.refusal = std::move(why);
    return plan;
}

std::optional<std::size_t> firstWaiting(const std::vector<FoundGame>& games) {
    for (std::size_t i = 0; i < games.size(); ++i)
        if (games[i].state == State::Waiting) return i;
    return std::nullopt;
}

// The game named to resume: its index, or why it cannot be.
std::optional<std::size_t> named(const StartFound& found, const std::string& name,
                                 std::string& why) {
    const auto& games = found.games;
    const auto it = std::find_if(games.begin(), games.end(),
                                 [&](const FoundGame& g) { return g.name == name; });
    if (it == games.end()) {
        why = "crib: there is no unfinished game " + store::shownText(name) +
              " (crib --games lists them)";
        return std::nullopt;
    }
    switch (it->state) {
        case State::InPlay:
            why = "crib: the game in " + store::shownText(name) +
                  " is being played in another terminal";
            return std::nullopt;
        case State::Damaged:
            why = "crib: the game in " + store::shownText(name) + " cannot be played back (" +
                  it->damage + ")";
            return std::nullopt;
        case State::Over:
            why = "crib: the game in " + store::shownText(name) + " is over";
            return std::nullopt;
        case State::Waiting:
            break;
    }
    return static_cast<std::size_t>(it - games.begin());
}

}  // namespace

StartPlan planStart(const StartFound& found, const Options& options) {
    StartPlan plan;
    plan.settings = options.settings();
    plan.session = plan.settings;
    // A game with a seed of its own is always a new game.
    const bool newGame = options.newGame || options.seed.has_value();
    // A journal named by its path is taken by its name: only the state folder's games resume.
    std::optional<std::string> resume;
    if (options.resumeName) resume = std::filesystem::path(*options.resumeName).filename().string();
    if (found.folder != StartFound::Folder::Ready) {
        if (resume)
            return refused("crib: there is no unfinished game " + store::shownText(*resume) +
                           " (crib --games lists them)");
        plan.makeFolder = found.folder == StartFound::Folder::Missing;
        return plan;
    }
    const auto& games = found.games;
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].state == State::Damaged) plan.putAside.push_back(i);
        if (games[i].state == State::Over) plan.results.push_back(i);
    }

    std::optional<std::size_t> taken;
    if (resume) {
        std::string why;
        taken = named(found, *resume, why);
        if (!taken) return refused(why);
    } else if (newGame) {
        plan.abandon = firstWaiting(games);
    } else {
        taken = firstWaiting(games);
        // Terms asked for that are not the unfinished game's: a new game on those terms.
        if (taken && options.asksOtherTerms(games[*taken].terms)) {
            plan.abandon = taken;
            plan.otherTerms = true;
            taken.reset();
        }
    }

    if (taken) {
        const FoundGame& game = games[*taken];
        plan.game = StartPlan::Game::Resume;
        plan.resume = taken;
        plan.settings = game.terms;
        // The hints and the pace are the player's for the session: the command line's (or
        // the configuration's), else what the journal last recorded.
        plan.session = options.over(game.last, SettingScope::Session);
    } else if (!newGame) {
        // A new game beside one in play elsewhere only when asked for: started without a word,
        // it would hide that one from every later start.
        for (const FoundGame& g : games) {
            if (g.state == State::InPlay)
                return refused("crib: a game is being played in another terminal (" +
                               store::shownText(g.name) + "); crib --new starts another beside it");
        }
    }
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].state == State::Waiting && i != taken && i != plan.abandon)
            plan.waiting.push_back(i);
    }
    return plan;
}

}  // namespace crib
