// The live tone port with devices of the tests' making: bytes become tones on the device,
// a full or stuck device never holds the game up, and the environment decides on sound.

#include "host/pulse_tone_port.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/pulse_library.hpp"
#include "host/tone_listen.hpp"

namespace crib {
namespace {

using namespace std::chrono_literals;

// A gate that a device waits at until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int waiting = 0;
    void pass() {
        std::unique_lock lock(mutex);
        ++waiting;
        opened.notify_all();
        opened.wait(lock, [&] { return open; });
    }
    void openUp() {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
    void awaitSomeone() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return waiting > 0; });
    }
};

// A device that plays in real time, as a sound card would, and keeps what it played.
struct Recording {
    std::mutex mutex;
    std::vector<std::int16_t> samples;
    int writes = 0;
    bool drained = false;
};

class RealTimeSink : public AudioSink {
  public:
    RealTimeSink(std::shared_ptr<Recording> recording, int rate)
        : recording_(std::move(recording)), rate_(rate) {}
    bool write(const std::int16_t* samples, std::size_t count) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(double(count) / rate_));
        std::lock_guard lock(recording_->mutex);
        recording_->samples.insert(recording_->samples.end(), samples, samples + count);
        ++recording_->writes;
        return true;
    }
    void drain() override {
        std::lock_guard lock(recording_->mutex);
        recording_->drained = true;
    }

  private:
    std::shared_ptr<Recording> recording_;
    int rate_;
};

