#pragma once
// The sound device: opens the host's audio output and publishes its mixer, on which every
// sound object creates its buffers. Without an output (no sound card, no audio server)
// the game runs silent: sounds load and play without doing anything.

#include "platform/audio_output.h"
#include "platform/clock.h"

#include <memory>

namespace tavolle {

// The mixer of the device that is open, or null when the game runs silent, and whether
// new buffers keep playing while the window is inactive. Process-wide like the window:
// published by SoundDevice, read by every Sound and StreamedSound when it loads.
extern std::shared_ptr<platform::Mixer> gSoundMixer;
extern bool gSoundGlobalFocus;
// The clock of the host services, by which streamed music times its refills (null until a
// device is opened). Not owned: the services outlive every sound.
extern platform::Clock* gSoundClock;

class SoundDevice {
  public:
    SoundDevice() = default;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    ~SoundDevice();

    // Opens the host's audio output. When the host has none the device runs silent, which
    // is not a failure: the result is true either way (hasOutput() tells which).
    [[nodiscard]] bool init(bool globalFocus, platform::Clock& clock);
    // Uses the given output (the offline output in tests; null: silent).
    [[nodiscard]] bool init(std::unique_ptr<platform::AudioOutput> output, bool globalFocus,
                            platform::Clock& clock);
    void release();

    // Affects buffers created afterwards; existing ones keep theirs.
    void setGlobalFocus(bool globalFocus);
    // While the window is inactive, buffers without global focus play muted.
    void setWindowActive(bool active);

    bool hasOutput() const { return output_ != nullptr; }

  private:
    std::unique_ptr<platform::AudioOutput> output_;
};

} // namespace tavolle
