#pragma once
// A clock that moves only when told to, or when someone sleeps on it. Its time may be read
// from any thread (a streaming sound reads it on its refill thread). Its local time is noon
// on the first of the month until a test sets another.

#include "platform/clock.h"

#include <atomic>
#include <vector>

namespace tavolle::platform {

class FakeClock final : public Clock {
  public:
    explicit FakeClock(std::uint32_t start = 0) : now_(start) {}

    std::uint32_t now() override { return now_.load(); }
    // Advances the time by the sleep; a sleep of 0 takes the shortest tick, 1 ms, so a loop
    // that sleeps until a moment always gets there.
    void sleep(std::uint32_t milliseconds) override;

    void advance(std::uint32_t milliseconds) { now_ += milliseconds; } // wraps like the real one
    void set(std::uint32_t now) { now_ = now; }

    LocalTime localTime() override { return local_; }
    void setLocalTime(LocalTime local) { local_ = local; }

    const std::vector<std::uint32_t>& sleeps() const { return sleeps_; }
    void clearSleeps() { sleeps_.clear(); }

  private:
    std::atomic<std::uint32_t> now_;
    LocalTime local_;
    std::vector<std::uint32_t> sleeps_;
};

} // namespace tavolle::platform
