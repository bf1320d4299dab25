#include "app/journal_host.hpp"

namespace crib {

std::optional<std::uint32_t> JournalHost::nextRecorded(Recorded::Kind kind) {
    if (!replaying()) return std::nullopt;
    if (replay_[next_].kind != kind) {
        diverged_ = true;
        replay_.resize(next_);
        return std::nullopt;
    }
    return replay_[next_++].value;
}

int JournalHost::readKey() {
    if (const auto key = nextRecorded(Recorded::Kind::Key)) return static_cast<int>(*key);
    quiet_ = false;
    const int key = live_.readKey();
    if (sink_ != nullptr) sink_->record({Recorded::Kind::Key, static_cast<std::uint32_t>(key)});
    return key;
}

std::uint32_t JournalHost::seed() {
    ++seedsTaken_;
    if (const auto seed = nextRecorded(Recorded::Kind::Seed)) return *seed;
    const std::uint32_t seed = firstSeed_ ? *firstSeed_ + (seedsTaken_ - 1) : live_.seed();
    if (sink_ != nullptr) sink_->record({Recorded::Kind::Seed, seed});
    return seed;
}

void JournalHost::wait(long counts) {
    if (!quiet_) live_.wait(counts);
}

void JournalHost::sendPort(int port, int value) {
    if (!quiet_) live_.sendPort(port, value);
}

}  // namespace crib
