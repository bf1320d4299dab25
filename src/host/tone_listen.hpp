#pragma once
// Hears the tones back out of a recording of port 80: where each tone sounds and at what
// pitch, found by its zero crossings. For the tools that check what reached a sound device,
// and for the tests of the synthesizer.

#include <cstdint>
#include <span>
#include <vector>

namespace crib {

struct HeardTone {
    double start;      // the tone's first upward zero crossing, in samples
    double end;        // its last one
    double frequency;  // Hz
};

// Every run of at least a few periods of one steady pitch, in order. The signal must rise
// above a sixth of the recording's peak for a crossing to count, so fades, silence and the
// gap between two tones split the recording into its tones.
std::vector<HeardTone> listenForTones(std::span<const std::int16_t> samples, int sampleRate);

}  // namespace crib
