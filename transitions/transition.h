#pragma once
// Transitions: tasks in layer 7 that animate a scene change. A transition captures the screen
// (and, for a cross-fade, the newly composed background too) when it is created, becomes the
// current transition, and then draws the whole background from its captures each frame while
// the background layers stand still. When its last frame has been drawn it kills itself, and
// the fades that end on black or white leave the screen filled with that colour until a new
// background shows.
//
// Durations are given in hundredths of a second. A duration of 0, or skipping with a
// skippable transition, shows the final frame at once.

#include <optional>

#include "graphics/surface.h"
#include "tasks/task.h"
#include "transitions/transition_math.h"

namespace tavolle {

class ArchiveSet;

inline constexpr int kTransitionLayer = 7;

// What transitions read and change of the game controller. The controller implements it
// beside the task manager's ScreenEffects (one CurrentTransition returning Task* serves both);
// PlainTransitionHost is a plain record of the same values for tests and tools.
class TransitionHost {
  public:
    virtual ~TransitionHost() = default;

    virtual bool SkipMode() const = 0;
    virtual bool AutoSkip() const = 0;
    virtual Task* CurrentTransition() const = 0;
    virtual void SetCurrentTransition(Task* transition) = 0;
    virtual bool BackgroundOverridden() const = 0;
    // Fills the background with the colour instead of the background layers.
    virtual void SetBackgroundOverride(std::optional<Pixel> colour) = 0;
    // The screen's brightness in percent (100 = as it is), which fade kind 8 drives.
    virtual int Brightness() const = 0;
    virtual void SetBrightness(int percent) = 0;
    // Whether a task shows a background picture.
    virtual bool HasBackgroundTask() const = 0;
    // Has every standing picture on screen compose its picture for the current background.
    virtual void RecomposeStandingPictures() = 0;
    // Where backgrounds are drawn this frame: the screen shake.
    virtual Step SceneShake() const = 0;
    // Sets the low four bits of the frame's change flags.
    virtual void MarkWholeScreenChanged() = 0;
    // The archive set of the system pictures and the fade filters.
    virtual const ArchiveSet* Pictures() const = 0;
};

class PlainTransitionHost : public TransitionHost {
  public:
    bool SkipMode() const override { return skipMode; }
    bool AutoSkip() const override { return autoSkip; }
    Task* CurrentTransition() const override { return currentTransition; }
    void SetCurrentTransition(Task* transition) override { currentTransition = transition; }
    bool BackgroundOverridden() const override { return backgroundOverride.has_value(); }
    void SetBackgroundOverride(std::optional<Pixel> colour) override {
        backgroundOverride = colour;
    }
    int Brightness() const override { return brightness; }
    void SetBrightness(int percent) override { brightness = percent; }
    bool HasBackgroundTask() const override { return hasBackgroundTask; }
    void RecomposeStandingPictures() override { ++recompositions; }
    Step SceneShake() const override { return sceneShake; }
    void MarkWholeScreenChanged() override { changeFlags |= 0xF; }
    const ArchiveSet* Pictures() const override { return pictures; }

    bool skipMode = false;
    bool autoSkip = false;
    Task* currentTransition = nullptr;
    std::optional<Pixel> backgroundOverride;
    int brightness = 100;
    bool hasBackgroundTask = false;
    int recompositions = 0;
    Step sceneShake;
    unsigned changeFlags = 0;
    const ArchiveSet* pictures = nullptr;
};

// The controller, as the transitions see it: set at start-up before the first transition,
// process-wide like the task manager they run in. Not owned.
extern TransitionHost* transitionHost;
// What transitions run against: transitionHost, or plain values (a tool, a test that sets
// none).
TransitionHost& activeTransitionHost();

// The common life of every transition: the captures and the current-transition bookkeeping
// in Create, the frame count in Update, the final-frame test in Draw, and Kill.
class Transition : public Task {
  public:
    // What a transition leaves behind when it ends.
    enum class Ending {
        Nothing,
        Black,          // the background stays black
        White,          // the background stays white (and at normal brightness without one)
        BlackIfNothing, // black, unless an override is set or the background layer holds a task
    };

    void Update() override;
    void Destroy() override;
    // No longer the current transition (whichever task that was); then the class's ending.
    void Kill() override;

    int duration = 1; // frames
    bool skippable = false;
    int kind = 0;

  protected:
    // Creation of a one-image transition: layer 7, the current transition ended, the script's
    // scene changes applied and the background captured, `border` pixels in from every side
    // of a capture that much larger than the screen.
    void BeginOneImage(int hundredths, int border = 0);
    // Creation of a cross-fade: the old background (standing pictures recomposed first) into
    // `capture` and, after the scene changes, the new one into `incoming`.
    void BeginTwoImages(int hundredths);
    // The end of every Create: the skip rule, then the current transition.
    void Finish();

    // At the start of each Draw: true when this is the final frame (the end reached, or
    // skipping), which ends the transition with the level clamped to the duration.
    bool FinalFrame();
    // This frame's progress, 0..256.
    int progress() const { return Progress(level, duration); }
    // Where captures are drawn this frame, and the screen-sized rectangle there.
    Step Shake() const;
    Rect ShakenScreen() const;
    // What this frame draws into: the current target, or null before Create has finished.
    Surface* Target() const { return ready_ ? currentTarget : nullptr; }
    // For cross-fades, at the start of each Draw: on the final frame shows the new picture as
    // it is (without the shake) and returns true.
    bool ShowedIncoming(Surface& screen);

    virtual Ending EndingOf() const { return Ending::Nothing; }

    Surface capture;  // the one image, or the old one of a cross-fade
    Surface incoming; // the new image of a cross-fade

  private:
    void begin(int hundredths);
    void captureScreen(Surface& into, int border);
    bool ready_ = false;
};

// The ending of the fades of kind 0..3 that leave a colour: out to black (2) keeps black, out
// to white (3) white, the others black only when nothing else would show.
Transition::Ending FadeEnding(int kind);

} // namespace tavolle
