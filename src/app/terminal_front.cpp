#include "app/terminal_front.hpp"

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "host/line_host.hpp"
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

// The game told in lines: the line host (keys from a terminal, a file or a pipe, a line of
// plain text for each event), the lines' view with its own keys, and the tones as on the
// screen. A resumed game drops the lines its replay wrote and says where it stands.
class LinesFront : public Front {
  public:
    LinesFront(Pace pace, CardWords words)
        : words_(words),
          tones_(new LaterTonePort),
          lines_(std::unique_ptr<TonePort>(tones_)),
          paced_(lines_, pace) {}
    Host& host() override { return paced_; }
    std::unique_ptr<View> viewOn(Host& host) override {
        auto view = std::make_unique<LinesView>(host, words_);
        lines_.answerKeys([v = view.get()](int key) { return v->answer(key); });
        view_ = view.get();
        return view;
    }
    void firstScreenOut(const std::function<void()>& files) override {
        useLocaleForMessages();
        files();
        tones_->open();
    }
    void live(bool resumed) override {
        if (!resumed || view_ == nullptr) return;
        lines_.dropReplayed();
        view_->resumed();
    }
    void finish() override { lines_.finish(); }

  private:
    CardWords words_;
    LaterTonePort* tones_;  // owned by the line host
    LineHost lines_;
    PacedHost paced_;
    LinesView* view_ = nullptr;  // owned by the session, which outlives its front's use
};

}  // namespace

MakeFront linesFront(CardWords words) {
    return [words](Pace pace) { return std::make_unique<LinesFront>(pace, words); };
}

std::unique_ptr<Front> makeTerminalFront(Pace pace) {
    return std::make_unique<TerminalFront>(pace);
}

std::string screenRefused() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb")
        return "crib: this terminal cannot show the game's board; crib --lines plays here";
    const auto size = terminalSize(1);
    if (!size || (size->cols >= TerminalHost::kMinCols && size->rows >= TerminalHost::kMinRows))
        return {};
    return "crib: this terminal is " + std::to_string(size->cols) + "x" +
           std::to_string(size->rows) + "; crib needs at least " +
           std::to_string(TerminalHost::kMinCols) + "x" + std::to_string(TerminalHost::kMinRows);
}

}  // namespace crib
