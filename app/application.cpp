/*
 * Ties the platform's events and the frame pacer to one controller. MessageLoop drains the event
 * queue, then lets the pacer run one pass, which calls back into the private hooks here. Update
 * and Draw reach the controller through the global gameController, which Init sets and Exit
 * clears.
 */
#include "app/application.h"

#include "app/game_controller.h"
#include "app/main_window.h"
#include "app/screen_output.h"
#include "input/input_manager.h"
#include "input/scan_codes.h"
#include "persist/config.h"

#include <algorithm>

namespace tavolle {

Controller* gameController = nullptr;
InputManager* inputManager = nullptr;

Application::Application(platform::Services services, ControllerFactory makeController)
    : services_(services), makeController_(std::move(makeController)),
      pacer_(services.clock, *this) {
    // An empty std::function tests false, which is how the default argument selects
    // GameController.
    if (!makeController_)
        makeController_ = [](platform::Services s) { return std::make_unique<GameController>(s); };
}

Application::~Application() {
    // A virtual call in a destructor runs Application's own Exit, not a derived override.
    Exit();
}

bool Application::Run() {
    return Init();
}

bool Application::Init() {
    pacer_.SetTiming(16, 1, 5);
    controller_ = makeController_(services_);
    // Published before Start, so code that Start runs can already reach the controller. After a
    // failed start it stays until Exit deletes it.
    gameController = controller_.get();
    return controller_->Start();
}

void Application::Exit() {
    if (!controller_) return;
    controller_.reset();
    gameController = nullptr;
}

void Application::Frame() {
    pacer_.Frame();
}

int Application::MessageLoop() {
    while (DispatchMessages())
        Frame();
    return 0;
}

bool Application::DispatchMessages() {
    while (std::optional<platform::Event> event = services_.windows.pollEvent()) {
        if (event->type == platform::EventType::Quit) return false;
        // Over a copy: a handler may close its window or open another.
        const std::vector<Window*> windows = windowList;
        for (Window* window : windows) {
            // Skips a window that an earlier handler removed; the stale pointer is only compared,
            // not followed.
            if (std::find(windowList.begin(), windowList.end(), window) == windowList.end())
                continue;
            const platform::NativeWindow* native = window->native();
            // Window id 0 addresses every window, even one without a native window.
            if (event->windowId == 0 || (native && native->id() == event->windowId))
                window->WindowProc(*event);
        }
    }
    return true;
}

void Application::PollInput() {
    pollInput(inputManager, windowActive);
}
bool Application::IsFastForwardHeld() {
    return inputState.keyHeld(KeyF2);
}
bool Application::IsSuspended() {
    return !windowActive && !config.keepRunningInactive;
}
void Application::Update() {
    if (gameController) gameController->Update();
}
void Application::Draw() {
    if (gameController) gameController->Draw();
}
void Application::Present() {
    PresentChangedScreen();
}

} // namespace tavolle
