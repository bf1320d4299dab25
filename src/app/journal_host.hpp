#pragma once
// The saved game at the host boundary. Everything the game takes from outside — the seed of
// each shuffle and each key — passes through this host on its way from the real one, and is
// handed to a sink that writes it to the game's journal. A game resumed from its journal is
// given the recorded seeds and keys back in order, with no waits, tones or key reads, while
// its screen is written as always; the real host takes over at the first key after the
// records, so the resumed game appears at the prompt that was waiting.
// Nothing in the rules or the flow knows which.
//
// The sink is opened once, just before the first key is read from the real host, after the
// screen has been sent: a new game's first screen, its prompt included, is out before its
// journal is made. The seeds the game took before that (the first deal's) are handed to the
// sink then, in order, so the journal holds them, written and flushed, before any key is
// taken on them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace crib {

struct Recorded {
    enum class Kind : std::uint8_t { Seed, Key };
    Kind kind;
    std::uint32_t value;  // a seed, or a key 0 to 256
    bool operator==(const Recorded&) const = default;
};

// A preference of the player that changed during the game, before the record `before` (an
// index into the replay): the keys from there on were taken under it.
struct SettingChange {
    std::size_t before = 0;
    std::string name;  // "hints", "pace"
    std::string value;
    bool operator==(const SettingChange&) const = default;
};

// Where the journal host hands what passes through it. Nothing here knows the journal host.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    // A change of the player's preferences in the replay, just before the record it comes
    // before is given back (or, for one at the end of the replay, when the real host takes
    // over): each key replays under the setting it was taken under.
    virtual void change(const SettingChange&) {}
    // The replay is over, after `replayed` of its records: the real host takes over. Called
    // once, just before the game first asks the real host for a key or a seed.
    virtual void live(std::size_t /*replayed*/) {}
    // Called once, before the first record, when the screen the game has drawn so far is out:
    // the place for the files that can wait until the player has it in view.
    virtual void open() {}
    virtual void record(const Recorded& r) = 0;
    // Whether the records so far are kept.
    virtual Saving saving() const { return Saving::kept; }
};

// The records a game is played back from, and the changes of the player's preferences among
// them.
struct Replay {
    std::vector<Recorded> records;
    std::vector<SettingChange> changes;
};

class JournalHost : public Host {
  public:
    // firstSeed: the shuffles are seeded firstSeed, firstSeed + 1, ... (--seed); without it
    // each seed comes from the real host. The sink may be nullptr: nothing is kept.
    JournalHost(Host& live, RecordSink* sink, Replay replay = {},
                std::optional<std::uint32_t> firstSeed = std::nullopt)
        : live_(live),
          sink_(sink),
          replay_(std::move(replay.records)),
          changes_(std::move(replay.changes)),
          quiet_(!replay_.empty()),
          firstSeed_(firstSeed) {}

    void write(std::string_view bytes) override { live_.write(bytes); }
    int readKey() override;
    void wait(long counts) override;
    std::uint32_t seed() override;
    void sendPort(int port, int value) override;
    // Passed on to the real host once the replay is over: the journal holds only the keys the
    // game took, so a replay has nothing to drop.
    void dropTypedAhead() override {
        if (!replaying()) live_.dropTypedAhead();
    }
    // The sink keeps the records: it knows whether they are kept.
    Saving saving() const override { return sink_ != nullptr ? sink_->saving() : Saving::kept; }
    // A replay's screen goes out when the real host takes over, as one.
    void flush() override {
        if (!quiet_) live_.flush();
    }

    bool replaying() const { return next_ < replay_.size(); }
    // True until the game first asks the real host for a key.
    bool quiet() const { return quiet_; }
    // How many records were given back to the game before it asked for something else.
    std::size_t replayed() const { return next_; }
    // True when the game asked for a key where the journal held a seed, or the other way
    // round: the records from there on were not the game's and were dropped.
    bool diverged() const { return diverged_; }

  private:
    // The next record, when it is of the kind the game now asks for; otherwise the replay
    // ends there.
    std::optional<std::uint32_t> nextRecorded(Recorded::Kind kind);
    // The changes that come before the record `index`.
    void applyChanges(std::size_t index);
    void goLive();
    // Opens the sink before the first key read from the real host, the screen sent first (a
    // replay's screen stays with the rest of it, for the key read), and hands it the records
    // taken until then.
    void openSink();
    void record(const Recorded& r);

    Host& live_;
    RecordSink* sink_;
    std::vector<Recorded> replay_;
    std::vector<SettingChange> changes_;
    std::size_t next_ = 0;
    bool diverged_ = false;
    bool quiet_;
    std::optional<std::uint32_t> firstSeed_;
    std::uint32_t seedsTaken_ = 0;
    std::size_t nextChange_ = 0;
    bool wentLive_ = false;
    bool sinkOpen_ = false;
    std::vector<Recorded> held_;  // taken before the sink was opened
};

}  // namespace crib
