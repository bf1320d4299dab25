/*
 * Finds a running sound server and exchanges 16-bit mono samples with it through a library loaded
 * at run time. Opening a stream first fills a process-wide table of library functions, once, then
 * works out the server's address from the environment and the socket files, then asks for a stream
 * with buffer sizes derived from the options. A step that fails yields a null stream, with the
 * reason if the caller wants it. An open stream holds a pointer to the shared table and owns the
 * library's handle, and its methods reduce the library's error returns to false or -1.
 */
#include "host/pulse_library.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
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
    // Nothing checks F against the real function, so the aliases above must match the C signatures
    // exactly. A missing symbol comes back as null.
    return reinterpret_cast<F>(dlsym(library, name));
}

bool isSet(const char* value) { return value && *value; }

// A file that is missing or unreadable gives an empty string, which lets open() fall through to
// its second path.
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool isSocketFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a socket reached through a linked folder counts. Success shows that
    // the socket exists, not that a server is listening.
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

std::string soundServerAddress(const std::function<const char*(const char*)>& getenv,
                               const std::string& machineId,
                               const std::function<bool(const std::string&)>& isSocket) {
    // Taken as it stands, with no socket check. A variable that is set but empty counts as unset.
    if (const char* server = getenv("PULSE_SERVER"); isSet(server)) return server;
    std::string places[2];
    // The first variable that is set decides, even if its socket is missing: with
    // PULSE_RUNTIME_PATH set, XDG_RUNTIME_DIR is not consulted.
    if (const char* runtime = getenv("PULSE_RUNTIME_PATH"); isSet(runtime))
        places[0] = std::string(runtime) + "/native";
    else if (const char* runtime = getenv("XDG_RUNTIME_DIR"); isSet(runtime))
        places[0] = std::string(runtime) + "/pulse/native";
    else if (!machineId.empty()) {
        // Without a runtime folder a server of the user's keeps its socket in a folder that a
        // link in the user's settings names.
        const char* config = getenv("XDG_CONFIG_HOME");
        const char* home = getenv("HOME");
        if (isSet(config))
            places[0] = std::string(config) + "/pulse/" + machineId + "-runtime/native";
        else if (isSet(home))
            places[0] = std::string(home) + "/.config/pulse/" + machineId + "-runtime/native";
    }
    places[1] = "/run/pulse/native";  // a server of the whole system
    std::string address;
    for (const std::string& place : places) {
        if (place.empty() || !isSocket(place)) continue;
        // With both sockets present the user's comes first, as in
        // "unix:/run/user/1000/pulse/native unix:/run/pulse/native".
        if (!address.empty()) address += ' ';
        address += "unix:" + place;
    }
    return address;
}

struct PulseStream::Api {
    SimpleNew simpleNew = nullptr;
    SimpleFree simpleFree = nullptr;
    SimpleWrite simpleWrite = nullptr;
    SimpleRead simpleRead = nullptr;
    SimpleDrain simpleDrain = nullptr;
    SimpleGetLatency simpleGetLatency = nullptr;
    Strerror strerror = nullptr;
    // Empty means the table is usable. It is written only inside call_once, so later reads need no
    // lock.
    std::string failure;
};

std::unique_ptr<PulseStream> PulseStream::open(const Options& options, std::string* why) {
    // Loaded once and kept for the life of the process: an audio thread that outlives its
    // port may still be inside the library.
    static Api api;
    static std::once_flag loaded;
    // Callers arriving together wait here for the first to finish. A failure sticks: later calls
    // report it again without another attempt to load.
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
        // Optional, so the check below leaves it out; without it only the error text is lost.
        api.strerror = symbol<Strerror>(library, "pa_strerror");  // from libpulse.so.0
        if (!api.simpleNew || !api.simpleFree || !api.simpleWrite || !api.simpleRead ||
            !api.simpleDrain || !api.simpleGetLatency)
            api.failure = "libpulse-simple.so.0 lacks the simple API";
    });
    if (!api.failure.empty()) {
        if (why) *why = api.failure;
        return nullptr;
    }

    std::string machineId = firstLine("/etc/machine-id");
    if (machineId.empty()) machineId = firstLine("/var/lib/dbus/machine-id");
    const std::string server = soundServerAddress(
        [](const char* name) { return std::getenv(name); }, machineId, isSocketFile);
    if (server.empty()) {
        if (why) *why = "no sound server";
        return nullptr;
    }

    const PaSampleType sampleType{kPaSampleS16LE, std::uint32_t(options.sampleRate), 1};
    // The cast drops any fraction of a sample before doubling, so the size stays a whole number of
    // 2-byte samples: 0.03 s at 48000 Hz is 1440 samples, 2880 bytes.
    const auto latencyBytes =
        static_cast<std::uint32_t>(options.latencySeconds * options.sampleRate) * 2;
    const bool playback = options.direction == Direction::Playback;
    // Fields left at this value are for the server to choose.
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
        api.simpleNew(server.c_str(), "crib", playback ? kPaStreamPlayback : kPaStreamRecord,
                      options.device, options.streamName, &sampleType, nullptr, &attr, &error);
    if (!handle) {
        if (why) {
            *why = "no sound server";
            if (api.strerror) *why += std::string(" (") + api.strerror(error) + ")";
        }
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. The static table outlives the stream
    // that points to it.
    return std::unique_ptr<PulseStream>(new PulseStream(&api, handle));
}

// Does not wait for queued samples; call drain() first if the end must be heard.
PulseStream::~PulseStream() { api_->simpleFree(handle_); }

bool PulseStream::write(const std::int16_t* samples, std::size_t count) {
    int error = 0;
    // The library counts bytes, callers count samples: 480 samples go out as 960 bytes.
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
    // The library reports failure as the largest unsigned value, so it is tested before the
    // conversion to signed.
    return usec == static_cast<std::uint64_t>(-1) ? -1 : static_cast<long long>(usec);
}

}  // namespace crib
