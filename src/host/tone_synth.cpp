#include "host/tone_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace crib {

namespace {

// The computer's run: a major scale from middle C up to the G an octave and a half above.
constexpr int kComputerFirst = 148;
constexpr std::array<int, 12> kComputerNotes = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79};
// The user's run: a pentatonic scale from the G below middle C up to the A three octaves on.
constexpr int kUserFirst = 175;
constexpr std::array<int, 17> kUserNotes = {55, 57, 59, 62, 64, 67, 69, 71, 74,
                                            76, 79, 81, 83, 86, 88, 91, 93};

double noteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

}  // namespace

long ToneFormat::samplesFor(long counts) const {
    return std::lround(static_cast<double>(counts) * tickSeconds * sampleRate);
}

long ToneFormat::fadeSamples() const {
    // A fade never takes more than a third of a tone, so even a short tone reaches its level.
    return std::clamp(std::lround(fadeSeconds * sampleRate), 1L, std::max(1L, toneSamples() / 3));
}

ToneVoice toneVoice(int value) {
    if (value >= kComputerFirst && value < kComputerFirst + int(kComputerNotes.size()))
        return {noteFrequency(kComputerNotes[value - kComputerFirst]), Timbre::Triangle};
    if (value >= kUserFirst && value < kUserFirst + int(kUserNotes.size()))
        return {noteFrequency(kUserNotes[value - kUserFirst]), Timbre::Square};
    return {};
}

ToneSynth::ToneSynth(const ToneFormat& format)
    : format_(format), toneSamples_(format.toneSamples()), fadeSamples_(format.fadeSamples()) {}

void ToneSynth::start(int value) {
    if (!sounding_) {
        pending_ = false;
        begin(value);
        return;
    }
    // Release what sounds now over one fade; the new byte follows it.
    end_ = std::min(end_, position_ + fadeSamples_ + 1);
    pending_ = true;
    pendingValue_ = value;
}

void ToneSynth::begin(int value) {
    const ToneVoice voice = toneVoice(value);
    partials_.clear();
    if (voice.frequency > 0) {
        // Odd partials only: 1/n^2 with alternating signs gives a triangle, 1/n a square.
        for (int n = 1; n * voice.frequency <= kTopFrequency; n += 2) {
            const double a = voice.timbre == Timbre::Triangle
                                 ? ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (n * n)
                                 : 1.0 / n;
            partials_.push_back({n, a});
        }
        // Scale the partials so that the wave's peak is exactly 1.
        double peak = 0;
        constexpr int kProbe = 720;
        for (int i = 0; i < kProbe; ++i) {
            const double x = 2 * std::numbers::pi * i / kProbe;
            double s = 0;
            for (const Partial& p : partials_) s += p.amplitude * std::sin(p.harmonic * x);
            peak = std::max(peak, std::abs(s));
        }
        for (Partial& p : partials_) p.amplitude /= peak;
    }
    sounding_ = true;
    position_ = 0;
    end_ = toneSamples_;
    phase_ = 0;
    step_ = voice.frequency / format_.sampleRate;
}

double ToneSynth::envelope() const {
    auto fade = [this](long k) {
        return k >= fadeSamples_
                   ? 1.0
                   : 0.5 * (1 - std::cos(std::numbers::pi * double(k) / double(fadeSamples_)));
    };
    return std::min(fade(position_), fade(end_ - 1 - position_));
}

void ToneSynth::render(std::span<std::int16_t> out) {
    const double gain = format_.level * 32767.0;
    for (std::int16_t& sample : out) {
        if (!sounding_ && pending_) {
            pending_ = false;
            begin(pendingValue_);
        }
        if (!sounding_) {
            sample = 0;
            continue;
        }
        double s = 0;
        if (!partials_.empty()) {
            const double x = 2 * std::numbers::pi * phase_;
            for (const Partial& p : partials_) s += p.amplitude * std::sin(p.harmonic * x);
            s *= envelope();
        }
        sample = static_cast<std::int16_t>(std::lround(s * gain));
        phase_ += step_;
        if (phase_ >= 1) phase_ -= 1;
        if (++position_ >= end_) sounding_ = false;
    }
}

void ToneTimeline::add(int value, double sent, long lead) {
    if (!anchored_) {
        anchored_ = true;
        anchorSample_ = rendered_ + lead;
        anchorTime_ = sent;
    }
    long long at = anchorSample_ + std::llround((sent - anchorTime_) * format_.sampleRate);
    if (at < rendered_) {
        // Late (the device held the audio thread up): start now, and keep the rhythm of the
        // bytes that follow from here.
        anchorSample_ += rendered_ - at;
        at = rendered_;
    }
    queue_.push_back({value, at});
}

void ToneTimeline::render(std::span<std::int16_t> block) {
    std::size_t done = 0;
    while (!queue_.empty() &&
           queue_.front().at < rendered_ + static_cast<long long>(block.size())) {
        const auto upTo = std::size_t(std::max(0LL, queue_.front().at - rendered_));
        synth_.render(block.subspan(done, upTo - std::min(upTo, done)));
        done = std::max(done, upTo);
        synth_.start(queue_.front().value);
        queue_.pop_front();
    }
    synth_.render(block.subspan(done));
    rendered_ += static_cast<long long>(block.size());
}

std::vector<std::int16_t> renderCues(std::span<const ToneCue> cues, const ToneFormat& format) {
    long totalCounts = 0;
    for (const ToneCue& cue : cues) totalCounts += cue.waitCounts;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(format.samplesFor(totalCounts)));
    ToneSynth synth(format);
    long counts = 0;
    std::size_t done = 0;
    for (std::size_t i = 0; i <= cues.size(); ++i) {
        // Each cue starts at the sample its count falls on, so no rounding adds up.
        const std::size_t at = std::min(samples.size(), std::size_t(format.samplesFor(counts)));
        synth.render(std::span(samples).subspan(done, at - done));
        done = at;
        if (i == cues.size()) break;
        synth.start(cues[i].value);
        counts += cues[i].waitCounts;
    }
    synth.render(std::span(samples).subspan(done));
    return samples;
}

std::vector<ToneCue> pegStepCues(int player) {
    const int first = player == 1 ? kComputerFirst : kUserFirst;
    const int count = player == 1 ? int(kComputerNotes.size()) : int(kUserNotes.size());
    std::vector<ToneCue> cues;
    for (int v = first; v < first + count; ++v) cues.push_back({v, kToneCounts});
    cues.back().waitCounts += 200;
    return cues;
}

}  // namespace crib
