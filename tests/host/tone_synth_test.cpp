// The sound of port 80, rendered offline: pitch, length, level and cleanliness of each tone.

#include "host/tone_synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "host/tone_listen.hpp"

namespace crib {
namespace {

constexpr int kPlayers[] = {1, 2};

std::vector<int> runOf(int player) {
    std::vector<int> values;
    for (const ToneCue& cue : pegStepCues(player)) values.push_back(cue.value);
    return values;
}

// The pitch of a stretch of samples from its upward zero crossings, interpolated between
// samples: whole periods between the first and the last crossing.
double pitchByZeroCrossings(const std::vector<std::int16_t>& s, long from, long to, int rate) {
    std::vector<double> ups;
    for (long i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ups.push_back(i - 1 + double(-s[i - 1]) / (s[i] - s[i - 1]));
    if (ups.size() < 2) return 0;
    return (ups.size() - 1) * double(rate) / (ups.back() - ups.front());
}

TEST(ToneSynth, PegStepSendsTheRunsOfBothPlayers) {
    // The board's step: 12 bytes 148..159 or 17 bytes 175..191, 60 counts after each, and
    // the step's 200 counts after the last.
    const struct { int player, first, count; } cases[] = {{1, 148, 12}, {2, 175, 17}};
    for (const auto& c : cases) {
        const std::vector<ToneCue> cues = pegStepCues(c.player);
        ASSERT_EQ(int(cues.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(cues[i].value, c.first + i);
            EXPECT_EQ(cues[i].waitCounts, i + 1 < c.count ? 60 : 260);
        }
    }
}

TEST(ToneSynth, EveryToneSoundsAtItsPitch) {
    const ToneFormat format;
    for (int player : kPlayers) {
        const std::vector<std::int16_t> samples = renderCues(pegStepCues(player), format);
        const std::vector<int> values = runOf(player);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Between the fades, where the tone stands at its level.
            const long from = format.samplesFor(60 * long(i)) + format.fadeSamples();
            const long to = from + format.toneSamples() - 2 * format.fadeSamples();
            const double heard = pitchByZeroCrossings(samples, from, to, format.sampleRate);
            const double want = toneVoice(values[i]).frequency;
            EXPECT_NEAR(heard, want, 0.005 * want) << "byte " << values[i];
        }
    }
}

TEST(ToneSynth, EachRunRisesInStepsThatCanBeHeardApartAndStaysBelowTwoKilohertz) {
    const double semitone = std::pow(2.0, 1.0 / 12);
    for (int player : kPlayers) {
        const std::vector<int> values = runOf(player);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const ToneVoice voice = toneVoice(values[i]);
            EXPECT_GT(voice.frequency, 150);
            EXPECT_LE(voice.frequency, kTopFrequency);
            EXPECT_EQ(voice.timbre, player == 1 ? Timbre::Triangle : Timbre::Square);
            if (i > 0) {
                EXPECT_GE(voice.frequency / toneVoice(values[i - 1]).frequency, semitone * 0.999)
                    << "byte " << values[i];
            }
        }
    }
}

TEST(ToneSynth, BytesOutsideTheRunsAreRestsOfTheSameLength) {
    const ToneFormat format;
    const ToneCue cues[] = {{0, 60}, {147, 60}, {160, 60}, {174, 60}, {192, 60}, {255, 60}};
    const std::vector<std::int16_t> samples = renderCues(cues, format);
    EXPECT_EQ(long(samples.size()), format.samplesFor(6 * 60));
    for (std::int16_t s : samples) ASSERT_EQ(s, 0);
}

// Each tone lasts its 60 counts of the tick and no longer, the step's wait is silent, and
// the whole run is as long as its counts, for the real tick and for another.
TEST(ToneSynth, RunLengthsFollowTheCountsAndTheTick) {
    for (double tick : {1.0 / 2250, 1.0 / 1000}) {
        ToneFormat format;
        format.tickSeconds = tick;
        for (int player : kPlayers) {
            const std::vector<ToneCue> cues = pegStepCues(player);
            const std::vector<std::int16_t> samples = renderCues(cues, format);
            const long counts = 60 * long(cues.size()) + 200;
            ASSERT_EQ(long(samples.size()), std::lround(counts * tick * format.sampleRate));
            for (std::size_t i = 0; i < cues.size(); ++i) {
                const long from = format.samplesFor(60 * long(i));
                const long to = i + 1 < cues.size() ? format.samplesFor(60 * long(i + 1))
                                                    : long(samples.size());
                long first = -1, last = -1;
                for (long k = from; k < to; ++k)
                    if (samples[k] != 0) {
                        if (first < 0) first = k;
                        last = k;
                    }
                // The tone fills its 60 counts, but for the first and last few samples of its
                // fades, which round to zero, and never runs into the next one.
                const long slack = format.fadeSamples() / 8;
                EXPECT_LE(first - from, slack) << "tick " << tick << " tone " << i;
                EXPECT_LT(last, from + format.toneSamples()) << "tick " << tick << " tone " << i;
                EXPECT_GE(last, from + format.toneSamples() - slack)
                    << "tick " << tick << " tone " << i;
            }
        }
    }
}

TEST(ToneSynth, TonesAreModestAndStartAndStopWithoutAClick) {
    const ToneFormat format;
    const double peak = format.level * 32767;
    for (int player : kPlayers) {
        const std::vector<std::int16_t> samples = renderCues(pegStepCues(player), format);
        int loudest = 0, biggestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            loudest = std::max(loudest, std::abs(int(samples[i])));
            biggestStep = std::max(biggestStep, std::abs(samples[i] - samples[i - 1]));
        }
        EXPECT_LE(loudest, peak + 1);
        EXPECT_GT(loudest, 0.9 * peak);
        // A wave whose partials lie below 2 kHz moves at most about a quarter of its peak from
        // one sample to the next at 48 kHz; a tone cut off or started on a non-zero sample
        // would jump by up to its whole peak.
        EXPECT_LT(biggestStep, 0.35 * peak) << "player " << player;
    }
}

TEST(ToneSynth, ANewByteReleasesTheToneStillSoundingWithoutAClick) {
    const ToneFormat format;
    const double peak = format.level * 32767;
    // The second byte comes three quarters of the way through the first tone.
    const ToneCue cues[] = {{148, 45}, {159, 100}};
    const std::vector<std::int16_t> samples = renderCues(cues, format);
    const long cut = format.samplesFor(45);
    int biggestStep = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        biggestStep = std::max(biggestStep, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LT(biggestStep, 0.35 * peak);
    // The first tone dies within one fade; the second then sounds at its own pitch.
    const long fade = format.fadeSamples();
    const std::vector<HeardTone> heard = listenForTones(samples, format.sampleRate);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_LE(heard[0].end, double(cut + fade));
    EXPECT_GE(heard[1].start, double(cut));
    EXPECT_NEAR(heard[1].frequency, toneVoice(159).frequency, 0.01 * toneVoice(159).frequency);
    // It keeps its full length, counted from where it began.
    long last = 0;
    for (long k = 0; k < long(samples.size()); ++k)
        if (samples[k] != 0) last = k;
    EXPECT_LT(last, cut + fade + 1 + format.toneSamples());
    EXPECT_GE(last, cut + fade + format.toneSamples() - fade / 8);
}

// Energy above a frequency, as a fraction of the whole, by a plain discrete Fourier transform
// of one tone and Parseval's theorem.
double fractionAbove(const std::vector<std::int16_t>& s, long from, long n, double cutoff,
                     int rate) {
    double total = 0;
    for (long i = 0; i < n; ++i) total += double(s[from + i]) * s[from + i];
    const long lastBin = long(cutoff * n / rate);
    double below = 0;
    for (long k = 0; k <= lastBin; ++k) {
        double re = 0, im = 0;
        for (long i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * double(k) * double(i) / double(n);
            re += s[from + i] * std::cos(a);
            im -= s[from + i] * std::sin(a);
        }
        below += (k == 0 ? 1.0 : 2.0) * (re * re + im * im) / double(n);
    }
    return 1 - below / total;
}

TEST(ToneSynth, NothingSoundsAboveAboutTwoKilohertz) {
    const ToneFormat format;
    for (int player : kPlayers) {
        const std::vector<std::int16_t> samples = renderCues(pegStepCues(player), format);
        const std::vector<int> values = runOf(player);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double above = fractionAbove(samples, format.samplesFor(60 * long(i)),
                                               format.toneSamples(), 2300, format.sampleRate);
            EXPECT_LT(above, 0.002) << "byte " << values[i];
        }
    }
}

// The live port's timeline, fed block by block with the times the bytes were sent, renders
// the very samples of the offline run, only later by its lead.
TEST(ToneTimeline, KeepsTheRhythmOfTheSendTimesAcrossBlocks) {
    const ToneFormat format;
    const long lead = 700;
    for (int player : kPlayers) {
        const std::vector<ToneCue> cues = pegStepCues(player);
        const std::vector<std::int16_t> offline = renderCues(cues, format);

        ToneTimeline timeline(format);
        std::vector<std::int16_t> live;
        std::vector<std::int16_t> block(480);
        const double start = 1000.0;  // any steady clock
        long counts = 0;
        std::size_t next = 0;
        while (live.size() < offline.size() + lead + block.size()) {
            // The thread hears of every byte sent before the block it is about to render.
            const double now = start + double(live.size()) / format.sampleRate;
            for (; next < cues.size() && start + counts * format.tickSeconds <= now; ++next) {
                timeline.add(cues[next].value, start + counts * format.tickSeconds, lead);
                counts += cues[next].waitCounts;
            }
            timeline.render(block);
            live.insert(live.end(), block.begin(), block.end());
        }
        for (long k = 0; k < lead; ++k) ASSERT_EQ(live[k], 0);
        for (std::size_t k = 0; k < offline.size(); ++k)
            ASSERT_EQ(live[lead + k], offline[k]) << "player " << player << " sample " << k;
        EXPECT_TRUE(timeline.idle());
    }
}

TEST(ToneTimeline, ALateByteStartsAtOnceAndTheNextKeepItsDistance) {
    const ToneFormat format;
    ToneTimeline timeline(format);
    std::vector<std::int16_t> block(480), all;
    auto renderBlocks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            timeline.render(block);
            all.insert(all.end(), block.begin(), block.end());
        }
    };
    timeline.add(148, 0.0, 0);
    renderBlocks(3);  // samples 0 to 1439
    // Sent at sample 100, heard of only now (the device held the thread up): at 1440.
    timeline.add(150, 100.0 / format.sampleRate, 0);
    // Sent 1500 samples after that one: 1500 samples after it begins.
    timeline.add(152, 1600.0 / format.sampleRate, 0);
    renderBlocks(6);
    const std::vector<HeardTone> heard = listenForTones(all, format.sampleRate);
    ASSERT_EQ(heard.size(), 3u);
    // A tone's first counted crossing is one or two periods in, past the start of its fade.
    const struct {
        int value;
        double from;
    } want[] = {{148, 0}, {150, 1440}, {152, 2940}};
    for (int i = 0; i < 3; ++i) {
        const double f = toneVoice(want[i].value).frequency;
        EXPECT_NEAR(heard[i].frequency, f, 0.01 * f);
        EXPECT_GE(heard[i].start, want[i].from) << "tone " << i;
        EXPECT_LE(heard[i].start, want[i].from + 2 * format.sampleRate / f + 2) << "tone " << i;
    }
}

}  // namespace
}  // namespace crib
