#pragma once
// How the store says whether it did what it was asked. A function that can fail gives an
// Outcome: ok, or failed with a reason a person can read ("cannot write
// /home/u/.local/share/crib/results: No space left on device"). A function that also gives a
// value gives a Result<T>: the value, or the failed Outcome that says why there is none.
// Nothing in the store throws; every failure comes back this way.

#include <optional>
#include <string>
#include <utility>

namespace crib::store {

class [[nodiscard]] Outcome {
  public:
    // Done: nothing went wrong.
    Outcome() = default;
    // Not done, and why. A reason is never empty.
    static Outcome failed(std::string reason) {
        Outcome o;
        o.reason_ =
            reason.empty() ? std::string("it failed for a reason not known") : std::move(reason);
        return o;
    }

    bool ok() const { return reason_.empty(); }
    // Why it failed; "" when it did not.
    const std::string& reason() const { return reason_; }

    bool operator==(const Outcome&) const = default;

  private:
    std::string reason_;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a result
    // A failure; an ok outcome here is a fault of the caller, kept as a failure.
    Result(Outcome failure)  // NOLINT: so is a failure
        : outcome_(failure.ok() ? Outcome::failed("") : std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    const Outcome& outcome() const { return outcome_; }
    const std::string& reason() const { return outcome_.reason(); }

    // The value; only when ok().
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

  private:
    std::optional<T> value_;
    Outcome outcome_;
};

}  // namespace crib::store
