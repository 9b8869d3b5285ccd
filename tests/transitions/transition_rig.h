#pragma once
// A game controller in miniature for transition tests: the screen, the task manager, the
// controller's screen state (as transitions and the manager see it), and background tasks
// that show a picture in layer 1.

#include <gtest/gtest.h>

#include <functional>

#include "graphics/animation_cache.h"
#include "graphics/surface.h"
#include "resources/archive_set.h"
#include "support/scratch_dir.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "transitions/transitions.h"

namespace tavolle::test {

// The controller's state, read by the task manager's draw pass and by the transitions.
class RigController final : public ScreenEffects, public PlainTransitionHost {
  public:
    const Task* ExclusiveOwner() const override { return nullptr; }
    Task* CurrentTransition() const override { return currentTransition; }
    std::optional<Pixel> BackgroundOverride() const override { return backgroundOverride; }
    PostEffectValues PostEffects() const override { return {}; }
    void MarkWholeScreenChanged() override { PlainTransitionHost::MarkWholeScreenChanged(); }
    void ClearSceneShake() override { sceneShake = {}; }
    void Forget(const Task* task) override {
        if (currentTransition == task) currentTransition = nullptr;
    }
};

// A background in layer 1: a screen-sized picture whose pixel (x, y) is picture(x, y).
class PictureTask final : public Task {
  public:
    explicit PictureTask(const std::function<Pixel(int, int)>& picture)
        : picture_(kScreenWidth, kScreenHeight, false) {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                picture_.at(x, y) = picture(x, y);
    }
    explicit PictureTask(Pixel colour) : picture_(kScreenWidth, kScreenHeight, false) {
        picture_.Fill(nullptr, colour);
    }
    void Create(TaskParam) override { layer = 1; }
    void Draw() override { picture_.BlitAll(*currentTarget, 0, 0); }

  private:
    Surface picture_;
};

class TransitionRig : public ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        currentTarget = &screen;
        transitionHost = &controller;
        controller.pictures = &pictures;
        surfaceCache = &cache.surfaces();
    }
    void TearDown() override {
        manager.reset();
        surfaceCache = nullptr;
        transitionHost = nullptr;
        currentTarget = nullptr;
        ScratchDir::TearDown();
    }

    // Replaces the background with a new picture (the old one is killed, the new one waits
    // to be filed, as after a script's scene change).
    template <class Picture> void ShowBackground(const Picture& picture) {
        if (background) background->Kill();
        background = AddTask(new PictureTask(picture));
        controller.hasBackgroundTask = true;
    }
    void ShowColour(Pixel colour) { ShowBackground(colour); }

    template <class T, class Record> T* Start(Record record) {
        return static_cast<T*>(AddTask(new T, paramOf(&record)));
    }

    // One frame as the controller runs it: the update passes, then the draw pass.
    void Frame() {
        manager->UpdateAll();
        manager->FlushPending();
        manager->ReapKilled();
        manager->DrawAll();
    }
    // The frames until the transition has gone, at most `limit`; how many it took.
    int RunToEnd(int limit = 1000) {
        int frames = 0;
        while (controller.currentTransition && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    Surface screen{kScreenWidth, kScreenHeight, false};
    RigController controller;
    AnimationCache cache;
    ArchiveSet pictures;
    std::unique_ptr<TaskManager> manager = std::make_unique<TaskManager>(controller);
    Task* background = nullptr;
};

} // namespace tavolle::test
