#include "app/saved_game.hpp"

#include <algorithm>
#include <ctime>

#include "app/review_game.hpp"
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
    if (settings.level == Level::Strong && settings.strongEngine == StrongEngine::Stronger)
        options.emplace_back("engine", "stronger");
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
        if (name == "engine" && value == "stronger")
            terms.settings.strongEngine = StrongEngine::Stronger;
        if (name == "seed") {
            const auto parsed = parseOptions({"--seed", value});
            if (parsed.error.empty()) terms.seed = parsed.options.seed;
        }
    }
    return terms;
}

namespace {

// The hints and the pace the journal last recorded before the record `before`: its header's,
// changed by its set records.
struct Preferences {
    bool hints = false;
    Pace pace = Pace::Normal;
};
Preferences recordedAt(const store::Journal& journal, std::size_t before) {
    const JournalTerms terms = termsOf(journal.options);
    Preferences p{terms.settings.hints, terms.pace};
    for (const auto& set : journal.settings) {
        if (set.before > before) break;
        if (set.name == "hints") p.hints = set.value == "on";
        if (set.name == "pace") p.pace = paceNamed(set.value).value_or(p.pace);
    }
    return p;
}

}  // namespace

SavedGame::SavedGame(const Options& options, const store::Environment& env) : env_(env) {
    settings_ = options.settings();
    sessionHints_ = settings_.hints;
    pace_ = options.pace.value_or(Pace::Normal);
    // No folder yet, no game to take up: the folder is made with the new game's journal, once
    // the first screen is out.
    if (const store::Folder where = store::stateFolderPath(env_);
        where.ok() && store::isMissing(where.path)) {
        makeFolder_ = true;
        startNew(options, where.path);
        publish();
        return;
    }
    const store::Folder state = makeStateFolder();
    if (!state.ok()) return;
    // A game with a seed of its own is always a new game.
    const bool fresh = options.newGame || options.seed.has_value();
    std::vector<std::string> passedOver;
    const auto unfinished = store::findUnfinished(state.path, &passedOver);
    for (const std::string& line : passedOver) notes_.push_back("crib: " + line);
    if (unfinished && takeUp(options, *unfinished, fresh) == Resume::Resumed) {
        publish();
        return;
    }
    startNew(options, state.path);
    publish();
}

SavedGame::Resume SavedGame::takeUp(const Options& options, const std::filesystem::path& file,
                                    bool fresh) {
    store::JournalWriter taken = store::JournalWriter::resume(file);
    const store::JournalReading reading = taken.reading();
    if (!reading.usable()) {
        taken = store::JournalWriter();  // lets go of the file, to put it aside
        const auto renamed = store::renameDamaged(file);
        std::string line = "crib: the unfinished game in " + file.string() +
                           " could not be played back (" + reading.description + ")";
        line += renamed.error.empty() ? "; it was put aside as " + renamed.path.filename().string()
                                      : ", nor put aside (" + renamed.error + ")";
        notes_.push_back(line + ", and a new game began");
        return Resume::PutAside;
    }
    // Held by another crib: this one plays a game of its own and leaves that one be.
    if (!taken.ok()) return Resume::HeldElsewhere;
    const JournalTerms terms = termsOf(reading.journal.options);
    const std::size_t records = reading.journal.records.size();

    // A game played to its end whose result could not be kept then: kept now.
    const ReviewedGame played = reviewJournal(reading.journal, terms.settings);
    if (played.over && played.replayed == records) {
        int won = 0, played_ = 0;
        store::ResultRecord result = resultOf(played.record, terms.settings,
                                              played.youWon ? Player::User : Player::Computer);
        result.game = file.filename().string();
        const std::string why = keepResult(result, won, played_);
        if (why.empty()) {
            taken.continueAfter(records);
            taken.end("over");
            notes_.push_back("crib: the result of the game in " + file.string() +
                             ", which could not be kept when it ended, is kept now");
        } else {
            notes_.push_back("crib: the result of the game in " + file.string() +
                             " could still not be kept (" + why + "); it will be tried again");
        }
        return Resume::Finished;
    }

    // Given up for a new game: kept, marked abandoned.
    auto abandon = [&] {
        taken.continueAfter(records);
        taken.end("abandoned");
        if (!taken.ok())
            notes_.push_back("crib: the unfinished game could not be left: " + taken.error());
    };
    if (fresh) {
        abandon();
        return Resume::NotAsked;
    }
    // Terms asked for that are not the unfinished game's: a new game on those terms.
    const GameSettings asked = options.settings();
    if ((options.rules && asked.rules != terms.settings.rules) ||
        (options.winningScore && asked.winningScore != terms.settings.winningScore) ||
        (options.fairKeep && asked.fairKeep != terms.settings.fairKeep) ||
        (options.level && asked.level != terms.settings.level)) {
        notes_.push_back(
            "crib: the unfinished game was played on other terms; it is kept as "
            "abandoned, and a new game began");
        abandon();
        return Resume::OtherTerms;
    }
    settings_ = terms.settings;
    // The hints and the pace are the player's for the session: the command line's (or the
    // configuration's), else what the journal last recorded.
    const Preferences last = recordedAt(reading.journal, records);
    sessionHints_ = options.hints.value_or(last.hints);
    pace_ = options.pace.value_or(last.pace);
    replay_ = recordedMoves(reading.journal);
    replayChanges_ = settingChanges(reading.journal);
    firstSeed_ = terms.seed;
    reading_ = reading;
    journal_ = std::move(taken);
    resumed_ = true;
    return Resume::Resumed;
}

