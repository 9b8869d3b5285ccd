/*
 * Logs each sleep as requested, so a 0 stays 0 in sleeps() though time moves 1 ms.
 */
#include "platform/fakes/fake_clock.h"

namespace tavolle::platform {

void FakeClock::sleep(std::uint32_t milliseconds) {
    sleeps_.push_back(milliseconds);
    advance(milliseconds == 0 ? 1 : milliseconds);
}

} // namespace tavolle::platform
