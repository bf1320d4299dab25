#include "app/review_game.hpp"

#include "app/saved_game.hpp"
#include "game/game.hpp"

namespace crib {

namespace {

// A host with nothing behind it: once the journal's moves run out, the game ends there.
class NoHost : public Host {
  public:
    void write(std::string_view) override {}
    int readKey() override { throw InputEnded{}; }
    void wait(long) override {}
    std::uint32_t seed() override { throw InputEnded{}; }
    void sendPort(int, int) override {}
};

// The replay's changes of the hints, to the game played back; nothing is kept.
class ChangesOnly : public RecordSink {
  public:
    void playing(Game& game) { game_ = &game; }
    void change(const SettingChange& c) override { applySetting(*game_, c); }
    void record(const Recorded&) override {}

  private:
    Game* game_ = nullptr;
};

}  // namespace

std::vector<SettingChange> settingChanges(const store::Journal& journal) {
    std::vector<SettingChange> changes;
    changes.reserve(journal.settings.size());
    for (const auto& s : journal.settings) changes.push_back({s.before, s.name, s.value});
    return changes;
}

void applySetting(Game& game, const SettingChange& change) {
    // The pace changes only how long the waits last, which a replay does not wait.
    const Setting& hints = setting("hints");
    GameSettings s;
    if (change.name == hints.name && hints.read(s, change.value)) game.setHints(s.hints);
}

ReviewedGame reviewJournal(const store::Journal& journal, const GameSettings& settings) {
    NoHost nothing;
    ChangesOnly changes;
    JournalHost host(nothing, &changes, {recordedMoves(journal), settingChanges(journal)});
    Game game(host, settings);
    changes.playing(game);
    ReviewedGame reviewed;
    try {
        game.run();
    } catch (const GameOver& over) {
        reviewed.over = true;
        reviewed.youWon = over.winner == Player::User;
    } catch (const InputEnded&) {
    }
    reviewed.record = game.record;
    reviewed.replayed = host.replayed();
    return reviewed;
}

}  // namespace crib
