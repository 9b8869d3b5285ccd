#pragma once
// What the scene's pictures read and change of the game controller. The controller implements
// SceneHost; PlainSceneHost is a plain record of the same values for tests and tools.

#include "transitions/transition_math.h"

namespace tavolle {

class ArchiveSet;
class Task;

class SceneHost {
  public:
    virtual ~SceneHost() = default;

    virtual bool SkipMode() const = 0;
    // Standing pictures appear, go and move in two frames: the configuration asks for fast
    // standing pictures and the scene does not force its fades.
    virtual bool FastStandingPictures() const = 0;
    // The screen transition being shown, if any.
    virtual Task* CurrentTransition() const = 0;
    // A plain colour replaces the background layers.
    virtual bool BackgroundOverridden() const = 0;
    // Where the scene is drawn this frame: the screen shake.
    virtual Step SceneShake() const = 0;
    virtual unsigned ChangeFlags() const = 0;
    virtual void MarkChanged(unsigned bits) = 0;
    // Visuals come from the main set, standing pictures from the stand set; null: none.
    virtual const ArchiveSet* MainSet() const = 0;
    virtual const ArchiveSet* StandSet() const = 0;
    // The visual has been shown: its seen flag is set (and stored when it was not yet).
    virtual void MarkVisualSeen(int visual) = 0;
};

class PlainSceneHost : public SceneHost {
  public:
    bool SkipMode() const override { return skipMode; }
    bool FastStandingPictures() const override { return fastStandingPictures; }
    Task* CurrentTransition() const override { return currentTransition; }
    bool BackgroundOverridden() const override { return backgroundOverridden; }
    Step SceneShake() const override { return sceneShake; }
    unsigned ChangeFlags() const override { return changeFlags; }
    void MarkChanged(unsigned bits) override { changeFlags |= bits; }
    const ArchiveSet* MainSet() const override { return mainSet; }
    const ArchiveSet* StandSet() const override { return standSet; }
    void MarkVisualSeen(int visual) override { lastSeen = visual; }

    bool skipMode = false;
    bool fastStandingPictures = false;
    Task* currentTransition = nullptr;
    bool backgroundOverridden = false;
    Step sceneShake;
    unsigned changeFlags = 0;
    const ArchiveSet* mainSet = nullptr;
    const ArchiveSet* standSet = nullptr;
    int lastSeen = -1;
};

} // namespace tavolle
