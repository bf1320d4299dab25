#pragma once
// Whole games as the terminal host takes them: the game's stream cut where the host flushes,
// before every wait and every key read, played by the scripted user (wrong keys mixed in) on
// the scripted host. The last piece is what the game wrote after its last key or wait.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib::test {

class FlushCutter : public ScriptedHost {
  public:
    void write(std::string_view bytes) override {
        ScriptedHost::write(bytes);
        pending_ += bytes;
    }
    void wait(long counts) override {
        cut();
        ScriptedHost::wait(counts);
    }
    int readKey() override {
        cut();
        return ScriptedHost::readKey();
    }
    std::vector<std::string> take() {
        cut();
        return std::move(flushes_);
    }

  private:
    void cut() {
        flushes_.push_back(std::move(pending_));
        pending_.clear();
    }
    std::string pending_;
    std::vector<std::string> flushes_;
};

// The pieces of one whole game; the clock moves on a second a key, so every shuffle differs.
// *waitCounts, when given, is the sum of the game's waits.
inline std::vector<std::string> gameFlushes(std::uint32_t seed, double wrongKeyRate = 0.05,
                                            long* waitCounts = nullptr) {
    FlushCutter host;
    host.keepLog = false;
    Game game(host);
    ScriptedUser user(seed, wrongKeyRate);
    long tick = seed;
    host.onKey = [&](ScriptedHost& h) {
        ++tick;
        const int s = static_cast<int>(tick % 60);
        h.setTime(std::string("12:34:") + (s < 10 ? "0" : "") + std::to_string(s));
        if (h.keysRead() > 100000) return -1;
        return user.nextKey(h);
    };
    try {
        game.run();
    } catch (const GameOver&) {
    } catch (const InputEnded&) {
    }
    if (waitCounts) *waitCounts = host.totalWait();
    return host.take();
}

}  // namespace crib::test
