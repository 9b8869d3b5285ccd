#pragma once
// An audio output that plays nothing by itself: a test asks it for the next stretch of
// mixed output and gets exactly what the mixer produced, at the pace the test chooses.
// Between short steps it waits until every listener of a notification (a streaming
// sound's refill thread) has done its work, so the result does not depend on timing.

#include "platform/audio_output.h"

#include <cstdint>
#include <vector>

namespace tavolle::platform {

class OfflineAudioOutput final : public AudioOutput {
  public:
    OfflineAudioOutput();
    const std::shared_ptr<Mixer>& mixer() const override { return mixer_; }

    // The next `frames` frames of output, interleaved left/right.
    std::vector<std::int16_t> render(std::size_t frames);
    // Step size: the mixer runs this many frames between the waits for listeners.
    static constexpr std::size_t kStepFrames = 256;

  private:
    std::shared_ptr<Mixer> mixer_;
};

} // namespace tavolle::platform
