/*
 * Carries a game between the program and its files. At construction the unfinished journals are
 * taken, replayed in-process and handed to planStart as a list; the plan's indices then select
 * which are put aside, scored, given up or resumed. From there `stage_` steers everything: open()
 * and continueJournal() each act once, on the stage meant for them, so record(), goLive() and
 * finish() can call them freely. Failures are not thrown to the caller but stay in the journal's
 * outcome, `resultKept_` and `notes_`, from which publish() rebuilds the notes.
 */
#include "app/saved_game.hpp"

#include <algorithm>
#include <ctime>

#include "app/review_game.hpp"
#include "report/stats.hpp"
#include "store/file_util.hpp"

namespace crib {

// Order and count are kept, so an index here is also an index into the journal's records. The
// `replayed` counts used below rely on that.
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

// The counterpart of termsOf: a term left out here because it stands at its default is read back
// from a fresh GameSettings. What one writes the other must accept, or the game is taken for
// damaged at the next start.
store::JournalOptions journalOptions(const GameSettings& settings,
                                     std::optional<std::uint32_t> seed) {
    store::JournalOptions options;
    for (const Setting& row : kSettings)
        if (row.headerAtDefault || !row.isDefault(settings))
            options.emplace_back(row.name, row.text(settings));
    // Which strong computer plays: named only for the stronger one, so that a journal of the
    // first reads as it always did.
    if (settings.level == Level::Strong && settings.strongEngine == StrongEngine::Stronger)
        options.emplace_back("engine", "stronger");
    if (seed) options.emplace_back("seed", std::to_string(*seed));
    return options;
}

// Reading goes on after a bad option, but `problem` keeps the first one met. Callers must look at
// `problem` before they use the settings, which may be half filled by then.
JournalTerms termsOf(const store::JournalOptions& options) {
    JournalTerms terms;
    SettingSet read;
    bool seedRead = false;
    bool engineRead = false;
    for (const auto& [name, value] : options) {
        bool fits = false;
        if (name == "seed") {
            terms.seed = seedNamed(value);
            fits = terms.seed.has_value() && !seedRead;
            seedRead = true;
        } else if (name == "engine") {
            fits = value == "stronger" && !engineRead;
            if (fits) terms.settings.strongEngine = StrongEngine::Stronger;
            engineRead = true;
        } else if (const Setting* row = findSetting(name)) {
            // The duplicate test comes first, so a second "length" is not read and the first value
            // stands. The row is marked even when its value did not read.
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
    // Starts from the header, which holds the preferences as the game began, and lays the set
    // records over it in order.
    GameSettings last = termsOf(journal.options).settings;
    for (const auto& set : journal.settings) {
        // A set record standing exactly at `before` still counts: with `before` 25, one at 25 is
        // applied and one at 26 ends the loop. This relies on the set records being in the order
        // of the moves.
        if (set.before > before) break;
        const Setting* row = findSetting(set.name);
        // Terms of the game are passed by: a set record can move the hints or the pace here, not
        // the length or the rules.
        if (row != nullptr && row->scope == SettingScope::Session) row->read(last, set.value);
    }
    return last;
}

}  // namespace

// The unfinished journals of the state folder as a start finds them, each (but one in play
// elsewhere or damaged) taken under its lock and played back.
struct StartReading {
    // The vectors of games, paths, writers, replays and terms run in parallel: index i is the same
    // game in each, and the plan's indices point into them all. A writer in `taken` holds its
    // journal until it is moved out or this object goes at the end of the constructor.
    StartFound found;
    std::vector<std::filesystem::path> paths;
    std::vector<store::JournalWriter> taken;
    std::vector<ReviewedGame> played;
    std::vector<JournalTerms> terms;
    std::vector<std::string> passedOver;
};

namespace {

// Sorts each journal into InPlay, Damaged, Over or Waiting. The tests run from the cheapest fact
// to the replay, which is made only for a journal that was taken, reads well and has terms that
// can be told.
void readGames(const std::filesystem::path& folder, StartReading& r) {
    for (const store::UnfinishedJournal& u : store::listUnfinished(folder, &r.passedOver)) {
        FoundGame game;
        game.name = u.path.filename().string();
        // Made anew for each journal, so that one that is held or damaged still adds an empty
        // entry to each vector and the indices stay in step.
        store::JournalWriter taken;
        ReviewedGame played;
        JournalTerms terms;
        if (u.held) {
            game.state = FoundGame::State::InPlay;
        } else {
            // The journal is read through the writer that took it, not beforehand, so that what is
            // judged here is what a resumed game will go on from.
            taken = store::JournalWriter::resume(u.path);
            const store::JournalReading& reading = taken.reading();
            const std::size_t records = reading.journal.records.size();
            if (const store::Outcome readable = reading.outcome(); !readable.ok()) {
                game.state = FoundGame::State::Damaged;
                // The reason is copied before the writer is replaced below, since `reading` refers
                // into that writer.
                game.damage = readable.reason();
                taken = store::JournalWriter();  // lets go of the file, to put it aside
            } else if (!taken.outcome().ok()) {
                game.state = FoundGame::State::InPlay;  // taken by another crib meanwhile
            } else if (terms = termsOf(reading.journal.options); !terms.problem.empty()) {
                // Never a game on other terms than its own.
                game.state = FoundGame::State::Damaged;
                game.damage = terms.problem;
                taken = store::JournalWriter();
            } else {
                played = reviewJournal(reading.journal, terms.settings);
                game.terms = terms.settings;
                game.last = recordedAt(reading.journal, records);
                // Over asks for both: the replay reached the end and used up the records. With 40
                // records and a game over after 38, the last two do not fit, so it counts as
                // Waiting and no result is taken from it.
                game.state = played.over && played.replayed == records ? FoundGame::State::Over
                                                                       : FoundGame::State::Waiting;
            }
        }
        r.found.games.push_back(std::move(game));
        r.paths.push_back(u.path);
        r.taken.push_back(std::move(taken));
        r.played.push_back(std::move(played));
        r.terms.push_back(std::move(terms));
    }
}

}  // namespace

// Stage::Writing, the member's initial value, is left standing for a refused start or an unusable
// folder. open() and continueJournal() then do nothing, and the game can be played without a
// journal.
SavedGame::SavedGame(const Options& options, const store::Environment& env, Notes* notes)
    : env_(env), board_(notes) {
    firstSeed_ = options.seed;
    StartReading reading;
    // No folder yet, no game to take up: the folder is made with the new game's journal, once
    // the first screen is out.
    if (const auto where = store::stateFolderPath(env_);
        where.ok() && store::isMissing(where->path)) {
        reading.found.folder = StartFound::Folder::Missing;
        folder_ = where->path;
    } else if (const auto state = makeStateFolder(); state.ok()) {
        folder_ = state->path;
        readGames(folder_, reading);
    } else {
        // makeStateFolder has already put the failure into `journal_`, so the notes and saving()
        // report it.
        reading.found.folder = StartFound::Folder::Unusable;
    }
    plan_ = planStart(reading.found, options);
    if (plan_.game != StartPlan::Game::Refused) act(reading);
    publish();
}

// The indices of the plan refer to `r` as it was read, so nothing may be added to or removed from
// its vectors while these steps run.
void SavedGame::act(StartReading& r) {
    for (const std::string& line : r.passedOver) notes_.push_back("crib: " + line);
    for (const std::size_t i : plan_.putAside) putAside(r, i);
    for (const std::size_t i : plan_.results) keepOver(r, i);
    if (plan_.abandon) giveUp(r.taken[*plan_.abandon]);
    sayWaiting(r);
    if (plan_.resume) {
        const std::size_t i = *plan_.resume;
        // The writer is moved, not reopened, so the journal is not let go between the start and
        // the first move. `reading_` keeps the journal as it stood before this session adds to it;
        // goLive and the notes on damage need that state.
        journal_ = std::move(r.taken[i]);
        reading_ = journal_.reading();
        replay_ = {recordedMoves(reading_.journal), settingChanges(reading_.journal)};
        // Takes the place of a seed from the command line, even when the journal names none: the
        // replay has to shuffle as the first time.
        firstSeed_ = r.terms[i].seed;
        stage_ = Stage::Taken;
    } else if (r.found.folder != StartFound::Folder::Unusable) {
        stage_ = Stage::Unmade;
    }
}

// Works on the path alone, because readGames let go of a damaged journal. When the renaming fails
// the file stays where it is and the note says so.
void SavedGame::putAside(StartReading& r, std::size_t i) {
    const std::filesystem::path& file = r.paths[i];
    const auto renamed = store::renameDamaged(file);
    std::string line = "crib: the unfinished game in " + store::shownName(file) +
                       " could not be played back (" + r.found.games[i].damage + ")";
    line += renamed.ok() ? "; it was put aside as " + store::shownName(renamed->filename())
                         : ", nor put aside (" + renamed.reason() + ")";
    notes_.push_back(line + (plan_.game == StartPlan::Game::New ? ", and a new game began" : ""));
}

// A game played to its end whose result could not be kept then: kept now, or tried again at
// the next start.
void SavedGame::keepOver(StartReading& r, std::size_t i) {
    // The result is made from the replay of readGames; the game is not played a second time.
    const ReviewedGame& played = r.played[i];
    const std::string file = store::shownName(r.paths[i]);
    store::ResultRecord result = resultOf(played.record, r.terms[i].settings,
                                          played.youWon ? Player::User : Player::Computer);
    // The journal's name is what keepResult recognises a result by, so a try that had in fact
    // succeeded is not counted twice.
    result.game = r.paths[i].filename().string();
    int won = 0, games = 0;
    // On failure the writer is left untouched: the journal gets no "over" and so is found again at
    // the next start. The totals are of no use here and are dropped.
    if (const store::Outcome kept = keepResult(result, won, games); !kept.ok()) {
        notes_.push_back("crib: the result of the game in " + file + " could still not be kept (" +
                         kept.reason() + "); it will be tried again");
        return;
    }
    // Writing has to be taken up again before the end can be marked. For a game that is Over,
    // `replayed` equals the number of records, so none is dropped.
    r.taken[i].continueAfter(played.replayed);
    r.taken[i].end("over");
    notes_.push_back("crib: the result of the game in " + file +
                     ", which could not be kept when it ended, is kept now");
}

// Given up for a new game: kept, marked abandoned.
void SavedGame::giveUp(store::JournalWriter& taken) {
    // Continues after the last record rather than after the replayed ones, so the abandoned
    // journal keeps its moves in full.
    taken.continueAfter(taken.reading().journal.records.size());
    taken.end("abandoned");
    if (!taken.outcome().ok())
        notes_.push_back("crib: the unfinished game could not be left: " +
                         taken.outcome().reason());
    if (plan_.otherTerms) {
        notes_.push_back(
            "crib: the unfinished game was played on other terms; it is kept as abandoned, and a "
            "new game began");
    }
}

// The unfinished games left as they are, and how to reach them.
void SavedGame::sayWaiting(const StartReading& r) {
    // One game is named with the command that plays it; from two on the count is given; for none
    // nothing is said.
    if (plan_.waiting.size() == 1) {
        const std::string name = store::shownText(r.found.games[plan_.waiting[0]].name);
        notes_.push_back("crib: another unfinished game waits, in " + name + ": crib --resume " +
                         name + " plays it");
    } else if (plan_.waiting.size() > 1) {
        notes_.push_back("crib: " + std::to_string(plan_.waiting.size()) +
                         " more unfinished games wait: crib --games lists them, crib --resume "
                         "NAME plays one");
    }
}

store::Result<store::Folder> SavedGame::makeStateFolder() {
    store::Result<store::Folder> state = store::stateFolder(env_);
    if (!state.ok()) {
        // Published at once because open() returns straight after a failure. The warning below
        // waits for the caller's own publish().
        journal_ = store::JournalWriter::failed(state.outcome());
        publish();
    } else if (!state->warning.empty()) {
        notes_.push_back("crib: warning: " + state->warning);
    }
    return state;
}

void SavedGame::open() {
    if (stage_ != Stage::Unmade) return;
    // Set before the work, so that a journal that cannot be made is not tried again at each key
    // that record() brings.
    stage_ = Stage::Writing;
    if (plan_.makeFolder && !makeStateFolder().ok()) return;
    // The header takes the session's settings, hints and pace included, which is why goLive has no
    // changes to write for a new game.
    journal_ = store::JournalWriter::create(
        folder_, {CRIB_VERSION, journalOptions(settings(), firstSeed_), 0});
    store::pruneJournals(folder_);
    publish();
}

// The first call decides where the journal goes on, so it must carry the true count: goLive and
// finish pass what the replay reached, and record() passes the full length in case neither came
// first.
void SavedGame::continueJournal(std::size_t replayed) {
    if (stage_ != Stage::Taken) return;
    stage_ = Stage::Writing;
    journal_.continueAfter(replayed);
    const std::string file = store::shownName(journal_.path());
    const std::string aside =
        journal_.keptAside().empty()
            ? ""
            : "; the whole file was kept as " + store::shownName(journal_.keptAside().filename());
    // Records that did not fit are told before damage to the file, and one note covers both. With
    // 40 records and 25 replayed, the line named is that of record 25 counted from 0, the first
    // not taken. A journal merely cut short brings no note.
    if (replayed < replay_.records.size()) {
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

// continueJournal comes first, since the set records below must follow the last replayed move in
// the file.
std::vector<SettingChange> SavedGame::goLive(std::size_t replayed) {
    continueJournal(replayed);
    std::vector<SettingChange> changes;
    if (!resumed()) return changes;
    // Compared at `replayed`, not at the end of the old journal. If the hints were switched at
    // record 30 and the replay stopped at 25, that switch does not count, and the session's hints
    // are written if they differ from those at 25.
    const GameSettings last = recordedAt(reading_.journal, replayed);
    const GameSettings session = settings();
    for (const Setting& row : kSettings)
        if (row.scope == SettingScope::Session && !row.same(last, session))
            changes.push_back({replayed, std::string(row.name), std::string(row.text(session))});
    for (const SettingChange& c : changes) journal_.set(c.name, c.value);
    publish();
    return changes;
}

void SavedGame::record(const Recorded& r) {
    open();
    continueJournal(replay_.records.size());
    // Taken after the two calls above, which publish for themselves. The notes are then rebuilt
    // only when this record changes the outcome, not at each key.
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
    // The outcome is asked first; the kind of trouble matters only once it has failed. A failure
    // with no kind of its own ends as Saving::failed.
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

// Scans the results once, both to count them and to look for this game's name. With 9 games and 5
// won on file, a new win gives 10 and 6; a result found there already leaves 9 and 5.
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
        // An empty name matches nothing, so a result without a journal's name is added without
        // this check.
        kept = kept || (!result.game.empty() && r.game == result.game);
    });
    store::Outcome appended;
    if (!kept) {
        appended = store::appendResult(file, result);
        ++played;
        won += result.youWon ? 1 : 0;
    }
    // Zero games tells the caller that the totals cannot be given. The outcome returned is that of
    // the append alone; a failed scan shows only here.
    if (!appended.ok() || !scan.outcome.ok()) played = 0;
    return appended;
}

// open() covers a game that ends before any record was made, and continueJournal one that ends
// within its replay, where the journal goes on from `replayed`. Both must come before the path is
// read and the end is marked.
std::string SavedGame::finish(const GameRecord& game, Player winner, std::size_t replayed) {
    open();
    continueJournal(replayed);
    store::ResultRecord result = resultOf(game, plan_.settings, winner);
    // The result names its game's journal: a game whose result was kept just before it was
    // cut off, and that comes back to its end from the journal, is not counted twice.
    result.game = journal_.path().filename().string();
    int won = 0;
    int played = 0;
    resultKept_ = keepResult(result, won, played);
    // A result that could not be kept stays in the journal, left unended: every later start
    // finds the game over there and tries again.
    if (resultKept_.ok() || !journal_.writing()) journal_.end("over");
    publish();
    return report::gameOverLine(result, won, played);
}

// The state of the journal and of the result is added afresh at each call and not stored in
// `notes_`; otherwise repeated publishing would pile up the same lines.
std::vector<std::string> SavedGame::notes() const {
    std::vector<std::string> lines = notes_;
    if (!journal_.outcome().ok())
        lines.push_back("crib: the game could not be saved: " + journal_.outcome().reason());
    if (!resultKept_.ok()) {
        // The promise is made only while the journal can still be written, the case in which
        // finish() leaves it unended for the next start.
        lines.push_back("crib: the result could not be kept: " + resultKept_.reason() +
                        (journal_.writing() ? "; it will be kept when crib next starts" : ""));
    }
    return lines;
}

// Must follow any change to `notes_` or to the outcomes, as the board has no other way to learn of
// it here.
void SavedGame::publish() {
    if (board_ != nullptr) board_->set(Notes::From::Files, notes());
}

std::vector<std::string> unfinishedGames(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    for (const store::UnfinishedJournal& u : store::listUnfinished(folder)) {
        std::string line = store::shownText(u.path.filename().string());
        // Read without a writer, so a game in play elsewhere can be listed with its scores too.
        const store::JournalReading reading = store::readJournal(u.path);
        if (const store::Outcome readable = reading.outcome(); !readable.ok()) {
            lines.push_back(line + "  cannot be played back (" + readable.reason() + ")");
            continue;
        }
        const store::Journal& journal = reading.journal;
        const JournalTerms terms = termsOf(journal.options);
        if (!terms.problem.empty()) {
            lines.push_back(line + "  cannot be played back (" + terms.problem + ")");
            continue;
        }
        // The scores are not taken from the header but from a replay up to the last move that
        // fits.
        const ReviewedGame played = reviewJournal(journal, terms.settings);
        // "2026-12-22T05:38:04Z" as "2026-12-22 05:38 UTC"
        const std::string& began = journal.started;
        // The length is checked because substr throws when it starts past the end; a shorter text
        // is shown as it stands.
        line +=
            "  began " +
            (began.size() >= 16 ? began.substr(0, 10) + " " + began.substr(11, 5) + " UTC" : began);
        line += "  you " + std::to_string(played.record.score[Player::User]) + ", me " +
                std::to_string(played.record.score[Player::Computer]);
        const GameSettings& s = terms.settings;
        line += "  to " + std::string(setting("length").text(s)) + ", " +
                std::string(setting("rules").text(s)) + " rules";
        // The length and the rules are named above in any case; other terms of the game appear
        // only where they differ from the default.
        for (const Setting& row : kSettings) {
            if (row.scope == SettingScope::Game && row.name != "length" && row.name != "rules" &&
                !row.isDefault(s))
                line += ", " + std::string(row.name) + " " + std::string(row.text(s));
        }
        if (u.held) {
            line += "  (in play in another terminal)";
        } else if (played.over && played.replayed == journal.records.size()) {
            line += "  (over: its result is kept at the next start)";
        }
        lines.push_back(line);
    }
    return lines;
}

// The date is the moment of this call, so for a result kept at a later start it is that start's
// time, not the end of the game.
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
        // The length is left out here because it is already stored as a number in `r.length`.
        // Preferences of the session are not part of a result.
        if (row.scope != SettingScope::Game || row.name == "length") continue;
        const auto word = std::find_if(std::begin(store::kTermWords), std::end(store::kTermWords),
                                       [&](const store::TermWord& w) { return w.key == row.name; });
        // A term with a word of its own is written even at its default; the others go among the
        // extra keys only when they differ, so a reader must take a missing key as the default.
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
    // Uses `r.mine`, so it must come after the points are filled in: the last figure is the
    // computer's points from claims.
    r.claims = {claims.right, claims.over, claims.under, r.mine.claims};
    r.handScores = game.tally.handScores;
    // An empty list has no largest element to read, so `best` then keeps its initial value.
    if (!r.handScores.empty()) r.best = *std::max_element(r.handScores.begin(), r.handScores.end());
    return r;
}

}  // namespace crib
