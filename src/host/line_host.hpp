#pragma once
// The host of the game told in lines: the game's lines go out as they are written, one write
// for each update, with the terminal's own line ends; nothing is translated, painted or slept.
// Keys come one by one from a terminal (no echo, no line editing, Ctrl-C still signals), or
// from a file or a pipe as they are, where a line end is RETURN. The lines' own keys (where
// the game stands, the last line again) are answered here, before the game or its journal
// sees them, so a journal is the same whichever view played it. It shares the terminal
// host's session: the restore on every way out, the signals, Ctrl-Z.

#include <functional>
#include <memory>
#include <string>

#include "host/terminal_host.hpp"

namespace crib {

class LineHost : public TerminalHost {
  public:
    explicit LineHost(std::unique_ptr<TonePort> tones = nullptr, int inFd = 0, int outFd = 1)
        : TerminalHost(std::move(tones), inFd, outFd, Output::Lines) {}

    using TerminalHost::answerKeys;
    // Drops the lines a replay of the journal wrote: a resumed game says where it stands.
    void dropReplayed() { dropWritten(); }
};

}  // namespace crib
