#pragma once
// The live tone port: port 80's bytes played on the desktop's sound server.
//
// send() only puts the byte in a small ring and wakes the audio thread; it never waits for
// the device. The audio thread turns the bytes into samples (tone_synth.hpp) and writes them
// to the sound server, which paces it. A device that is full or slow makes the ring overflow
// and the bytes that do not fit are dropped, so the game keeps its pace with or without sound.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "host/tone_port.hpp"
#include "host/tone_synth.hpp"

namespace crib {

// Where the audio thread puts its samples; opened and used on the audio thread only.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // Blocks while the device is full; false when the device has failed.
    virtual bool write(const std::int16_t* samples, std::size_t count) = 0;
    // Waits until what was written has been heard.
    virtual void drain() {}
};

class StreamTonePort : public TonePort {
  public:
    using SinkOpener = std::function<std::unique_ptr<AudioSink>(std::string* why)>;

    // Samples per write of the audio thread (10 ms at 48 kHz), the latency asked of the
    // sound server, and the bytes the ring holds.
    static constexpr std::size_t kBlockSamples = 480;
    static constexpr double kLatencySeconds = 0.03;
    static constexpr std::uint32_t kRingSize = 64;

    // Starts the audio thread, with every signal blocked, which opens the sink; waits at most
    // `patience` for it. Returns nullptr, with the reason in *why, when the sink cannot be
    // opened in that time.
    static std::unique_ptr<StreamTonePort> start(SinkOpener open, const ToneFormat& format,
                                                 std::chrono::milliseconds patience,
                                                 std::string* why);
    // Lets the last tone finish (a short while at most) and stops the audio thread.
    ~StreamTonePort() override;

    void send(int value) override;

    // Bytes dropped so far: the ring was full, or a byte waited too long to be played.
    long dropped() const;
    // Bytes the audio thread has started as tones.
    long played() const;

    struct Shared;

  private:
    StreamTonePort(std::shared_ptr<Shared> shared, std::thread thread)
        : shared_(std::move(shared)), thread_(std::move(thread)) {}
    std::shared_ptr<Shared> shared_;  // also held by the audio thread, which may outlive us
    std::thread thread_;
};

// Whether the environment asks for sound: CRIB_SOUND=off never, CRIB_SOUND=on always;
// otherwise only on a local session (neither SSH_CONNECTION nor SSH_TTY set) whose standard
// output is a terminal. `getenv` is std::getenv in the game. On false, *why says why not.
bool soundWanted(const std::function<const char*(const char*)>& getenv, bool stdoutIsTerminal,
                 std::string* why = nullptr);

// Port 80 for the terminal host: the live port on the desktop's sound server when sound is
// wanted and a server answers, a SilentTonePort otherwise. tickSeconds is one count of a wait.
// *why, when given, tells which it is. Call it before the terminal host exists, on the thread
// that runs the game: while it waits for the server to answer (1.5 s at most), standard error
// points nowhere, so that the sound library cannot scribble on the screen.
std::unique_ptr<TonePort> openTonePort(double tickSeconds, std::string* why = nullptr);

}  // namespace crib
