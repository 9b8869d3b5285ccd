#pragma once
// Time for the frame loop: a millisecond counter that wraps at 2^32 like the game's timer always
// has, and a sleep. Everything that paces takes a Clock, so tests drive it with FakeClock.

#include <cstdint>

namespace tavolle::platform {

// The wall-clock time of the player's time zone, as far as the game looks at it: the title
// screen's picture follows the hour, its snow the day of the month.
struct LocalTime {
    int hour = 12;      // 0..23
    int minute = 0;     // 0..59
    int dayOfMonth = 1; // 1..31
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start. Wraps from 0xFFFFFFFF to 0: compare times only
    // through unsigned differences (later - earlier).
    virtual std::uint32_t now() = 0;
    // Gives up the processor for about `milliseconds` ms (0: only briefly).
    virtual void sleep(std::uint32_t milliseconds) = 0;
    // The local time now: the host's, unless a clock keeps a time of its own (a test's).
    virtual LocalTime localTime();
};

// The host's monotonic clock.
class SystemClock final : public Clock {
  public:
    std::uint32_t now() override;
    void sleep(std::uint32_t milliseconds) override;
};

} // namespace tavolle::platform
