#pragma once
// The PulseAudio simple API, loaded at run time from libpulse-simple.so.0 (Debian's
// libpulse0), so that crib neither needs its headers to build nor the library to start.
// PipeWire's PulseAudio server speaks the same protocol.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace crib {

// The sound server to connect to, as the library takes it ("unix:PATH", several separated by
// spaces), or "" when there is none. PULSE_SERVER when it is set; otherwise the sockets of the
// places where a server of the user's or of the system listens, those that exist. The game
// names its server to the library itself, so that the library never starts one of its own
// (autospawn) and never makes a runtime folder (in the home and in /tmp) to look for one.
// `getenv` is std::getenv in the game, `machineId` the contents of /etc/machine-id, and
// `isSocket` tells whether a path is a socket.
std::string soundServerAddress(const std::function<const char*(const char*)>& getenv,
                               const std::string& machineId,
                               const std::function<bool(const std::string&)>& isSocket);

// One stream of 16-bit mono samples to or from the sound server.
class PulseStream {
  public:
    enum class Direction { Playback, Record };
    struct Options {
        Direction direction = Direction::Playback;
        const char* device = nullptr;  // nullptr: the server's default sink or source
        const char* streamName = "peg tones";
        int sampleRate = 48000;
        // The latency asked of the server; a record stream hands over blocks of this length.
        double latencySeconds = 0.03;
        std::size_t blockBytes = 960;  // the writes of a playback stream
    };

    // A stream of the application "crib" on soundServerAddress()'s server, or nullptr with
    // the reason in *why: no library, no server, or a server that refused the stream.
    static std::unique_ptr<PulseStream> open(const Options& options, std::string* why);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Blocking, as the server takes or delivers the samples; false once the stream fails.
    bool write(const std::int16_t* samples, std::size_t count);
    bool read(std::int16_t* samples, std::size_t count);
    // Waits until everything written has played.
    bool drain();
    // What the server reports for the stream: the time a sample takes to be heard (playback)
    // or the time since it was captured (record), in microseconds; -1 when unknown.
    long long latencyMicroseconds();

  private:
    struct Api;
    PulseStream(const Api* api, void* handle) : api_(api), handle_(handle) {}
    const Api* api_;
    void* handle_;
};

}  // namespace crib
