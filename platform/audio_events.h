#pragma once
// A small set of auto-reset events that any thread may signal, even the audio callback
// (signalling is a lock-free atomic operation), and that one listening thread waits on.
// The mixer signals them when a buffer's play cursor reaches a notification position; a
// streaming sound's thread waits on them to know which half of its buffer to refill.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tavolle::platform {

class AudioEvents {
  public:
    static constexpr unsigned kMaxEvents = 31;

    // Sets the event (index below kMaxEvents); it stays set until the listener takes it.
    void signal(unsigned event) noexcept;
    // Blocks until some event is set, clears it and returns its index; the lowest index
    // wins when several are set. Calling wait again also says that the listener has
    // finished handling the event it took before.
    unsigned wait() noexcept;
    // The listener has finished handling what it took and will not wait again for now
    // (it is about to end).
    void idle() noexcept;
    // Clears every set event.
    void reset() noexcept;

    // True when no event is set and the listener is not handling one.
    bool quiescent() const noexcept { return word_.load(std::memory_order_acquire) == 0; }
    // Waits until quiescent(); false when that did not happen within the limit. Used by the
    // offline output so that tests see every refill a notification asked for.
    bool waitUntilQuiescent(std::chrono::milliseconds limit) const;

  private:
    // The low bits are the set events; the top bit says the listener is handling one.
    static constexpr std::uint32_t kBusy = 1u << 31;
    std::atomic<std::uint32_t> word_{0};
};

} // namespace tavolle::platform