// A device that takes one write and then hangs at the gate.
class StuckSink : public AudioSink {
  public:
    explicit StuckSink(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    bool write(const std::int16_t*, std::size_t) override {
        gate_->pass();
        return true;
    }

  private:
    std::shared_ptr<Gate> gate_;
};

TEST(StreamTonePort, BytesReachTheDeviceAsTonesAtTheirPitchesInOrder) {
    ToneFormat format;
    format.tickSeconds = 1.0 / 750;  // long tones: the test's sleeps need not be exact
    auto recording = std::make_shared<Recording>();
    std::string why;
    auto port = StreamTonePort::start(
        [&](std::string*) { return std::make_unique<RealTimeSink>(recording, format.sampleRate); },
        format, 1s, &why);
    ASSERT_TRUE(port) << why;
    const std::vector<int> values = {148, 151, 155, 175, 183, 191};
    for (int v : values) {
        port->send(v);
        std::this_thread::sleep_for(std::chrono::duration<double>(60 * format.tickSeconds));
    }
    port.reset();  // lets the last tone finish

    std::lock_guard lock(recording->mutex);
    EXPECT_TRUE(recording->drained);
    const std::vector<HeardTone> heard = listenForTones(recording->samples, format.sampleRate);
    ASSERT_EQ(heard.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double want = toneVoice(values[i]).frequency;
        EXPECT_NEAR(heard[i].frequency, want, 0.01 * want) << "tone " << i;
    }
}

TEST(StreamTonePort, APortThatHearsNothingWritesNothing) {
    auto recording = std::make_shared<Recording>();
    const ToneFormat format;
    auto port = StreamTonePort::start(
        [&](std::string*) { return std::make_unique<RealTimeSink>(recording, format.sampleRate); },
        format, 1s, nullptr);
    ASSERT_TRUE(port);
    std::this_thread::sleep_for(20ms);
    port.reset();
    EXPECT_EQ(recording->writes, 0);
}

// The device hangs from its first write on: every send still returns at once (a send that
// waited would hang this test), the bytes beyond the ring are dropped, and closing the
// port gives up on the device after a while instead of waiting for it.
TEST(StreamTonePort, AStuckDeviceDropsBytesAndNeverHoldsUpTheGame) {
    auto gate = std::make_shared<Gate>();
    auto port = StreamTonePort::start(
        [&](std::string*) { return std::make_unique<StuckSink>(gate); }, ToneFormat{}, 1s, nullptr);
    ASSERT_TRUE(port);
    port->send(148);
    gate->awaitSomeone();  // the audio thread is stuck in its first write
    const long sends = 1000;
    for (long i = 0; i < sends; ++i) port->send(175 + int(i % 17));
    EXPECT_GE(port->dropped(), sends - long(StreamTonePort::kRingSize));
    EXPECT_LE(port->played(), 1);
    port.reset();    // returns although the device is still stuck
    gate->openUp();  // the abandoned audio thread may now finish on its own
}

TEST(StreamTonePort, ADeviceThatFailsFallsSilent) {
    struct FailingSink : AudioSink {
        bool write(const std::int16_t*, std::size_t) override { return false; }
    };
    auto port = StreamTonePort::start([](std::string*) { return std::make_unique<FailingSink>(); },
                                      ToneFormat{}, 1s, nullptr);
    ASSERT_TRUE(port);
    for (int i = 0; i < 200; ++i) port->send(148 + i % 12);
    port.reset();
}

TEST(StreamTonePort, NoDeviceMeansNoPortAndSaysWhy) {
    std::string why;
    auto port = StreamTonePort::start(
        [](std::string* whyNot) -> std::unique_ptr<AudioSink> {
            *whyNot = "no sound server (Connection refused)";
            return nullptr;
        },
        ToneFormat{}, 1s, &why);
    EXPECT_FALSE(port);
    EXPECT_EQ(why, "no sound server (Connection refused)");
}

TEST(StreamTonePort, AServerThatDoesNotAnswerInTimeMeansNoPort) {
    auto gate = std::make_shared<Gate>();
    std::string why;
    auto port = StreamTonePort::start(
        [gate](std::string*) -> std::unique_ptr<AudioSink> {
            gate->pass();
            return std::make_unique<StuckSink>(gate);
        },
        ToneFormat{}, 20ms, &why);
    EXPECT_FALSE(port);
    EXPECT_EQ(why, "the sound server did not answer in time");
    gate->openUp();  // the late device is opened and closed again by the audio thread alone
}

TEST(SoundWanted, FollowsTheSettingTheSessionAndTheTerminal) {
    const struct {
        std::map<std::string, std::string> env;
        bool terminal;
        bool wanted;
        const char* why;
    } cases[] = {
        {{}, true, true, ""},
        {{}, false, false, "silent: standard output is not a terminal"},
        {{{"SSH_CONNECTION", "10.0.0.1 50000 10.0.0.2 22"}},
         true,
         false,
         "silent: a remote session (ssh)"},
        {{{"SSH_TTY", "/dev/pts/3"}}, true, false, "silent: a remote session (ssh)"},
        {{{"SSH_TTY", ""}}, true, true, ""},
        {{{"CRIB_SOUND", "off"}}, true, false, "silent: CRIB_SOUND=off"},
        {{{"CRIB_SOUND", "on"}}, false, true, ""},
        {{{"CRIB_SOUND", "on"}, {"SSH_TTY", "/dev/pts/3"}}, false, true, ""},
        {{{"CRIB_SOUND", "loud"}}, false, false, "silent: standard output is not a terminal"},
    };
    for (const auto& c : cases) {
        std::string why;
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(soundWanted(getenv, c.terminal, &why), c.wanted) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

// The game names the server to the sound library: only sockets that are there, the user's
// before the system's, and nothing at all when there is none (the library would then look for
// one itself, make folders for it and perhaps start a server of its own).
TEST(SoundServerAddress, NamesOnlyTheSocketsThatAreThere) {
    const struct {
        std::map<std::string, std::string> env;
        std::string machineId;
        std::vector<std::string> sockets;
        std::string address;
    } cases[] = {
        {{}, "m1", {}, ""},
        {{{"HOME", "/h"}}, "m1", {"/h/.config/pulse/m2-runtime/native"}, ""},
        {{{"XDG_RUNTIME_DIR", "/r"}}, "m1", {"/r/pulse/native"}, "unix:/r/pulse/native"},
        {{{"XDG_RUNTIME_DIR", "/r"}}, "m1", {"/r/native", "/run/user/1/pulse/native"}, ""},
        {{{"XDG_RUNTIME_DIR", "/r"}}, "", {"/run/pulse/native"}, "unix:/run/pulse/native"},
        {{{"XDG_RUNTIME_DIR", "/r"}},
         "m1",
         {"/run/pulse/native", "/r/pulse/native"},
         "unix:/r/pulse/native unix:/run/pulse/native"},
        {{{"XDG_RUNTIME_DIR", ""}, {"HOME", "/h"}},
         "m1",
         {"/h/.config/pulse/m1-runtime/native"},
         "unix:/h/.config/pulse/m1-runtime/native"},
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}},
         "m1",
         {"/h/.config/pulse/m1-runtime/native", "/c/pulse/m1-runtime/native"},
         "unix:/c/pulse/m1-runtime/native"},
        {{{"HOME", "/h"}}, "", {"/h/.config/pulse/-runtime/native"}, ""},
        {{{"PULSE_RUNTIME_PATH", "/p"}, {"XDG_RUNTIME_DIR", "/r"}},
         "m1",
         {"/p/native", "/r/pulse/native"},
         "unix:/p/native"},
        {{{"PULSE_SERVER", "tcp:far:4713"}, {"XDG_RUNTIME_DIR", "/r"}},
         "m1",
         {"/r/pulse/native"},
         "tcp:far:4713"},
        {{{"PULSE_SERVER", ""}, {"XDG_RUNTIME_DIR", "/r"}},
         "m1",
         {"/r/pulse/native"},
         "unix:/r/pulse/native"},
    };
    for (const auto& c : cases) {
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        auto isSocket = [&](const std::string& path) {
            return std::find(c.sockets.begin(), c.sockets.end(), path) != c.sockets.end();
        };
        EXPECT_EQ(soundServerAddress(getenv, c.machineId, isSocket), c.address)
            << "expected \"" << c.address << "\"";
    }
}

TEST(OpenTonePort, IsSilentWhenSoundIsSwitchedOff) {
    const char* before = std::getenv("CRIB_SOUND");
    const std::string saved = before ? before : "";
    setenv("CRIB_SOUND", "off", 1);
    std::string why;
    auto port = openTonePort(1.0 / 2250, &why);
    EXPECT_NE(dynamic_cast<SilentTonePort*>(port.get()), nullptr);
    EXPECT_EQ(why, "silent: CRIB_SOUND=off");
    if (before)
        setenv("CRIB_SOUND", saved.c_str(), 1);
    else
        unsetenv("CRIB_SOUND");
}

}  // namespace
}  // namespace crib
