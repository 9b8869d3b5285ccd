#pragma once
// What the lower layers see of the running game, each through the small interface it was
// built against: the task manager's screen effects and the transitions' host (the screen),
// the glyphs' host (the text) and the sound channels' host. All read and write the game's
// context; none owns anything.

#include "game/game.h"
#include "sound/channels/sound_channels.h"
#include "tasks/screen_effects.h"
#include "text/glyph_sprite.h"
#include "transitions/transition.h"

namespace tavolle {

class ScreenHost final : public ScreenEffects, public TransitionHost {
  public:
    explicit ScreenHost(Game& game) : game_(game) {}

    const Task* ExclusiveOwner() const override { return game_.frame.exclusiveOwner; }
    Task* CurrentTransition() const override { return game_.frame.currentTransition; }
    std::optional<Pixel> BackgroundOverride() const override;
    PostEffectValues PostEffects() const override;
    void MarkWholeScreenChanged() override { game_.MarkWholeScreenChanged(); }
    void ClearSceneShake() override;
    void Forget(const Task* task) override;

    bool SkipMode() const override { return game_.frame.skip; }
    bool AutoSkip() const override { return false; }
    void SetCurrentTransition(Task* transition) override {
        game_.frame.currentTransition = transition;
    }
    bool BackgroundOverridden() const override { return BackgroundOverride().has_value(); }
    void SetBackgroundOverride(std::optional<Pixel> colour) override;
    int Brightness() const override;
    void SetBrightness(int percent) override;
    bool HasBackgroundTask() const override;
    void RecomposeStandingPictures() override;
    Step SceneShake() const override;
    const ArchiveSet* Pictures() const override;

  private:
    Game& game_;
};

class TextHost final : public GlyphHost {
  public:
    explicit TextHost(Game& game) : game_(game) {}

    bool SkipMode() const override { return game_.frame.skip; }
    int TextShakeX() const override { return game_.motion.offsets.textX; }
    int TextShakeY() const override { return game_.motion.offsets.textY; }
    int StandingPictureState(int slot) const override;
    void MarkChanged(unsigned bits) override { game_.frame.changeFlags |= bits; }

  private:
    Game& game_;
};

class SoundHost final : public SoundChannelsHost {
  public:
    explicit SoundHost(Game& game) : game_(game) {}

    bool skipping() const override { return game_.frame.skip; }
    bool waitingForEffect() const override;
    void endEffectWait() override;
    void musicStarted() override;

  private:
    Game& game_;
};

} // namespace tavolle
