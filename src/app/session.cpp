/*
 * Builds a session, plays it once and reduces the outcome to a status and lines of text. run()
 * calls play(), which calls start() to make the saved game, front, link, journal host, optional
 * view and game in that order, since each is built from earlier ones. While the game runs, Link
 * passes the journal host's calls on to the other three.
 */
#include "app/session.hpp"

#include <cstdio>
#include <new>

#include "app/review_game.hpp"

namespace crib {

// What passes between the journal host, the saved game and the game: the records to the
// journal, the replay's changes and the session's own to the game, and the first screen's
// moment to the front.
class Session::Link : public RecordSink {
  public:
    Link(SavedGame& saved, Front& front) : saved_(saved), front_(front) {}
    void playing(Game& game) { game_ = &game; }

    void change(const SettingChange& c) override { applySetting(*game_, c); }
    void live(std::size_t replayed) override {
        front_.live(replayed > 0);
        for (const SettingChange& c : saved_.goLive(replayed)) applySetting(*game_, c);
    }
    void open() override {
        front_.firstScreenOut([this] { saved_.open(); });
    }
    void record(const Recorded& r) override { saved_.record(r); }
    Saving saving() const override { return saved_.saving(); }

  private:
    SavedGame& saved_;
    Front& front_;
    // Null until playing() is called; change() and live() dereference it unchecked.
    Game* game_ = nullptr;
};

MakeFront frontOn(Host& host) {
    class On : public Front {
      public:
        explicit On(Host& host) : host_(host) {}
        Host& host() override { return host_; }

      private:
        Host& host_;
    };
    // The host is captured by reference, so it must outlive the returned function and the fronts
    // it makes.
    return [&host](Pace) { return std::make_unique<On>(host); };
}

Session::Session(Options options, std::vector<std::string> configWarnings, MakeFront makeFront,
                 const store::Environment& env, Notes::Publish publish)
    : options_(std::move(options)),
      env_(env),
      makeFront_(std::move(makeFront)),
      notes_(std::move(publish)) {
    notes_.set(Notes::From::Config, std::move(configWarnings));
}

// Defined here, where Link is complete, because link_ is a unique_ptr to it.
Session::~Session() = default;

void Session::start() {
    saved_.emplace(options_, env_, &notes_);
    // Leaves game_ empty, which play() takes as a refusal.
    if (!saved_->refusal().empty()) return;
    front_ = makeFront_(saved_->pace());
    link_ = std::make_unique<Link>(*saved_, *front_);
    host_.emplace(front_->host(), link_.get(), saved_->replay(), saved_->firstSeed());
    view_ = front_->viewOn(*host_);
    if (view_) {
        game_.emplace(*host_, *view_, saved_->replaySettings());
    } else {
        game_.emplace(*host_, saved_->replaySettings());
    }
    link_->playing(*game_);
}

Session::Ending Session::play() {
    Ending end;
    try {
        start();
        if (!game_) return {1, {}, saved_->refusal()};
        try {
            game_->run();
        } catch (const GameOver& over) {
            // Runs inside the outer try: if finish() throws, end keeps status 1 and a handler
            // below fills in err.
            end = {0, saved_->finish(game_->record, over.winner, host_->replayed()), {}};
        }
    } catch (const InputEnded&) {
        end.err = "crib: input ended";
    } catch (const std::bad_alloc&) {
        // Must precede std::exception, its base class, which would otherwise catch it.
        end.err = "crib: out of memory";
    } catch (const std::exception& e) {
        end.err = std::string("crib: ") + e.what();
    }
    // front_ is null after a refusal or when making it threw.
    if (front_) front_->finish();
    return end;
}

int Session::run() {
    const Ending end = play();
    if (!end.out.empty()) std::printf("%s\n", end.out.c_str());
    if (!end.err.empty()) std::fprintf(stderr, "%s\n", end.err.c_str());
    notes_.say();
    return end.status;
}

}  // namespace crib
