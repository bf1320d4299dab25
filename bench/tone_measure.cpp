// Plays peg moves through port 80 with the real waits, and measures what the sound costs.
//
//   tone-measure [cpu] [HOLES]       a computer's move of HOLES holes (12), silent and then
//                                    through the sound port: CPU time and wall time of each
//   tone-measure play P:N...         moves of N holes by player P (1 computer, 2 user) in turn
//                                    through the sound port, as the game would play them
//   tone-measure check FILE [P:N...] reads FILE (raw 16-bit mono samples at 48 kHz, as parec
//                                    writes them) and checks that it holds the tones of those
//                                    moves at their pitches, or none without moves: exit 0
//                                    when it does, 1 otherwise
//   tone-measure latency [SOURCE]    single tones, each timed from its byte to its first sound
//                                    in SOURCE (null.monitor), recorded by this program
//
// The sound port is the game's: CRIB_SOUND=on asks for it even without a terminal.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/pulse_library.hpp"
#include "host/pulse_tone_port.hpp"
#include "host/tone_listen.hpp"
#include "host/tone_synth.hpp"

namespace {

using namespace crib;
using Clock = std::chrono::steady_clock;

// One count of a wait, as the terminal host sleeps it: 2250 counts to the second.
constexpr double kTick = 1.0 / 2250;

struct Move {
    int player;
    int holes;
};

bool parseMoves(int argc, char** argv, int first, std::vector<Move>& moves) {
    for (int i = first; i < argc; ++i) {
        int player = 0, holes = 0;
        if (std::sscanf(argv[i], "%d:%d", &player, &holes) != 2 || (player != 1 && player != 2) ||
            holes < 1) {
            std::fprintf(stderr, "tone-measure: a move is PLAYER:HOLES, as 1:12, not %s\n",
                         argv[i]);
            return false;
        }
        moves.push_back({player, holes});
    }
    return true;
}

void sleepCounts(long counts) {
    std::this_thread::sleep_for(std::chrono::duration<double>(counts * kTick));
}

// The longest and the total time spent in send(): what the port costs the game's thread.
struct SendTimes {
    Clock::duration longest{};
    Clock::duration total{};
    long sends = 0;
};

// Each hole of a move sends the player's run of bytes with its waits, as the board does.
void playMove(TonePort& port, const Move& move, SendTimes* times = nullptr) {
    for (int hole = 0; hole < move.holes; ++hole)
        for (const ToneCue& cue : pegStepCues(move.player)) {
            const auto before = Clock::now();
            port.send(cue.value);
            if (times) {
                const auto took = Clock::now() - before;
                times->longest = std::max(times->longest, took);
                times->total += took;
                ++times->sends;
            }
            sleepCounts(cue.waitCounts);
        }
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // every thread of the process, the sound library's too
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void measureMove(const char* label, TonePort& port, const Move& move) {
    SendTimes times;
    const double cpu0 = cpuSeconds();
    const auto wall0 = Clock::now();
    playMove(port, move, &times);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double cpu = cpuSeconds() - cpu0;
    using Micro = std::chrono::duration<double, std::micro>;
    std::printf(
        "%-7s move of %d holes: wall %.3f s, CPU %.2f ms (%.3f %% of one core); "
        "send() %.2f us on average, %.2f us at most\n",
        label, move.holes, wall, cpu * 1e3, 100 * cpu / wall,
        Micro(times.total).count() / double(std::max(1L, times.sends)),
        Micro(times.longest).count());
}

int cpuMode(int holes) {
    const Move move{1, holes};
    SilentTonePort silent;
    measureMove("silent", silent, move);
    std::string why;
    const double cpu0 = cpuSeconds();
    const auto wall0 = Clock::now();
    auto port = openTonePort(kTick, &why);
    std::printf("port: %s (opened in %.1f ms, CPU %.2f ms)\n", why.c_str(),
                std::chrono::duration<double, std::milli>(Clock::now() - wall0).count(),
                (cpuSeconds() - cpu0) * 1e3);
    measureMove("sound", *port, move);
    if (auto* live = dynamic_cast<StreamTonePort*>(port.get()))
        std::printf("tones played %ld, dropped %ld\n", live->played(), live->dropped());
    return 0;
}

int playMode(const std::vector<Move>& moves) {
    std::string why;
    auto port = openTonePort(kTick, &why);
    std::printf("port: %s\n", why.c_str());
    for (const Move& move : moves) playMove(*port, move);
    if (auto* live = dynamic_cast<StreamTonePort*>(port.get()))
        std::printf("tones played %ld, dropped %ld\n", live->played(), live->dropped());
    return 0;
}

int checkMode(const char* file, const std::vector<Move>& moves) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tone-measure: cannot read %s\n", file);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    const ToneFormat format;
    const std::vector<HeardTone> heard = listenForTones(samples, format.sampleRate);

    std::vector<int> expected;
    for (const Move& move : moves)
        for (int hole = 0; hole < move.holes; ++hole)
            for (const ToneCue& cue : pegStepCues(move.player)) expected.push_back(cue.value);

    std::printf("recording: %.2f s; heard %zu tones, expected %zu\n",
                double(samples.size()) / format.sampleRate, heard.size(), expected.size());
    int wrong = 0;
    for (std::size_t i = 0; i < std::max(heard.size(), expected.size()); ++i) {
        const double want = i < expected.size() ? toneVoice(expected[i]).frequency : 0;
        const double got = i < heard.size() ? heard[i].frequency : 0;
        const bool ok = want > 0 && got > 0 && std::abs(got - want) <= 0.02 * want;
        if (!ok || i < 3)
            std::printf("  tone %3zu: expected %7.1f Hz, heard %7.1f Hz%s\n", i + 1, want, got,
                        ok ? "" : "   <-- wrong");
        wrong += !ok;
    }
    // Each hole's run, from its first tone to the end of its last, against the counts.
    std::size_t at = 0;
    for (const Move& move : moves) {
        const std::size_t run = pegStepCues(move.player).size();
        for (int hole = 0; hole < move.holes && at + run <= heard.size(); ++hole, at += run) {
            if (hole > 0) continue;
            const double heardMs =
                (heard[at + run - 1].end - heard[at].start) * 1e3 / format.sampleRate;
            std::printf(
                "  player %d, first hole: %zu tones over %.1f ms (%ld counts of tones = "
                "%.1f ms)\n",
                move.player, run, heardMs, long(run) * kToneCounts,
                run * kToneCounts * kTick * 1e3);
        }
    }
    if (wrong)
        std::printf("%d tones missing or at the wrong pitch\n", wrong);
    else if (expected.empty())
        std::printf("no tone arrived, as none should\n");
    else
        std::printf("every tone arrived at its pitch\n");
    return wrong ? 1 : 0;
}

// Records a source on its own thread, noting for each block when its last sample was heard.
class Recorder {
  public:
    static constexpr double kRate = 48000;
    explicit Recorder(const char* source) {
        PulseStream::Options options;
        options.direction = PulseStream::Direction::Record;
        options.device = source;
        options.streamName = "tone-measure";
        options.sampleRate = int(kRate);
        options.latencySeconds = 0.005;
        stream_ = PulseStream::open(options, &why_);
        if (stream_) thread_ = std::thread([this] { run(); });
    }
    ~Recorder() { stop(); }
    bool ok() const { return stream_ != nullptr; }
    const std::string& why() const { return why_; }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (marks_.empty()) return;
        std::vector<Clock::duration> origins;
        for (const Mark& mark : marks_)
            origins.push_back(mark.heard.time_since_epoch() -
                              std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(double(mark.end) / kRate)));
        std::nth_element(origins.begin(), origins.begin() + origins.size() / 2, origins.end());
        origin_ = Clock::time_point(origins[origins.size() / 2]);
    }
    // The time a sample reached the source. Every block tells when its last sample did (the
    // time it was read less the latency the server reports); the median of what they say
    // about the first sample is taken, so a block read late does not count.
    Clock::time_point timeOf(std::size_t sample) const {
        return origin_ + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(double(sample) / kRate));
    }
    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    struct Mark {
        std::size_t end;
        Clock::time_point heard;
    };
    void run() {
        std::vector<std::int16_t> block(240);
        while (!stop_ && stream_->read(block.data(), block.size())) {
            const auto now = Clock::now();
            const long long latency = stream_->latencyMicroseconds();
            samples_.insert(samples_.end(), block.begin(), block.end());
            marks_.push_back(
                {samples_.size(), now - std::chrono::microseconds(std::max(0LL, latency))});
        }
    }
    std::unique_ptr<PulseStream> stream_;
    std::string why_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::vector<std::int16_t> samples_;
    std::vector<Mark> marks_;
    Clock::time_point origin_{};
};

