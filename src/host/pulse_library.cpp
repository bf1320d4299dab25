#include "host/pulse_library.hpp"

#include <dlfcn.h>

#include <mutex>

namespace crib {

namespace {

// The few declarations of <pulse/simple.h> that crib uses, laid out as the library has them.
enum PaSampleFormat { kPaSampleS16LE = 3 };
enum PaStreamDirection { kPaStreamPlayback = 1, kPaStreamRecord = 2 };
struct PaSampleType {
    int format;
    std::uint32_t rate;
    std::uint8_t channels;
};
struct PaBufferAttr {
    std::uint32_t maxlength, tlength, prebuf, minreq, fragsize;
};
constexpr std::uint32_t kPaDefault = static_cast<std::uint32_t>(-1);

using SimpleNew = void* (*)(const char* server, const char* name, int dir, const char* dev,
                            const char* streamName, const PaSampleType* type, const void* map,
                            const PaBufferAttr* attr, int* error);
using SimpleFree = void (*)(void* s);
using SimpleWrite = int (*)(void* s, const void* data, std::size_t bytes, int* error);
using SimpleRead = int (*)(void* s, void* data, std::size_t bytes, int* error);
using SimpleDrain = int (*)(void* s, int* error);
using SimpleGetLatency = std::uint64_t (*)(void* s, int* error);
using Strerror = const char* (*)(int error);

template <class F>
F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

struct PulseStream::Api {
    SimpleNew simpleNew = nullptr;
    SimpleFree simpleFree = nullptr;
    SimpleWrite simpleWrite = nullptr;
    SimpleRead simpleRead = nullptr;
    SimpleDrain simpleDrain = nullptr;
    SimpleGetLatency simpleGetLatency = nullptr;
    Strerror strerror = nullptr;
    std::string failure;
};

std::unique_ptr<PulseStream> PulseStream::open(const Options& options, std::string* why) {
    // Loaded once and kept for the life of the process: an audio thread that outlives its
    // port may still be inside the library.
    static Api api;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            api.failure = "no libpulse-simple.so.0";
            return;
        }
        api.simpleNew = symbol<SimpleNew>(library, "pa_simple_new");
        api.simpleFree = symbol<SimpleFree>(library, "pa_simple_free");
        api.simpleWrite = symbol<SimpleWrite>(library, "pa_simple_write");
        api.simpleRead = symbol<SimpleRead>(library, "pa_simple_read");
        api.simpleDrain = symbol<SimpleDrain>(library, "pa_simple_drain");
        api.simpleGetLatency = symbol<SimpleGetLatency>(library, "pa_simple_get_latency");
        api.strerror = symbol<Strerror>(library, "pa_strerror");  // from libpulse.so.0
        if (!api.simpleNew || !api.simpleFree || !api.simpleWrite || !api.simpleRead ||
            !api.simpleDrain || !api.simpleGetLatency)
            api.failure = "libpulse-simple.so.0 lacks the simple API";
    });
    if (!api.failure.empty()) {
        if (why) *why = api.failure;
        return nullptr;
    }

    const PaSampleType sampleType{kPaSampleS16LE, std::uint32_t(options.sampleRate), 1};
    const auto latencyBytes =
        static_cast<std::uint32_t>(options.latencySeconds * options.sampleRate) * 2;
    const bool playback = options.direction == Direction::Playback;
    PaBufferAttr attr{kPaDefault, kPaDefault, kPaDefault, kPaDefault, kPaDefault};
    if (playback) {
        attr.tlength = latencyBytes;
        attr.minreq = static_cast<std::uint32_t>(options.blockBytes);
        // Play as soon as one block is there: the default waits for a full buffer, which the
        // server may grant smaller than it asks for, and a short first tone then never starts.
        attr.prebuf = attr.minreq;
    } else {
        attr.fragsize = latencyBytes;
    }
    int error = 0;
    void* handle =
        api.simpleNew(nullptr, "crib", playback ? kPaStreamPlayback : kPaStreamRecord,
                      options.device, options.streamName, &sampleType, nullptr, &attr, &error);
    if (!handle) {
        if (why) {
            *why = "no sound server";
            if (api.strerror) *why += std::string(" (") + api.strerror(error) + ")";
        }
        return nullptr;
    }
    return std::unique_ptr<PulseStream>(new PulseStream(&api, handle));
}

PulseStream::~PulseStream() { api_->simpleFree(handle_); }

bool PulseStream::write(const std::int16_t* samples, std::size_t count) {
    int error = 0;
    return api_->simpleWrite(handle_, samples, count * sizeof *samples, &error) >= 0;
}

bool PulseStream::read(std::int16_t* samples, std::size_t count) {
    int error = 0;
    return api_->simpleRead(handle_, samples, count * sizeof *samples, &error) >= 0;
}

bool PulseStream::drain() {
    int error = 0;
    return api_->simpleDrain(handle_, &error) >= 0;
}

long long PulseStream::latencyMicroseconds() {
    int error = 0;
    const std::uint64_t usec = api_->simpleGetLatency(handle_, &error);
    return usec == static_cast<std::uint64_t>(-1) ? -1 : static_cast<long long>(usec);
}

}  // namespace crib
