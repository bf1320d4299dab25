// The listener that finds the tones in rendered sound: each tone of the runs heard apart, and
// nothing heard in silence or in noise below its gate.

#include "host/tone_listen.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/tone_synth.hpp"

namespace crib {
namespace {

TEST(ToneListen, HearsBothRunsAndTheirGaps) {
    const ToneFormat format;
    std::vector<ToneCue> cues = pegStepCues(1);
    for (const ToneCue& cue : pegStepCues(2)) cues.push_back(cue);
    for (const ToneCue& cue : pegStepCues(1)) cues.push_back(cue);
    const std::vector<std::int16_t> samples = renderCues(cues, format);
    const std::vector<HeardTone> heard = listenForTones(samples, format.sampleRate);
    ASSERT_EQ(heard.size(), cues.size());
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const double want = toneVoice(cues[i].value).frequency;
        EXPECT_NEAR(heard[i].frequency, want, 0.01 * want) << "tone " << i;
        if (i > 0) {
            EXPECT_GT(heard[i].start, heard[i - 1].end);
        }
    }
}

TEST(ToneListen, SilenceAndNoiseBelowTheGateHoldNoTone) {
    std::vector<std::int16_t> samples(48000, 0);
    EXPECT_TRUE(listenForTones(samples, 48000).empty());
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i * 7919) % 61 - 30;
    EXPECT_TRUE(listenForTones(samples, 48000).empty());
}

}  // namespace
}  // namespace crib
