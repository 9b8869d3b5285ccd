#include "platform/audio_offline.h"

#include <algorithm>
#include <chrono>
#include <span>

namespace tavolle::platform {

namespace {
// Long enough for any refill on a slow, sanitised build; a listener that takes longer is
// stuck, and the step goes on without it rather than hanging the test.
constexpr std::chrono::seconds kListenerLimit{20};
} // namespace

OfflineAudioOutput::OfflineAudioOutput() : mixer_(Mixer::create()) {}

std::vector<std::int16_t> OfflineAudioOutput::render(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t step = std::min(kStepFrames, frames - done);
        mixer_->waitForListeners(kListenerLimit);
        mixer_->mix(std::span(out).subspan(2 * done, 2 * step));
        done += step;
    }
    mixer_->waitForListeners(kListenerLimit);
    return out;
}

} // namespace tavolle::platform
