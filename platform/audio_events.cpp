/*
 * Keeps the set events and the listener's busy mark in one atomic word, so that taking an event
 * and becoming busy is a single step and quiescent() sees no gap between them.
 */
#include "platform/audio_events.h"

#include <bit>
#include <thread>

namespace tavolle::platform {

void AudioEvents::signal(unsigned event) noexcept {
    word_.fetch_or(1u << event, std::memory_order_acq_rel);
    word_.notify_all();
}

unsigned AudioEvents::wait() noexcept {
    std::uint32_t word = word_.load(std::memory_order_acquire);
    for (;;) {
        const std::uint32_t events = word & ~kBusy;
        if (events != 0) {
            // Isolates the lowest set bit: events 0b0110 give 0b0010, index 1.
            const std::uint32_t lowest = events & (0u - events);
            // A failed exchange reloads `word`, so the next pass sees events signalled meanwhile.
            if (word_.compare_exchange_weak(word, (word & ~lowest) | kBusy,
                                            std::memory_order_acq_rel)) {
                word_.notify_all();
                return static_cast<unsigned>(std::countr_zero(lowest));
            }
            continue;
        }
        if (word & kBusy) {
            // Nothing left to take: the listener is idle until the next signal.
            if (!word_.compare_exchange_weak(word, 0, std::memory_order_acq_rel)) continue;
            word_.notify_all();
            word = 0;
        }
        // Sleeps only while the word still equals 0, so a signal arriving just before is not lost.
        word_.wait(word, std::memory_order_acquire);
        word = word_.load(std::memory_order_acquire);
    }
}

void AudioEvents::idle() noexcept {
    word_.fetch_and(~kBusy, std::memory_order_acq_rel);
    word_.notify_all();
}

void AudioEvents::reset() noexcept {
    // The busy bit stays: an event already taken is still being handled.
    word_.fetch_and(kBusy, std::memory_order_acq_rel);
    word_.notify_all();
}

bool AudioEvents::waitUntilQuiescent(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!quiescent()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return true;
}

} // namespace tavolle::platform
