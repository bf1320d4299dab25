/*
 * Plays the game's keys and records what it does in two separately switched forms, an event log
 * and a running digest. Written bytes reach the virtual terminal whatever is switched off, so
 * onKey can read the screen. Keys come from the script first, then from onKey, and InputEnded
 * leaves readKey when neither gives one.
 */
#include "support/scripted_host.hpp"

namespace crib::test {

// Takes digits from the last two characters only: "12:00:37" gives 3700, and an empty text gives
// 0.
std::uint32_t clockSeed(std::string_view timeOfDay) {
    std::uint32_t seconds = 0;
    const auto tail = timeOfDay.size() >= 2 ? timeOfDay.substr(timeOfDay.size() - 2) : timeOfDay;
    for (char c : tail)
        if (c >= '0' && c <= '9') seconds = seconds * 10 + static_cast<std::uint32_t>(c - '0');
    return seconds * 100;
}

void ScriptedHost::mix(unsigned char byte) {
    digest_ ^= byte;
    digest_ *= 1099511628211ull;
}

void ScriptedHost::mixEvent(char kind, long a, long b) {
    if (!keepDigest) return;
    // Closes the run of writes, so the next write mixes in a fresh 'W'.
    inWrite_ = false;
    mix(static_cast<unsigned char>(kind));
    for (long v : {a, b})
        for (int shift = 0; shift < 64; shift += 8) mix(static_cast<unsigned char>(v >> shift));
}

void ScriptedHost::write(std::string_view bytes) {
    vt_.feed(bytes);
    if (keepDigest) {
        // One 'W' per run: "AB" digests the same as "A" then "B".
        if (!inWrite_) mix('W');
        inWrite_ = true;
        for (char c : bytes) mix(static_cast<unsigned char>(c));
    }
    if (!keepLog) return;
    out_ += bytes;
    if (!events_.empty() && events_.back().kind == Event::Write) {
        events_.back().bytes += bytes;
    } else {
        events_.push_back({Event::Write, std::string(bytes)});
    }
}

int ScriptedHost::readKey() {
    int key;
    if (next_ < keys_.size()) {
        key = static_cast<unsigned char>(keys_[next_++]);
    } else if (onKey) {
        key = onKey(*this);
        // Thrown before the key is counted, digested or logged.
        if (key < 0) throw InputEnded{};
    } else {
        throw InputEnded{};
    }
    ++keysRead_;
    // Must come before mixEvent, so that the entry leaves out this key.
    if (keepKeyDigests) keyDigests_.push_back(digest_);
    mixEvent('K', key);
    if (keepLog) events_.push_back({Event::Key, {}, key});
    return key;
}

void ScriptedHost::dropTypedAhead() {
    ++drops_;
    if (keepLog) dropsAt_.push_back(events_.size());
    if (!typedAhead) return;
    keysDropped_ += static_cast<long>(keys_.size() - next_);
    next_ = keys_.size();
}

void ScriptedHost::wait(long counts) {
    totalWait_ += counts;
    mixEvent('P', counts);
    // Told apart by length alone.
    if (counts == 200 || counts == 60) boardWait_ += counts;
    if (keepLog) events_.push_back({Event::Wait, {}, counts});
}

void ScriptedHost::sendPort(int port, int value) {
    mixEvent('T', port, value);
    if (keepLog) events_.push_back({Event::Tone, {}, value, port});
}

std::vector<long> ScriptedHost::waits() const {
    std::vector<long> w;
    for (const auto& e : events_)
        if (e.kind == Event::Wait) w.push_back(e.value);
    return w;
}

std::vector<int> ScriptedHost::tones() const {
    std::vector<int> t;
    for (const auto& e : events_)
        if (e.kind == Event::Tone) t.push_back(static_cast<int>(e.value));
    return t;
}

// The digest, totals, screen and script position carry on; dropsAt_ goes because it indexes
// events_.
void ScriptedHost::clearLog() {
    out_.clear();
    events_.clear();
    dropsAt_.clear();
}

}  // namespace crib::test
