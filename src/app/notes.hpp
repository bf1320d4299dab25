#pragma once
// Every line the game has to say about its files and its settings on its way out, kept in one
// place: said on standard error once the terminal is restored, or, when a signal ends the game,
// by the signal's handler after its own line, from the text last published.

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace crib {

class Notes {
  public:
    // Where the text goes each time it changes (every line, each ending in a line feed): the
    // signal handlers' last words. The text stays valid as long as this object.
    // nullptr when the text is gone.
    using Publish = std::function<void(const char* text)>;
    explicit Notes(Publish publish = {}) : publish_(std::move(publish)) {}
    ~Notes();
    Notes(const Notes&) = delete;
    Notes& operator=(const Notes&) = delete;

    // The lines of each source, said in this order.
    enum class From { Files, Config };
    void set(From from, std::vector<std::string> lines);

    std::vector<std::string> lines() const;
    // Writes them on standard error.
    void say() const;

  private:
    void publish();

    Publish publish_;
    std::vector<std::string> files_, config_;
    std::deque<std::string> published_;  // earlier texts are kept: a handler may be writing one
};

}  // namespace crib
