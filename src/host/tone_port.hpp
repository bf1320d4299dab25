#pragma once
// Output port 80 of the machine: each peg step sends it a run of tone bytes. A tone port
// turns them into sound, or into nothing.

#include <memory>

namespace crib {

class TonePort {
  public:
    virtual ~TonePort() = default;
    // One tone byte; it sounds for the wait of the given number of ticks that follows it.
    virtual void send(int value) = 0;
};

class SilentTonePort : public TonePort {
  public:
    void send(int) override {}
};

}  // namespace crib
