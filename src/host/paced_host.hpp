#pragma once
// The player's pace: every wait of the game, a message's pause and a peg's step alike, scaled
// by one factor on its way to the real host. Nothing else changes: the order of the writes,
// the tones and the keys is the game's own.

#include <cmath>
#include <string_view>

#include "host/host.hpp"
#include "host/pace.hpp"

namespace crib {

class PacedHost : public Host {
  public:
    PacedHost(Host& host, Pace pace) : host_(host), factor_(paceFactor(pace)) {}

    void write(std::string_view bytes) override { host_.write(bytes); }
    int readKey() override { return host_.readKey(); }
    void wait(long counts) override {
        host_.wait(factor_ == 1.0 ? counts : std::lround(static_cast<double>(counts) * factor_));
    }
    std::uint32_t seed() override { return host_.seed(); }
    void sendPort(int port, int value) override { host_.sendPort(port, value); }
    void dropTypedAhead() override { host_.dropTypedAhead(); }
    void flush() override { host_.flush(); }

  private:
    Host& host_;
    double factor_;
};

}  // namespace crib
