#pragma once
// What music, effect and voice tasks share: the channels they belong to, their level in
// percent with its fade, and how they end. A sound task is ended by Kill from anywhere (its
// fade, its channels, a screen clearing a layer, the task manager shutting down): Kill stops
// and releases the sound at once and tells the channels, which drop every pointer to it.

#include "sound/level_fade.h"
#include "tasks/task.h"

namespace tavolle {

class SoundChannels;

enum class SoundKind { Music, Effect, Voice };

class SoundTask : public Task {
  public:
    SoundKind kind() const { return kind_; }
    // The level in percent (100 = as recorded) and its fade.
    const LevelFade& fade() const { return fade_; }
    int levelPercent() const { return fade_.level(); }
    bool fadingOut() const { return fade_.mode() == FadeMode::OutAndEnd; }

    void Create(TaskParam param) override;
    void Kill() override;

  protected:
    SoundTask(SoundChannels& owner, SoundKind kind, int layerNumber)
        : owner_(&owner), kind_(kind), layer_(layerNumber) {}

    // Sets the sound to the level its formula gives now.
    virtual void apply() = 0;
    // Stops and releases the sound.
    virtual void release() = 0;

    // One frame of a running fade, applying the new level. False when a fade out is over and
    // the task has ended.
    bool stepFade();
    // Fades out over a time in hundredths of a second and ends; at once when the time is
    // below one hundredth, when it makes no frame, or while skipping.
    void fadeOut(int hundredths);
    // The set-level operations: at once when the time is 0 or less or while skipping, else
    // a fade over the time.
    void changeLevel(int hundredths, int level);
    bool skipping() const;

    SoundChannels* owner_; // null once the channels are gone
    LevelFade fade_;

  private:
    friend class SoundChannels;
    SoundKind kind_;
    int layer_;
};

} // namespace tavolle