int latencyMode(const char* source) {
    Recorder recorder(source);
    if (!recorder.ok()) {
        std::printf("cannot record %s: %s\n", source, recorder.why().c_str());
        return 1;
    }
    std::string why;
    auto port = openTonePort(kTick, &why);
    std::printf("port: %s\n", why.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<Clock::time_point> sent;
    for (int probe = 0; probe < 20; ++probe) {
        sent.push_back(Clock::now());
        port->send(probe % 2 ? 175 : 148);
        sleepCounts(kToneCounts);
        // Long enough for the port to fall idle, as between two moves of the game.
        std::this_thread::sleep_for(std::chrono::milliseconds(probe < 10 ? 100 : 400));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    port.reset();
    recorder.stop();

    const auto& samples = recorder.samples();
    std::vector<double> latencies;
    std::size_t from = 0;
    for (std::size_t probe = 0; probe < sent.size(); ++probe) {
        // Search from a little before the byte was sent, so a clock that reads early shows.
        while (from < samples.size() &&
               recorder.timeOf(from) < sent[probe] - std::chrono::milliseconds(20))
            ++from;
        std::size_t onset = from;
        while (onset < samples.size() && std::abs(int(samples[onset])) < 16) ++onset;
        if (onset == samples.size()) break;
        const double ms =
            std::chrono::duration<double, std::milli>(recorder.timeOf(onset) - sent[probe]).count();
        latencies.push_back(ms);
        from = onset + std::size_t(ToneFormat{}.toneSamples());
    }
    if (latencies.empty()) {
        std::printf("no tone reached %s\n", source);
        return 1;
    }
    std::printf(
        "latency from a byte to its sound in %s, %zu tones (after 100 ms / 400 ms of "
        "silence):\n  ",
        source, latencies.size());
    for (double ms : latencies) std::printf(" %.1f", ms);
    std::sort(latencies.begin(), latencies.end());
    std::printf(" ms\n  min %.1f ms, median %.1f ms, max %.1f ms\n", latencies.front(),
                latencies[latencies.size() / 2], latencies.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "cpu";
    std::vector<Move> moves;
    if (mode == "cpu") return cpuMode(argc > 2 ? std::max(1, std::atoi(argv[2])) : 12);
    if (mode == "play" && argc > 2 && parseMoves(argc, argv, 2, moves)) return playMode(moves);
    if (mode == "check" && argc > 2 && parseMoves(argc, argv, 3, moves))
        return checkMode(argv[2], moves);
    if (mode == "latency") return latencyMode(argc > 2 ? argv[2] : "null.monitor");
    std::fprintf(stderr,
                 "usage: tone-measure [cpu [HOLES]] | play P:N... | check FILE [P:N...] | "
                 "latency [SOURCE]\n");
    return 2;
}
