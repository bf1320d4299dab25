/*
 * Serves the game's keys and seeds from the replay while its records last, then takes fresh ones
 * and hands those to the sink. readKey and seed share one cursor, next_, and both pass through
 * goLive before taking a fresh value.
 */
#include "app/journal_host.hpp"

namespace crib {

void JournalHost::applyChanges(std::size_t index) {
    for (; nextChange_ < changes_.size() && changes_[nextChange_].before <= index; ++nextChange_)
        if (sink_ != nullptr) sink_->change(changes_[nextChange_]);
}

std::optional<std::uint32_t> JournalHost::nextRecorded(Recorded::Kind kind) {
    if (!replaying()) return std::nullopt;
    if (replay_[next_].kind != kind) {
        diverged_ = true;
        // Cutting the list at next_ makes replaying() false from here on, so one record of the
        // wrong kind ends the whole replay.
        replay_.resize(next_);
        return std::nullopt;
    }
    applyChanges(next_);
    return replay_[next_++].value;
}

void JournalHost::goLive() {
    if (wentLive_) return;
    wentLive_ = true;
    applyChanges(next_);
    if (sink_ != nullptr) sink_->live(next_);
}

void JournalHost::openSink() {
    if (sinkOpen_) return;
    sinkOpen_ = true;
    if (!quiet_) live_.flush();
    if (sink_ == nullptr) return;
    sink_->open();
    for (const Recorded& r : held_) sink_->record(r);
    held_.clear();
}

void JournalHost::record(const Recorded& r) {
    if (sink_ == nullptr) return;
    if (sinkOpen_) {
        sink_->record(r);
    } else {
        held_.push_back(r);
    }
}

int JournalHost::readKey() {
    if (const auto key = nextRecorded(Recorded::Kind::Key)) return static_cast<int>(*key);
    goLive();
    openSink();
    quiet_ = false;
    const int key = live_.readKey();
    record({Recorded::Kind::Key, static_cast<std::uint32_t>(key)});
    return key;
}

std::uint32_t JournalHost::seed() {
    ++seedsTaken_;
    if (const auto seed = nextRecorded(Recorded::Kind::Seed)) return *seed;
    goLive();
    // seedsTaken_ counts replayed seeds too: with a first seed of 7 and two seeds replayed, this
    // third one is 7 + 3 - 1 = 9.
    const std::uint32_t seed = firstSeed_ ? *firstSeed_ + (seedsTaken_ - 1) : live_.seed();
    record({Recorded::Kind::Seed, seed});
    return seed;
}

void JournalHost::wait(long counts) {
    if (!quiet_) live_.wait(counts);
}

void JournalHost::sendPort(int port, int value) {
    if (!quiet_) live_.sendPort(port, value);
}

}  // namespace crib
