#pragma once
// A sound effect: either one of the sixteen looped channels, or a one-shot effect that ends
// when it has played (or when the player cuts short one the script waits for). Its task is
// tagged with its channel number, -1 for a one-shot effect.

#include "sound/channels/sound_task.h"
#include "sound/sound.h"

#include <string>

namespace tavolle {

inline constexpr int kOneShotEffect = -1;

class EffectTask final : public SoundTask {
  public:
    // Updated after the voice's layer and never drawn.
    static constexpr int kLayer = 8;

    EffectTask(SoundChannels& owner, int channel)
        : SoundTask(owner, SoundKind::Effect, kLayer), channel_(channel) {}

    int channel() const { return channel_; }
    int lowering() const { return lowering_.factor(); }
    const Sound& sound() const { return sound_; }

    void Create(TaskParam param) override;
    void Update() override;
    // Also ends the script's wait when the script waits for this effect.
    void Kill() override;

  private:
    friend class SoundChannels;
    void apply() override;
    void release() override { sound_.unload(); }
    // The player asked to go on past a waited-for one-shot effect.
    bool cutShort() const;

    int channel_;
    bool waited_ = false;
    // What a saved game records of a channel: this name, and as its level the fade's goal.
    std::string recordedName_;
    Lowering lowering_{Lowering::kEffectRate};
    Sound sound_;
};

} // namespace tavolle
