#include "host/pulse_tone_port.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string_view>

#include "host/pulse_library.hpp"

namespace crib {

namespace {

using Clock = std::chrono::steady_clock;

// A byte that has waited longer than this for the audio thread is no longer worth playing.
constexpr auto kStale = std::chrono::milliseconds(100);
// After the last tone the stream goes on with silence for this long, so the short gaps of a
// peg move do not let it run dry; then the audio thread sleeps until the next byte.
constexpr double kIdleSeconds = 0.25;
// How long the port waits for its last tone when it closes, and for a server to answer.
constexpr auto kClosePatience = std::chrono::milliseconds(500);
constexpr auto kOpenPatience = std::chrono::milliseconds(1500);

class PulseSink : public AudioSink {
  public:
    explicit PulseSink(std::unique_ptr<PulseStream> stream) : stream_(std::move(stream)) {}
    bool write(const std::int16_t* samples, std::size_t count) override {
        return stream_->write(samples, count);
    }
    void drain() override { stream_->drain(); }

  private:
    std::unique_ptr<PulseStream> stream_;
};

bool isSet(const char* value) { return value && *value; }

// While the sound library looks for a server it may complain on standard error (of a runtime
// directory it cannot use, say), which is the game's screen; those complaints go nowhere
// instead. Held on the thread that opens the port, before the game starts: nothing else
// writes to standard error meanwhile, and it is back before anything can.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_;
};

}  // namespace

struct StreamTonePort::Shared {
    struct Entry {
        int value;
        Clock::time_point sent;
    };
    ToneFormat format;
    std::array<Entry, kRingSize> ring{};
    std::atomic<std::uint32_t> head{0};  // advanced by the audio thread
    std::atomic<std::uint32_t> tail{0};  // advanced by send()
    std::atomic<std::uint32_t> wake{0};  // bumped for every byte and for the stop
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::atomic<long> dropped{0};
    std::atomic<long> played{0};

    // The audio thread's life, watched only when the port opens and closes.
    enum class State { Opening, Running, Finished };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Opening;
    std::string why;

    void setState(State s) {
        {
            std::lock_guard lock(mutex);
            state = s;
        }
        changed.notify_all();
    }
    void requestStop() {
        stop.store(true);
        wake.fetch_add(1, std::memory_order_release);
        wake.notify_all();
    }
};

namespace {

// Runs with every signal blocked from its first instruction on (start() creates it so): the
// signals are for the game's thread, where the terminal host handles them. The sound library's
// own threads start from here and inherit the mask.
void runAudio(std::shared_ptr<StreamTonePort::Shared> shared, StreamTonePort::SinkOpener open) {
    std::string why;
    std::unique_ptr<AudioSink> sink = open(&why);
    if (!sink) {
        {
            std::lock_guard lock(shared->mutex);
            shared->why = why;
        }
        shared->failed.store(true);
        shared->setState(StreamTonePort::Shared::State::Finished);
        return;
    }
    shared->setState(StreamTonePort::Shared::State::Running);

    // A byte is heard this long after it was sent: long enough for the audio thread to learn
    // of the bytes of a run, one block late at worst, before their turn comes.
    const ToneFormat& format = shared->format;
    const long block = long(StreamTonePort::kBlockSamples);
    const long lead = block + format.sampleRate / 500;
    const long leadWhenDry =
        lead + std::lround(StreamTonePort::kLatencySeconds * format.sampleRate);
    ToneTimeline timeline(format);
    std::array<std::int16_t, StreamTonePort::kBlockSamples> samples{};
    const long idleLimit = std::lround(kIdleSeconds * format.sampleRate);
    long idle = idleLimit;  // nothing to play yet: do not start the stream on silence
    for (;;) {
        const std::uint32_t seen = shared->wake.load(std::memory_order_acquire);
        std::uint32_t head = shared->head.load(std::memory_order_relaxed);
        const std::uint32_t tail = shared->tail.load(std::memory_order_acquire);
        for (; head != tail; ++head) {
            const auto entry = shared->ring[head % StreamTonePort::kRingSize];
            shared->head.store(head + 1, std::memory_order_release);
            if (Clock::now() - entry.sent > kStale) {
                shared->dropped.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            // A stream that ran dry fills its whole buffer before the first tone is heard.
            timeline.add(entry.value,
                         std::chrono::duration<double>(entry.sent.time_since_epoch()).count(),
                         idle >= idleLimit ? leadWhenDry : lead);
            shared->played.fetch_add(1, std::memory_order_relaxed);
        }
        if (timeline.idle()) {
            if (shared->stop.load()) break;
            if (idle >= idleLimit) {
                timeline.reset();
                shared->wake.wait(seen, std::memory_order_acquire);
                continue;
            }
        }
        timeline.render(samples);
        idle = timeline.idle() ? idle + block : 0;
        if (!sink->write(samples.data(), samples.size())) {
            shared->failed.store(true);
            break;
        }
    }
    if (!shared->failed.load()) sink->drain();
    sink.reset();
    shared->setState(StreamTonePort::Shared::State::Finished);
}

}  // namespace

std::unique_ptr<StreamTonePort> StreamTonePort::start(SinkOpener open, const ToneFormat& format,
                                                      std::chrono::milliseconds patience,
                                                      std::string* why) {
    auto shared = std::make_shared<Shared>();
    shared->format = format;
    // The new thread takes the mask of the thread that creates it: every signal blocked, so
    // that none is ever delivered to it, not even before it runs. The caller's mask comes back.
    sigset_t all, callers;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &callers);
    std::thread thread;
    try {
        thread = std::thread(runAudio, shared, std::move(open));
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &callers, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &callers, nullptr);
    std::unique_lock lock(shared->mutex);
    const bool answered = shared->changed.wait_for(
        lock, patience, [&] { return shared->state != Shared::State::Opening; });
    if (answered && shared->state == Shared::State::Running) {
        lock.unlock();
        return std::unique_ptr<StreamTonePort>(new StreamTonePort(shared, std::move(thread)));
    }
    if (why) *why = answered ? shared->why : "the sound server did not answer in time";
    lock.unlock();
    shared->requestStop();
    if (answered)
        thread.join();
    else
        thread.detach();  // it stops by itself once the server answers
    return nullptr;
}

