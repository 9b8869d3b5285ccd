#pragma once
// The application: starts the controller, runs the message loop that hands every waiting event
// to its window and runs one pass of the frame pacer whenever none is waiting, and shuts the
// controller down.

#include "app/controller.h"
#include "app/frame_pacer.h"
#include "platform/services.h"

#include <functional>
#include <memory>

namespace tavolle {

class Application : private FramePacer::Hooks {
  public:
    using ControllerFactory = std::function<std::unique_ptr<Controller>(platform::Services)>;

    // The controller comes from `makeController`; by default the game controller.
    explicit Application(platform::Services services, ControllerFactory makeController = {});
    ~Application() override;

    // Init, and its result.
    bool Run();
    // Sets the pacing (16 ms, minimum run 1, at most 5 skipped draws), creates and starts the
    // controller. False when the start failed.
    virtual bool Init();
    // Deletes the controller, which shuts it down.
    virtual void Exit();
    // One pass of the frame pacer.
    virtual void Frame();

    // Runs until the quit event; returns 0.
    int MessageLoop();
    // Hands every waiting event to its window; false when the quit event came.
    bool DispatchMessages();

    FramePacer& pacer() { return pacer_; }

  private:
    void PollInput() override;
    bool IsFastForwardHeld() override;
    bool IsSuspended() override;
    void Update() override;
    void Draw() override;
    void Present() override;

    platform::Services services_;
    ControllerFactory makeController_;
    std::unique_ptr<Controller> controller_;
    FramePacer pacer_;
};

} // namespace tavolle
