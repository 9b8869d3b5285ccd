#pragma once
// Where mixed sound goes: the host's audio output, pulling from a Mixer on its own thread
// (SDL's audio callback), or an offline output that tests pull samples from themselves.

#include "platform/audio_mixer.h"

#include <memory>

namespace tavolle::platform {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // The mixer whose buffers this output plays.
    virtual const std::shared_ptr<Mixer>& mixer() const = 0;
};

// Opens the host's default audio output at 44,100 Hz, stereo, 16-bit, playing a new mixer.
// nullptr when the host has no audio output (no sound card, no audio server).
[[nodiscard]] std::unique_ptr<AudioOutput> openHostAudioOutput();

} // namespace tavolle::platform
