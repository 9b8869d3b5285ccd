#pragma once
// The voice that speaks now: played once, ended when it has played or is faded out. While a
// voice is current, music and effects may lower themselves under it.

#include "sound/channels/sound_task.h"
#include "sound/sound.h"

namespace tavolle {

class VoiceTask final : public SoundTask {
  public:
    // Updated before the effects' and the music's layers, never drawn.
    static constexpr int kLayer = 9;

    // The voice master as it was when the voice started: a new master applies from the next
    // voice on.
    VoiceTask(SoundChannels& owner, int master)
        : SoundTask(owner, SoundKind::Voice, kLayer), master_(master) {}

    const Sound& sound() const { return sound_; }

    void Update() override;

  private:
    friend class SoundChannels;
    void apply() override;
    void release() override { sound_.unload(); }

    int master_;
    Sound sound_;
};

} // namespace tavolle
