#pragma once
// The sound of output port 80. Each tone byte becomes a short tone that lasts until the next
// byte arrives or for the 60-count wait that follows it, whichever ends first. The computer's
// bytes 148 to 159 climb a major scale in a soft triangle voice, the user's bytes 175 to 191
// climb a pentatonic scale in a soft square voice, so a peg step of either player is heard as
// that player's run. Every voice is built from sine partials below kTopFrequency, at a modest
// level, with raised-cosine fades so that no tone starts or stops with a click.
//
// Pure code: values in, samples out. The live port (pulse_tone_port.hpp) feeds the same
// synthesizer from its audio thread; renderCues does it offline for the tests and tools.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace crib {

// The wait that follows every tone byte of a peg step, and the longest a tone sounds.
inline constexpr long kToneCounts = 60;
// No partial of any voice lies above this frequency (Hz).
inline constexpr double kTopFrequency = 2000.0;

struct ToneFormat {
    int sampleRate = 48000;
    double tickSeconds = 1.0 / 2250;  // one count of a wait
    double level = 0.2;               // peak of a tone, as a fraction of full scale
    double fadeSeconds = 0.003;       // attack and release of every tone

    long samplesFor(long counts) const;
    long toneSamples() const { return samplesFor(kToneCounts); }
    long fadeSamples() const;
};

enum class Timbre { Triangle, Square };

struct ToneVoice {
    double frequency = 0;  // Hz; 0 for a byte that makes no sound (a rest of the same length)
    Timbre timbre = Timbre::Triangle;
};

// The voice of one tone byte.
ToneVoice toneVoice(int value);

// A streaming synthesizer: start() a byte, render() samples; silence while idle.
class ToneSynth {
  public:
    explicit ToneSynth(const ToneFormat& format);

    // A new byte. A tone still sounding is released over one fade first, and the new one
    // follows it; of several bytes that arrive within one release only the last is heard.
    void start(int value);
    bool idle() const { return !sounding_ && !pending_; }
    void render(std::span<std::int16_t> out);

  private:
    struct Partial {
        int harmonic;
        double amplitude;
    };
    void begin(int value);
    double envelope() const;

    ToneFormat format_;
    long toneSamples_;
    long fadeSamples_;
    bool sounding_ = false;
    bool pending_ = false;
    int pendingValue_ = 0;
    long position_ = 0;  // samples since the tone began
    long end_ = 0;       // the tone's last sample + 1
    double phase_ = 0;   // of the fundamental, in cycles
    double step_ = 0;    // cycles per sample
    std::vector<Partial> partials_;
};

// The live port's synthesizer. The audio thread works a block at a time and hears of a byte
// only between two blocks; the timeline starts each tone at the sample its byte's send time
// falls on, so the run keeps the rhythm of the game's waits, each tone its full length.
class ToneTimeline {
  public:
    explicit ToneTimeline(const ToneFormat& format) : format_(format), synth_(format) {}

    // A byte sent at `sent` (seconds, on a steady clock). The first byte after a reset starts
    // `lead` samples after those rendered so far; every later byte starts where its time
    // falls after the first one's, or at once if that has already been rendered.
    void add(int value, double sent, long lead);
    // Nothing waiting and nothing sounding.
    bool idle() const { return queue_.empty() && synth_.idle(); }
    // The next block of samples.
    void render(std::span<std::int16_t> block);
    // The stream has run dry: the next byte begins a new run.
    void reset() { anchored_ = false; }

  private:
    struct Queued {
        int value;
        long long at;  // sample
    };
    ToneFormat format_;
    ToneSynth synth_;
    std::deque<Queued> queue_;
    long long rendered_ = 0;
    bool anchored_ = false;
    long long anchorSample_ = 0;
    double anchorTime_ = 0;
};

// What the port hears: a byte, then the wait (in counts) before anything else happens.
struct ToneCue {
    int value;
    long waitCounts;
};

// The sound of a run of cues, from the first byte to the end of the last wait.
std::vector<std::int16_t> renderCues(std::span<const ToneCue> cues, const ToneFormat& format);

// The cues of one peg step of a player (1, the computer, or 2, the user): the player's run
// of bytes, each with its 60-count wait, and the 200-count wait of the step after the last.
std::vector<ToneCue> pegStepCues(int player);

}  // namespace crib
