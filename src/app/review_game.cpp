#include "app/review_game.hpp"

#include "app/journal_host.hpp"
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

ReviewedGame reviewJournal(const store::Journal& journal, const GameSettings& settings) {
    std::vector<Recorded> records = recordedMoves(journal);
    NoHost nothing;
    JournalHost host(nothing, nullptr, std::move(records));
    Game game(host, settings);
    ReviewedGame reviewed;
    try {
        game.run();
    } catch (const GameOver& over) {
        reviewed.over = true;
        reviewed.youWon = over.winner == Player::User;
    } catch (const InputEnded&) {
    }
    reviewed.record = game.record;
    return reviewed;
}

}  // namespace crib
