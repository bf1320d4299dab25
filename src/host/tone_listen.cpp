#include "host/tone_listen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace crib {

namespace {

constexpr double kLowestFrequency = 50.0;  // a longer period is a gap, not a tone
constexpr double kSameTone = 0.04;         // periods of one tone agree to within 4 %
constexpr std::size_t kFewestCrossings = 4;

}  // namespace

std::vector<HeardTone> listenForTones(std::span<const std::int16_t> samples, int sampleRate) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    const double gate = std::max(64.0, peak / 6.0);
    const double longestPeriod = sampleRate / kLowestFrequency;

    std::vector<HeardTone> tones;
    std::vector<double> run;  // the upward crossings of the tone being heard
    auto close = [&] {
        if (run.size() >= kFewestCrossings)
            tones.push_back({run.front(), run.back(),
                             (run.size() - 1) * double(sampleRate) / (run.back() - run.front())});
        run.clear();
    };
    auto crossing = [&](double t) {
        if (!run.empty()) {
            const double period = t - run.back();
            if (period > longestPeriod) {
                close();
            } else if (run.size() >= 2) {
                const double mean = (run.back() - run.front()) / double(run.size() - 1);
                if (std::abs(period - mean) > kSameTone * mean) close();
            }
        }
        run.push_back(t);
    };

    // A crossing counts once the signal has been below -gate and then reaches +gate; its
    // time is the last upward pass through zero before that, found between two samples.
    bool armed = false;
    double candidate = -1;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double prev = samples[i - 1], x = samples[i];
        if (x <= -gate) {
            armed = true;
            candidate = -1;
        } else if (armed && prev < 0 && x >= 0) {
            candidate = double(i - 1) + (-prev) / (x - prev);
        }
        if (armed && candidate >= 0 && x >= gate) {
            crossing(candidate);
            armed = false;
            candidate = -1;
        }
    }
    close();
    return tones;
}

}  // namespace crib
