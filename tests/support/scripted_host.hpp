#pragma once
// A host for tests: keys come from a script (and then from an optional callback that can
// look at the screen), waits and tone bytes are recorded instead of slept or sounded, and
// the clock is fixed. Everything written is kept and decoded by a virtual terminal.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/virtual_terminal.hpp"

namespace crib::test {

struct Event {
    enum Kind { Write, Wait, Tone, Key } kind;
    std::string bytes;  // Write
    long value = 0;     // Wait: counts; Tone: the byte; Key: the key
    int port = 0;       // Tone
};

// The seed a clock "HH:MM:SS" gives: its seconds times 100, one of 60. The whole-game tests
// and the corpus of games deal from it.
std::uint32_t clockSeed(std::string_view timeOfDay);

class ScriptedHost : public Host {
  public:
    explicit ScriptedHost(std::string keys = "", std::string time = "12:00:00")
        : keys_(std::move(keys)), time_(std::move(time)) {}

    void write(std::string_view bytes) override;
    int readKey() override;
    void wait(long counts) override;
    // The seed of the clock's seconds: a fixed sequence, so a game replays from its clock.
    std::uint32_t seed() override { return clockSeed(time_); }
    void sendPort(int port, int value) override;
    // With typedAhead set, the keys of the script not yet read are keys typed ahead: the
    // game's drop throws them away, and the keys from onKey (typed once the game asks, with
    // the screen in view) are what comes next. Without it every key is kept, as a script of
    // keys has always been played.
    void dropTypedAhead() override;

    // More keys at the end of the script.
    void addKeys(std::string_view keys) { keys_ += keys; }
    void setTime(std::string time) { time_ = std::move(time); }
    // Asked for a key once the script has run out; returning a negative value ends input.
    std::function<int(ScriptedHost&)> onKey;
    bool typedAhead = false;
    // How often the game dropped the keys typed ahead, and how many keys it dropped.
    long drops() const { return drops_; }
    long keysDropped() const { return keysDropped_; }
    // Where in the log each drop came: the number of events logged before it.
    const std::vector<std::size_t>& dropsAt() const { return dropsAt_; }
    // Keep the full event log (off for long runs, where only the totals matter).
    bool keepLog = true;
    // Keep the digest of the log (logDigest); off where only speed matters.
    bool keepDigest = true;
    // Keep the digest of the log as it stood before each key was read (keyDigests).
    bool keepKeyDigests = false;

    const VirtualTerminal& screen() const { return vt_; }
    const std::string& output() const { return out_; }
    const std::vector<Event>& events() const { return events_; }
    std::vector<long> waits() const;
    std::vector<int> tones() const;
    long totalWait() const { return totalWait_; }
    // Counts waited in the board's peg steps and tones (waits of 200 and 60), kept always.
    long boardWait() const { return boardWait_; }
    long keysRead() const { return keysRead_; }
    // A digest of everything the game did through the host, in order: the bytes written
    // (however they were split into writes), every wait, tone byte and key read. Two games
    // with the same digest looked, sounded and paused the same.
    std::uint64_t logDigest() const { return digest_; }
    const std::vector<std::uint64_t>& keyDigests() const { return keyDigests_; }
    void clearLog();

  private:
    std::string keys_;
    std::size_t next_ = 0;
    std::string time_;
    std::string out_;
    VirtualTerminal vt_;
    std::vector<Event> events_;
    std::vector<std::uint64_t> keyDigests_;
    long totalWait_ = 0;
    long boardWait_ = 0;
    long keysRead_ = 0;
    long drops_ = 0;
    long keysDropped_ = 0;
    std::vector<std::size_t> dropsAt_;
    std::uint64_t digest_ = 14695981039346656037ull;  // FNV-1a, 64 bits
    bool inWrite_ = false;
    void mix(unsigned char byte);
    void mixEvent(char kind, long a, long b = 0);
};

}  // namespace crib::test