void SavedGame::startNew(const Options& options, const std::filesystem::path& folder) {
    resumed_ = false;
    firstSeed_ = options.seed;
    newJournalIn_ = folder;
}

store::Folder SavedGame::makeStateFolder() {
    store::Folder state = store::stateFolder(env_);
    if (!state.ok()) {
        journal_ = store::JournalWriter::failed(state.error);
        publish();
    } else if (!state.warning.empty()) {
        notes_.push_back("crib: warning: " + state.warning);
    }
    return state;
}

void SavedGame::open() {
    if (!newJournalIn_) return;
    const std::filesystem::path folder = *newJournalIn_;
    newJournalIn_.reset();
    if (makeFolder_ && !makeStateFolder().ok()) return;
    journal_ = store::JournalWriter::create(
        folder, {CRIB_VERSION, journalOptions(settings_, pace_, firstSeed_), 0});
    store::pruneJournals(folder);
    publish();
}

void SavedGame::continueJournal() {
    if (continued_) return;
    continued_ = true;
    if (!resumed_) return;
    const std::size_t replayed = replayer_ != nullptr ? replayer_->replayed() : 0;
    journal_.continueAfter(replayed);
    const std::string file = journal_.path().string();
    const std::string aside =
        journal_.keptAside().empty()
            ? ""
            : "; the whole file was kept as " + journal_.keptAside().filename().string();
    if (replayed < replay_.size()) {
        notes_.push_back("crib: the saved game in " + file + " stopped fitting the game at line " +
                         std::to_string(reading_.lineOf(replayed)) + ", and went on from there" +
                         aside);
    } else if (reading_.damage != store::JournalDamage::none &&
               reading_.damage != store::JournalDamage::cutShort) {
        notes_.push_back("crib: the saved game was damaged (" + reading_.description +
                         "); it went on from the last move that could be read" + aside);
    }
    publish();
}

std::vector<SettingChange> SavedGame::goLive() {
    continueJournal();
    std::vector<SettingChange> changes;
    if (!resumed_) return changes;
    const std::size_t at = replayer_ != nullptr ? replayer_->replayed() : 0;
    const Preferences last = recordedAt(reading_.journal, at);
    if (last.hints != sessionHints_) changes.push_back({at, "hints", sessionHints_ ? "on" : "off"});
    if (last.pace != pace_) changes.push_back({at, "pace", paceName(pace_)});
    for (const SettingChange& c : changes) journal_.set(c.name, c.value);
    publish();
    return changes;
}

void SavedGame::record(const Recorded& r) {
    open();
    continueJournal();
    const bool wasOk = journal_.ok();
    if (r.kind == Recorded::Kind::Seed) {
        journal_.seed(r.value);
    } else {
        journal_.key(static_cast<int>(r.value));
    }
    if (wasOk != journal_.ok()) publish();
}

std::string SavedGame::keepResult(const store::ResultRecord& result, int& won, int& played) {
    won = 0;
    played = 0;
    const store::Folder data = store::dataFolder(env_);
    if (!data.ok()) return data.error;
    if (!data.warning.empty()) notes_.push_back("crib: warning: " + data.warning);
    const auto file = store::resultsFile(data.path);
    bool kept = false;
    const auto scan = store::scanResultsFile(file, [&](const store::ResultRecord& r) {
        ++played;
        won += r.youWon ? 1 : 0;
        kept = kept || (!result.game.empty() && r.game == result.game);
    });
    std::string error;
    if (!kept) {
        error = store::appendResult(file, result);
        ++played;
        won += result.youWon ? 1 : 0;
    }
    if (!error.empty() || !scan.error.empty()) played = 0;
    return error;
}

std::string SavedGame::finish(const GameRecord& game, Player winner) {
    open();
    continueJournal();
    store::ResultRecord result = resultOf(game, settings_, winner);
    // The result names its game's journal: a game whose result was kept just before it was
    // cut off, and that comes back to its end from the journal, is not counted twice.
    result.game = journal_.path().filename().string();
    int won = 0;
    int played = 0;
    resultError_ = keepResult(result, won, played);
    // A result that could not be kept stays in the journal, left unended, for the next start.
    if (resultError_.empty() || !journal_.writing()) journal_.end("over");
    publish();
    return report::gameOverLine(result, won, played);
}

std::vector<std::string> SavedGame::notes() const {
    std::vector<std::string> lines = notes_;
    if (!journal_.ok()) lines.push_back("crib: the game could not be saved: " + journal_.error());
    if (!resultError_.empty()) {
        lines.push_back("crib: the result could not be kept: " + resultError_ +
                        (journal_.writing() ? "; it will be kept when crib next starts" : ""));
    }
    return lines;
}

void SavedGame::onNotes(std::function<void(const char*)> published) {
    published_ = std::move(published);
    publishedTexts_.clear();
    publish();
}

void SavedGame::publish() {
    if (!published_) return;
    std::string text;
    for (const std::string& line : notes()) text += line + "\n";
    if (!publishedTexts_.empty() && publishedTexts_.back() == text) return;
    // Earlier texts are kept: a signal handler may be writing one.
    publishedTexts_.push_back(std::move(text));
    published_(publishedTexts_.back().c_str());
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
