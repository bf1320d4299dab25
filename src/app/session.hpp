#pragma once
// One start of the game, from the files to the last line on standard error: the saved game,
// the host chain the game is played on and the game itself, owned here together. Every way out
// of a game (its end, the end of input, an exception) comes back to play(), which puts the
// terminal back; run() then says the last line and every note, in one place. A signal that ends
// the game says the same notes from its handler: they are published as they change.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/journal_host.hpp"
#include "app/notes.hpp"
#include "app/options.hpp"
#include "app/saved_game.hpp"
#include "game/game.hpp"
#include "host/host.hpp"
#include "host/paced_host.hpp"
#include "screen/view.hpp"
#include "store/paths.hpp"

namespace crib {

// What the game is played on: the host chain below the journal host, made once the start
// knows the session's pace. A terminal's, a scripted one in the tests.
class Front {
  public:
    virtual ~Front() = default;
    virtual Host& host() = 0;
    // The view the game is told through, on `host` (the chain the game writes to, the journal
    // host above this front's); nullptr for the screen of the model.
    virtual std::unique_ptr<View> viewOn(Host& /*host*/) { return nullptr; }
    // The first screen is out and the game is about to take its first key: the place to open
    // what can wait for it, around the saved game's files (which `files` makes).
    virtual void firstScreenOut(const std::function<void()>& files) { files(); }
    // The replay of the journal is over and the player takes over; `resumed` when there was
    // one to replay.
    virtual void live(bool /*resumed*/) {}
    // The session is over: what the game wrote is sent, and the terminal put back.
    virtual void finish() {}
};
using MakeFront = std::function<std::unique_ptr<Front>(Pace pace)>;

// The front for a host owned elsewhere (a scripted one): the pace is left to it.
MakeFront frontOn(Host& host);

class Session {
  public:
    // `configWarnings`: the lines the config file left out, said with the other notes;
    // `publish`: where the notes go each time they change (the signal handlers' last words).
    Session(Options options, std::vector<std::string> configWarnings, MakeFront makeFront,
            const store::Environment& env = store::processEnvironment(),
            Notes::Publish publish = {});
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // How the session ended: the status for the process, a line for standard output (the
    // result under the board) or one for standard error (why it stopped), and nothing else
    // left to do but say them.
    struct Ending {
        int status = 1;
        std::string out;
        std::string err;
    };
    // Reads the files, plays the game and puts the terminal back, whatever happens.
    Ending play();
    // play(), then the ending's line and the notes; returns the status.
    int run();

    const Notes& notes() const { return notes_; }
    // Once play() has begun: the saved game and the game (nullptr before or without one).
    const SavedGame* saved() const { return saved_ ? &*saved_ : nullptr; }
    const Game* game() const { return game_ ? &*game_ : nullptr; }

  private:
    class Link;
    void start();

    Options options_;
    store::Environment env_;
    MakeFront makeFront_;
    Notes notes_;
    std::optional<SavedGame> saved_;
    std::unique_ptr<Front> front_;
    std::unique_ptr<Link> link_;
    std::optional<JournalHost> host_;
    std::unique_ptr<View> view_;
    std::optional<Game> game_;
};

}  // namespace crib
