#include "app/start_plan.hpp"

#include <algorithm>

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

bool otherTerms(const StartAsked& asked, const GameSettings& terms) {
    const GameSettings& a = asked.settings;
    return (asked.rulesNamed && a.rules != terms.rules) ||
           (asked.lengthNamed && a.winningScore != terms.winningScore) ||
           (asked.keepNamed && a.fairKeep != terms.fairKeep) ||
           (asked.levelNamed && a.level != terms.level);
}

// The game named to resume: its index, or why it cannot be.
std::optional<std::size_t> named(const StartFound& found, const std::string& name,
                                 std::string& why) {
    const auto& games = found.games;
    const auto it = std::find_if(games.begin(), games.end(),
                                 [&](const FoundGame& g) { return g.name == name; });
    if (it == games.end()) {
        why = "crib: there is no unfinished game " + name + " (crib --games lists them)";
        return std::nullopt;
    }
    switch (it->state) {
        case State::InPlay:
            why = "crib: the game in " + name + " is being played in another terminal";
            return std::nullopt;
        case State::Damaged:
            why = "crib: the game in " + name + " cannot be played back (" + it->damage + ")";
            return std::nullopt;
        case State::Over:
            why = "crib: the game in " + name + " is over";
            return std::nullopt;
        case State::Waiting:
            break;
    }
    return static_cast<std::size_t>(it - games.begin());
}

}  // namespace

StartPlan planStart(const StartFound& found, const StartAsked& asked) {
    StartPlan plan;
    plan.settings = asked.settings;
    plan.hints = asked.settings.hints;
    plan.pace = asked.pace.value_or(Pace::Normal);
    if (found.folder != StartFound::Folder::Ready) {
        if (asked.resume)
            return refused("crib: there is no unfinished game " + *asked.resume +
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
    if (asked.resume) {
        std::string why;
        taken = named(found, *asked.resume, why);
        if (!taken) return refused(why);
    } else if (asked.newGame) {
        plan.abandon = firstWaiting(games);
    } else {
        taken = firstWaiting(games);
        if (taken && otherTerms(asked, games[*taken].terms)) {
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
        plan.hints = asked.hints.value_or(game.hints);
        plan.pace = asked.pace.value_or(game.pace);
    } else if (!asked.newGame) {
        // A new game beside one in play elsewhere only when asked for: started without a word,
        // it would hide that one from every later start.
        for (const FoundGame& g : games) {
            if (g.state == State::InPlay)
                return refused("crib: a game is being played in another terminal (" + g.name +
                               "); crib --new starts another beside it");
        }
    }
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].state == State::Waiting && i != taken && i != plan.abandon)
            plan.waiting.push_back(i);
    }
    return plan;
}

}  // namespace crib
