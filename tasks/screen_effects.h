#pragma once
// What the task manager's draw pass reads of the game controller's screen state, and the two
// things it changes there. The controller implements ScreenEffects; PlainScreenEffects is a
// plain record of the same values for tests and tools that run tasks without a controller.

#include <cstdint>
#include <optional>

#include "graphics/blend.h"

namespace tavolle {

class Task;

// The controller's wave and zoom values for this frame.
struct PostEffectValues {
    int waveAmplitude = 0;       // A: the background swings by up to A pixels; 0 = no wave
    int wavePhase = 0;           // P: advances each frame; row y of the wave uses P / 8 + y
    std::uint32_t modeFlags = 0; // the controller's mode word, tested against kWaveModes
    int zoom = 256;              // Z on the 256 scale; above 256 the background is zoomed in
    int previousZoom = 256;      // the zoom of the frame before
    int zoomCentreX = 400;       // the background point shown at the screen's centre
    int zoomCentreY = 300;
    bool zoomBlur = false; // blend a changing zoom half with what the screen shows
};

// The modes in which the wave is shown.
inline constexpr std::uint32_t kWaveModes = 0x230F07;
// The low four bits of the frame's change flags: the whole screen changed.
inline constexpr std::uint32_t kWholeScreenChanged = 0xF;

class ScreenEffects {
  public:
    virtual ~ScreenEffects() = default;

    // A task that has taken over the whole screen (movie playback): nothing else is drawn.
    virtual const Task* ExclusiveOwner() const = 0;
    // The transition being shown, if any: it draws instead of the background layers.
    virtual const Task* CurrentTransition() const = 0;
    // A solid colour that replaces the background layers, if set.
    virtual std::optional<Pixel> BackgroundOverride() const = 0;
    virtual PostEffectValues PostEffects() const = 0;

    // Sets the low four bits of the frame's change flags.
    virtual void MarkWholeScreenChanged() = 0;
    // Sets the scene's shake offset (where backgrounds and sprites are drawn) to (0, 0).
    virtual void ClearSceneShake() = 0;
    // The manager is about to delete this task: a pointer to it kept as exclusive owner or
    // current transition must be dropped.
    virtual void Forget(const Task* task) = 0;
};

class PlainScreenEffects final : public ScreenEffects {
  public:
    const Task* ExclusiveOwner() const override { return exclusiveOwner; }
    const Task* CurrentTransition() const override { return currentTransition; }
    std::optional<Pixel> BackgroundOverride() const override { return backgroundOverride; }
    PostEffectValues PostEffects() const override { return post; }
    void MarkWholeScreenChanged() override { changeFlags |= kWholeScreenChanged; }
    void ClearSceneShake() override { shakeX = shakeY = 0; }
    void Forget(const Task* task) override {
        if (exclusiveOwner == task) exclusiveOwner = nullptr;
        if (currentTransition == task) currentTransition = nullptr;
    }

    const Task* exclusiveOwner = nullptr;
    const Task* currentTransition = nullptr;
    std::optional<Pixel> backgroundOverride;
    PostEffectValues post;
    std::uint32_t changeFlags = 0;
    int shakeX = 0, shakeY = 0;
};

} // namespace tavolle
