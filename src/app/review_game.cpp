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
    std::vector<Recorded> records = recordedMoves(journal);
    NoHost nothing;
    JournalHost host(nothing, nullptr, std::move(records));
    Game game(host, settings);
    host.setChanges(settingChanges(journal),
                    [&game](const SettingChange& c) { applySetting(game, c); });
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