StreamTonePort::~StreamTonePort() {
    shared_->requestStop();
    std::unique_lock lock(shared_->mutex);
    const bool finished = shared_->changed.wait_for(
        lock, kClosePatience, [&] { return shared_->state == Shared::State::Finished; });
    lock.unlock();
    // A device that hangs keeps its thread; the thread holds what it uses and ends with it.
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

void StreamTonePort::send(int value) {
    Shared& s = *shared_;
    if (s.failed.load(std::memory_order_relaxed)) return;
    const std::uint32_t tail = s.tail.load(std::memory_order_relaxed);
    if (tail - s.head.load(std::memory_order_acquire) >= kRingSize) {
        s.dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    s.ring[tail % kRingSize] = {value, Clock::now()};
    s.tail.store(tail + 1, std::memory_order_release);
    s.wake.fetch_add(1, std::memory_order_release);
    s.wake.notify_one();
}

long StreamTonePort::dropped() const { return shared_->dropped.load(); }
long StreamTonePort::played() const { return shared_->played.load(); }

bool soundWanted(const std::function<const char*(const char*)>& getenv, bool stdoutIsTerminal,
                 std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    const char* setting = getenv("CRIB_SOUND");
    const std::string_view choice = setting ? setting : "";
    if (choice == "off") return no("silent: CRIB_SOUND=off");
    if (choice == "on") return true;
    // A tone would play on the far machine's speakers, or on none.
    if (isSet(getenv("SSH_CONNECTION")) || isSet(getenv("SSH_TTY")))
        return no("silent: a remote session (ssh)");
    if (!stdoutIsTerminal) return no("silent: standard output is not a terminal");
    return true;
}

std::unique_ptr<TonePort> openTonePort(double tickSeconds, std::string* why) {
    std::string reason;
    if (soundWanted([](const char* name) { return std::getenv(name); }, isatty(STDOUT_FILENO) == 1,
                    &reason)) {
        ToneFormat format;
        format.tickSeconds = tickSeconds;
        auto open = [rate = format.sampleRate](std::string* whyNot) -> std::unique_ptr<AudioSink> {
            PulseStream::Options options;
            options.sampleRate = rate;
            options.latencySeconds = StreamTonePort::kLatencySeconds;
            options.blockBytes = StreamTonePort::kBlockSamples * sizeof(std::int16_t);
            auto stream = PulseStream::open(options, whyNot);
            if (!stream) return nullptr;
            return std::make_unique<PulseSink>(std::move(stream));
        };
        try {
            // The library's complaints while it connects go nowhere; once the wait is over,
            // standard error is the game's again, answer or not.
            QuietStandardError quiet;
            if (auto port = StreamTonePort::start(open, format, kOpenPatience, &reason)) {
                if (why) *why = "sound: PulseAudio";
                return port;
            }
        } catch (const std::exception& e) {  // no thread to be had: no sound either
            reason = e.what();
        }
        reason = "silent: " + reason;
    }
    if (why) *why = reason;
    return std::make_unique<SilentTonePort>();
}

}  // namespace crib
