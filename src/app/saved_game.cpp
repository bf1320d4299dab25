#include "app/saved_game.hpp"

#include <algorithm>
#include <ctime>

#include "report/stats.hpp"
#include "store/file_util.hpp"

namespace crib {

namespace {

const char* rulesName(const GameSettings& s) { return s.standard() ? "standard" : "house"; }

}  // namespace

std::vector<Recorded> recordedMoves(const store::Journal& journal) {
    std::vector<Recorded> records;
    records.reserve(journal.records.size());
    for (const auto& r : journal.records) {
        const auto kind =
            r.kind == store::JournalRecord::Kind::seed ? Recorded::Kind::Seed : Recorded::Kind::Key;
        records.push_back({kind, r.value});
    }
    return records;
}

store::JournalOptions journalOptions(const GameSettings& settings, Pace pace,
                                     std::optional<std::uint32_t> seed) {
    store::JournalOptions options = {
        {"rules", rulesName(settings)},
        {"length", std::to_string(settings.winningScore)},
        {"keep", settings.fairKeep ? "fair" : "turn-up"},
        {"hints", settings.hints ? "on" : "off"},
        {"pace", paceName(pace)},
    };
    if (settings.level != Level::Normal) options.emplace_back("level", levelName(settings.level));
    if (seed) options.emplace_back("seed", std::to_string(*seed));
    return options;
}

JournalTerms termsOf(const store::JournalOptions& options) {
    JournalTerms terms;
    for (const auto& [name, value] : options) {
        if (name == "rules")
            terms.settings.rules = value == "standard" ? RuleSet::Standard : RuleSet::House;
        if (name == "length")
            terms.settings.winningScore =
                value == std::to_string(kShortGame) ? kShortGame : kLongGame;
        if (name == "keep") terms.settings.fairKeep = value == "fair";
        if (name == "hints") terms.settings.hints = value == "on";
        if (name == "pace") terms.pace = paceNamed(value).value_or(Pace::Normal);
        if (name == "level") terms.settings.level = levelNamed(value).value_or(Level::Normal);
        if (name == "seed") {
            const auto parsed = parseOptions({"--seed", value});
            if (parsed.error.empty()) terms.seed = parsed.options.seed;
        }
    }
    return terms;
}

SavedGame::SavedGame(const Options& options, const store::Environment& env) : env_(env) {
    settings_ = options.settings();
    pace_ = options.pace.value_or(Pace::Normal);
    const store::Folder state = store::stateFolder(env_);
    if (!state.ok()) {
        journal_ = store::JournalWriter::failed(state.error);
        return;
    }
    // A game with a seed of its own is always a new game.
    const bool fresh = options.newGame || options.seed.has_value();
    if (const auto unfinished = store::findUnfinished(state.path)) {
        const Resume outcome = fresh ? Resume::NotAsked : resume(options, *unfinished);
        if (outcome == Resume::Resumed) return;
        // Given up for a new game: kept, marked abandoned.
        if (outcome == Resume::NotAsked || outcome == Resume::OtherTerms) {
            if (const auto why = store::markAbandoned(*unfinished); !why.empty())
                notes_.push_back("crib: the unfinished game could not be left: " + why);
        }
    }
    startNew(options, state.path);
}

SavedGame::Resume SavedGame::resume(const Options& options, const std::filesystem::path& file) {
    store::JournalWriter resumed = store::JournalWriter::resume(file);
    const store::JournalReading& reading = resumed.reading();
    if (!reading.usable()) {
        const std::string description = reading.description;
        resumed = store::JournalWriter();  // lets go of the file, to put it aside
        const auto renamed = store::renameDamaged(file);
        notes_.push_back("crib: the unfinished game in " + file.string() +
                         " could not be played back (" + description + ")" +
                         (renamed.error.empty()
                              ? "; it was put aside as " + renamed.path.filename().string()
                              : "") +
                         ", and a new game began");
        return Resume::PutAside;
    }
    // Held by another crib: this one plays a game of its own and leaves that one be.
    if (!resumed.ok()) return Resume::HeldElsewhere;
    const JournalTerms terms = termsOf(reading.journal.options);
    // Terms asked for that are not the unfinished game's: a new game on those terms.
    const GameSettings asked = options.settings();
    if ((options.rules && asked.rules != terms.settings.rules) ||
        (options.winningScore && asked.winningScore != terms.settings.winningScore) ||
        (options.fairKeep && asked.fairKeep != terms.settings.fairKeep) ||
        (options.level && asked.level != terms.settings.level)) {
        notes_.push_back(
            "crib: the unfinished game was played on other terms; it is kept as "
            "abandoned, and a new game began");
        return Resume::OtherTerms;
    }
    settings_ = terms.settings;
    if (options.hints) settings_.hints = *options.hints;
    pace_ = options.pace.value_or(terms.pace);
    replay_ = recordedMoves(reading.journal);
    firstSeed_ = terms.seed;
    if (reading.damage != store::JournalDamage::none &&
        reading.damage != store::JournalDamage::cutShort)
        notes_.push_back("crib: the saved game was damaged (" + reading.description +
                         "); it went on from the last move that could be read");
    journal_ = std::move(resumed);
    resumed_ = true;
    return Resume::Resumed;
}

void SavedGame::startNew(const Options& options, const std::filesystem::path& folder) {
    resumed_ = false;
    firstSeed_ = options.seed;
    journal_ = store::JournalWriter::create(
        folder, {CRIB_VERSION, journalOptions(settings_, pace_, options.seed), 0});
    store::pruneJournals(folder);
}

void SavedGame::continueJournal() {
    if (continued_) return;
    continued_ = true;
    if (resumed_) journal_.continueAfter(replayer_ != nullptr ? replayer_->replayed() : 0);
}

void SavedGame::record(const Recorded& r) {
    continueJournal();
    if (r.kind == Recorded::Kind::Seed) {
        journal_.seed(r.value);
    } else {
        journal_.key(static_cast<int>(r.value));
    }
}

std::string SavedGame::finish(const GameRecord& game, Player winner) {
    continueJournal();
    store::ResultRecord result = resultOf(game, settings_, winner);
    // The result names its game's journal: a game whose result was kept just before it was
    // cut off, and that comes back to its end from the journal, is not counted twice.
    const std::string journalName = journal_.path().filename().string();
    result.game = journalName;
    int won = 0;
    int played = 0;
    const store::Folder data = store::dataFolder(env_);
    if (!data.ok()) {
        resultError_ = data.error;
    } else {
        const auto file = store::resultsFile(data.path);
        bool kept = false;
        const auto scan = store::scanResultsFile(file, [&](const store::ResultRecord& r) {
            ++played;
            won += r.youWon ? 1 : 0;
            kept = kept || (!journalName.empty() && r.game == journalName);
        });
        if (!kept) {
            resultError_ = store::appendResult(file, result);
            ++played;
            won += result.youWon ? 1 : 0;
        }
        if (!resultError_.empty() || !scan.error.empty()) played = 0;
    }
    journal_.end("over");
    return report::gameOverLine(result, won, played);
}

std::vector<std::string> SavedGame::notes() const {
    std::vector<std::string> lines = notes_;
    if (!journal_.ok()) lines.push_back("crib: the game could not be saved: " + journal_.error());
    if (!resultError_.empty())
        lines.push_back("crib: the result could not be kept: " + resultError_);
    return lines;
}

store::ResultRecord resultOf(const GameRecord& game, const GameSettings& settings, Player winner) {
    store::ResultRecord r;
    r.date = store::utcTimestamp(std::time(nullptr));
    r.youWon = winner == Player::User;
    r.you = game.score[Player::User];
    r.me = game.score[Player::Computer];
    r.length = settings.winningScore;
    r.rules = rulesName(settings);
    r.hands = game.hands;
    auto points = [&](Player p) {
        const auto& by = game.pointsFor[p];
        auto of = [&](Points kind) { return by[static_cast<int>(kind)]; };
        store::PlayerPoints pp;
        pp.peg = playPoints(game, p);
        pp.handDealing = game.tally.handAsDealer[p];
        pp.handOther = game.tally.handAsPone[p];
        pp.box = of(Points::Box);
        pp.jack = of(Points::Jack);
        pp.claims = of(Points::Claim);
        pp.dealt = game.tally.boxes[p];
        return pp;
    };
    r.yours = points(Player::User);
    r.mine = points(Player::Computer);
    r.claims = {game.tally.claimsRight, game.tally.claimsOver, game.tally.claimsUnder,
                r.mine.claims};
    r.handScores = game.tally.yourHands;
    if (!r.handScores.empty()) r.best = *std::max_element(r.handScores.begin(), r.handScores.end());
    if (settings.fairKeep) r.keep = "fair";
    if (settings.level != Level::Normal) r.level = levelName(settings.level);
    return r;
}

}  // namespace crib
