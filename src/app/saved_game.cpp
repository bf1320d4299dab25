#include "app/saved_game.hpp"

#include <algorithm>
#include <ctime>

#include "app/review_game.hpp"
#include "report/stats.hpp"
#include "store/file_util.hpp"

namespace crib {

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

store::JournalOptions journalOptions(const GameSettings& settings,
                                     std::optional<std::uint32_t> seed) {
    store::JournalOptions options;
    for (const Setting& row : kSettings)
        if (row.headerAtDefault || !row.isDefault(settings))
            options.emplace_back(row.name, row.text(settings));
    if (seed) options.emplace_back("seed", std::to_string(*seed));
    return options;
}

JournalTerms termsOf(const store::JournalOptions& options) {
    JournalTerms terms;
    SettingSet read;
    bool seedRead = false;
    for (const auto& [name, value] : options) {
        bool fits = false;
        if (name == "seed") {
            terms.seed = seedNamed(value);
            fits = terms.seed.has_value() && !seedRead;
            seedRead = true;
        } else if (const Setting* row = findSetting(name)) {
            fits = !read[indexOf(*row)] && row->read(terms.settings, value);
            read.set(indexOf(*row));
        }
        // A line of the header that is no term, or one named twice: the game cannot be told.
        if (!fits && terms.problem.empty())
            terms.problem = "its terms cannot be read: option " + name + " " + value;
    }
    return terms;
}

namespace {

// The hints and the pace the journal last recorded before the record `before`: its header's,
// changed by its set records.
GameSettings recordedAt(const store::Journal& journal, std::size_t before) {
    GameSettings last = termsOf(journal.options).settings;
    for (const auto& set : journal.settings) {
        if (set.before > before) break;
        const Setting* row = findSetting(set.name);
        if (row != nullptr && row->scope == SettingScope::Session) row->read(last, set.value);
    }
    return last;
}

}  // namespace

SavedGame::SavedGame(const Options& options, const store::Environment& env) : env_(env) {
    settings_ = options.settings();
    sessionHints_ = settings_.hints;
    pace_ = settings_.pace;
    // No folder yet, no game to take up: the folder is made with the new game's journal, once
    // the first screen is out.
    if (const auto where = store::stateFolderPath(env_);
        where.ok() && store::isMissing(where->path)) {
        makeFolder_ = true;
        startNew(options, where->path);
        publish();
        return;
    }
    const auto state = makeStateFolder();
    if (!state.ok()) return;
    // A game with a seed of its own is always a new game.
    const bool fresh = options.newGame || options.seed.has_value();
    std::vector<std::string> passedOver;
    const auto unfinished = store::findUnfinished(state->path, &passedOver);
    for (const std::string& line : passedOver) notes_.push_back("crib: " + line);
    if (unfinished && takeUp(options, *unfinished, fresh) == Resume::Resumed) {
        publish();
        return;
    }
    startNew(options, state->path);
    publish();
}

SavedGame::Resume SavedGame::takeUp(const Options& options, const std::filesystem::path& file,
                                    bool fresh) {
    store::JournalWriter taken = store::JournalWriter::resume(file);
    const store::JournalReading reading = taken.reading();
    auto putAside = [&](const std::string& why) {
        taken = store::JournalWriter();  // lets go of the file, to put it aside
        const auto renamed = store::renameDamaged(file);
        std::string line = "crib: the unfinished game in " + store::shownName(file) +
                           " could not be played back (" + why + ")";
        line += renamed.ok() ? "; it was put aside as " + store::shownName(renamed->filename())
                             : ", nor put aside (" + renamed.reason() + ")";
        notes_.push_back(line + ", and a new game began");
        return Resume::PutAside;
    };
    if (const store::Outcome readable = reading.outcome(); !readable.ok())
        return putAside(readable.reason());
    // Held by another crib: this one plays a game of its own and leaves that one be.
    if (!taken.outcome().ok()) return Resume::HeldElsewhere;
    const JournalTerms terms = termsOf(reading.journal.options);
    // Never a game on other terms than its own.
    if (!terms.problem.empty()) return putAside(terms.problem);
    const std::size_t records = reading.journal.records.size();

    // A game played to its end whose result could not be kept then: kept now.
    const ReviewedGame played = reviewJournal(reading.journal, terms.settings);
    if (played.over && played.replayed == records) {
        int won = 0, played_ = 0;
        store::ResultRecord result = resultOf(played.record, terms.settings,
                                              played.youWon ? Player::User : Player::Computer);
        result.game = file.filename().string();
        const store::Outcome kept = keepResult(result, won, played_);
        if (kept.ok()) {
            taken.continueAfter(records);
            taken.end("over");
            notes_.push_back("crib: the result of the game in " + store::shownName(file) +
                             ", which could not be kept when it ended, is kept now");
        } else {
            notes_.push_back("crib: the result of the game in " + store::shownName(file) +
                             " could still not be kept (" + kept.reason() +
                             "); it will be tried again");
        }
        return Resume::Finished;
    }

    // Given up for a new game: kept, marked abandoned.
    auto abandon = [&] {
        taken.continueAfter(records);
        taken.end("abandoned");
        if (!taken.outcome().ok())
            notes_.push_back("crib: the unfinished game could not be left: " +
                             taken.outcome().reason());
    };
    if (fresh) {
        abandon();
        return Resume::NotAsked;
    }
    // Terms asked for that are not the unfinished game's: a new game on those terms.
    if (options.asksOtherTerms(terms.settings)) {
        notes_.push_back(
            "crib: the unfinished game was played on other terms; it is kept as "
            "abandoned, and a new game began");
        abandon();
        return Resume::OtherTerms;
    }
    settings_ = terms.settings;
    // The hints and the pace are the player's for the session: the command line's (or the
    // configuration's), else what the journal last recorded.
    const GameSettings session =
        options.over(recordedAt(reading.journal, records), SettingScope::Session);
    sessionHints_ = session.hints;
    pace_ = session.pace;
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

store::Result<store::Folder> SavedGame::makeStateFolder() {
    store::Result<store::Folder> state = store::stateFolder(env_);
    if (!state.ok()) {
        journal_ = store::JournalWriter::failed(state.outcome());
        publish();
    } else if (!state->warning.empty()) {
        notes_.push_back("crib: warning: " + state->warning);
    }
    return state;
}

void SavedGame::open() {
    if (!newJournalIn_) return;
    const std::filesystem::path folder = *newJournalIn_;
    newJournalIn_.reset();
    if (makeFolder_ && !makeStateFolder().ok()) return;
    journal_ = store::JournalWriter::create(
        folder, {CRIB_VERSION, journalOptions(settings(), firstSeed_), 0});
    store::pruneJournals(folder);
    publish();
}

void SavedGame::continueJournal() {
    if (continued_) return;
    continued_ = true;
    if (!resumed_) return;
    const std::size_t replayed = replayer_ != nullptr ? replayer_->replayed() : 0;
    journal_.continueAfter(replayed);
    const std::string file = store::shownName(journal_.path());
    const std::string aside =
        journal_.keptAside().empty()
            ? ""
            : "; the whole file was kept as " + store::shownName(journal_.keptAside().filename());
    if (replayed < replay_.size()) {
        notes_.push_back("crib: the saved game in " + file + " stopped fitting the game at line " +
                         std::to_string(reading_.lineOf(replayed)) + ", and went on from there" +
                         aside);
    } else if (reading_.damage != store::JournalDamage::none &&
               reading_.damage != store::JournalDamage::cutShort) {
        // Damage before its first move leaves nothing to go on from: the game began again.
        notes_.push_back("crib: the saved game was damaged (" + reading_.description + "); " +
                         (replayed == 0 ? "it began again from the first deal"
                                        : "it went on from the last move that could be read") +
                         aside);
    }
    publish();
}

std::vector<SettingChange> SavedGame::goLive() {
    continueJournal();
    std::vector<SettingChange> changes;
    if (!resumed_) return changes;
    const std::size_t at = replayer_ != nullptr ? replayer_->replayed() : 0;
    const GameSettings last = recordedAt(reading_.journal, at);
    const GameSettings session = settings();
    for (const Setting& row : kSettings)
        if (row.scope == SettingScope::Session && !row.same(last, session))
            changes.push_back({at, std::string(row.name), std::string(row.text(session))});
    for (const SettingChange& c : changes) journal_.set(c.name, c.value);
    publish();
    return changes;
}

void SavedGame::record(const Recorded& r) {
    open();
    continueJournal();
    const bool wasOk = journal_.outcome().ok();
    if (r.kind == Recorded::Kind::Seed) {
        journal_.seed(r.value);
    } else {
        journal_.key(static_cast<int>(r.value));
    }
    if (wasOk != journal_.outcome().ok()) publish();
}

Saving SavedGame::saving() const {
    using Trouble = store::JournalWriter::Trouble;
    if (journal_.outcome().ok()) return Saving::kept;
    switch (journal_.trouble()) {
        case Trouble::diskFull:
            return Saving::diskFull;
        case Trouble::notWritable:
            return Saving::notWritable;
        case Trouble::deviceError:
            return Saving::deviceError;
        case Trouble::tooLarge:
            return Saving::sizeLimit;
        case Trouble::none:
        case Trouble::other:
            break;
    }
    return Saving::failed;
}

store::Outcome SavedGame::keepResult(const store::ResultRecord& result, int& won, int& played) {
    won = 0;
    played = 0;
    const auto data = store::dataFolder(env_);
    if (!data.ok()) return data.outcome();
    if (!data->warning.empty()) notes_.push_back("crib: warning: " + data->warning);
    const auto file = store::resultsFile(data->path);
    bool kept = false;
    const auto scan = store::scanResultsFile(file, [&](const store::ResultRecord& r) {
        ++played;
        won += r.youWon ? 1 : 0;
        kept = kept || (!result.game.empty() && r.game == result.game);
    });
    store::Outcome appended;
    if (!kept) {
        appended = store::appendResult(file, result);
        ++played;
        won += result.youWon ? 1 : 0;
    }
    if (!appended.ok() || !scan.outcome.ok()) played = 0;
    return appended;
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
    resultKept_ = keepResult(result, won, played);
    // A result that could not be kept stays in the journal, left unended, for the next start.
    if (resultKept_.ok() || !journal_.writing()) journal_.end("over");
    publish();
    return report::gameOverLine(result, won, played);
}

std::vector<std::string> SavedGame::notes() const {
    std::vector<std::string> lines = notes_;
    if (!journal_.outcome().ok())
        lines.push_back("crib: the game could not be saved: " + journal_.outcome().reason());
    if (!resultKept_.ok()) {
        lines.push_back("crib: the result could not be kept: " + resultKept_.reason() +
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
    // The terms: each in its word of the results, or among the extra keys when it is not the
    // default.
    for (const Setting& row : kSettings) {
        if (row.scope != SettingScope::Game || row.name == "length") continue;
        const auto word = std::find_if(std::begin(store::kTermWords), std::end(store::kTermWords),
                                       [&](const store::TermWord& w) { return w.key == row.name; });
        if (word != std::end(store::kTermWords)) {
            r.*(word->member) = row.text(settings);
        } else if (!row.isDefault(settings)) {
            r.extra.emplace_back(row.name, row.text(settings));
        }
    }
    r.hands = game.hands;
    auto points = [&](Player p) {
        const auto& by = game.pointsFor[p];
        auto of = [&](Points kind) { return by[static_cast<int>(kind)]; };
        store::PlayerPoints pp;
        pp.peg = playPoints(game, p);
        pp.handDealing = game.tally.handDealing[p];
        pp.handOther = game.tally.handOther[p];
        pp.box = of(Points::Box);
        pp.jack = of(Points::Jack);
        pp.claims = of(Points::Claim);
        pp.dealt = game.tally.dealt[p];
        return pp;
    };
    r.yours = points(Player::User);
    r.mine = points(Player::Computer);
    const Tally::Claims& claims = game.tally.claims;
    r.claims = {claims.right, claims.over, claims.under, r.mine.claims};
    r.handScores = game.tally.handScores;
    if (!r.handScores.empty()) r.best = *std::max_element(r.handScores.begin(), r.handScores.end());
    return r;
}

}  // namespace crib
