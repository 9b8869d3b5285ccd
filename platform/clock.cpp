#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace tavolle::platform {

std::uint32_t SystemClock::now() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms); // keeps the low 32 bits: the counter wraps
}

void SystemClock::sleep(std::uint32_t milliseconds) {
    // A zero sleep still waits a fraction of a millisecond, so a pacing loop that re-checks
    // the clock until its moment comes does not spin the processor.
    if (milliseconds == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime Clock::localTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return {local.tm_hour, local.tm_min, local.tm_mday};
}

} // namespace tavolle::platform
