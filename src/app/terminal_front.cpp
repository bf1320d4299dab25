#include "app/terminal_front.hpp"

#include <chrono>

#include "host/pulse_tone_port.hpp"
#include "host/terminal_host.hpp"

namespace crib {

namespace {

// The peg tones, silent until the sound is opened.
class LaterTonePort : public TonePort {
  public:
    void send(int value) override { port_->send(value); }
    void open() {
        // Peg tones sound for counts of the host's own tick.
        constexpr double kTickSeconds =
            std::chrono::duration<double>(TerminalHost::tick(1)).count();
        port_ = openTonePort(kTickSeconds);
    }

  private:
    std::unique_ptr<TonePort> port_ = std::make_unique<SilentTonePort>();
};

class TerminalFront : public Front {
  public:
    explicit TerminalFront(Pace pace)
        : tones_(new LaterTonePort),
          terminal_(std::unique_ptr<TonePort>(tones_)),
          paced_(terminal_, pace) {}
    Host& host() override { return paced_; }
    // The locale's words (for the system's messages about the files), the files, then the
    // sound.
    void firstScreenOut(const std::function<void()>& files) override {
        useLocaleForMessages();
        files();
        tones_->open();
    }
    void finish() override { terminal_.finish(); }

  private:
    LaterTonePort* tones_;  // owned by the terminal host
    TerminalHost terminal_;
    PacedHost paced_;
};

}  // namespace

std::unique_ptr<Front> makeTerminalFront(Pace pace) {
    return std::make_unique<TerminalFront>(pace);
}

std::string terminalTooSmall() {
    const auto size = terminalSize(1);
    if (!size || (size->cols >= TerminalHost::kMinCols && size->rows >= TerminalHost::kMinRows))
        return {};
    return "crib: this terminal is " + std::to_string(size->cols) + "x" +
           std::to_string(size->rows) + "; crib needs at least " +
           std::to_string(TerminalHost::kMinCols) + "x" + std::to_string(TerminalHost::kMinRows);
}

}  // namespace crib
