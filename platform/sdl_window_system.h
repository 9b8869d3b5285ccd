#pragma once
// The window system on SDL's video subsystem. pollEvent pumps SDL's event queue; the SDL input
// devices (sdl_input_devices.h) follow the same events through SDL's event watches.

#include "platform/window_system.h"

#include <unordered_map>

struct SDL_Window;

namespace tavolle::platform {

class SdlWindow;

class SdlWindowSystem final : public WindowSystem {
  public:
    // Starts SDL's video; when that fails (no display), every window creation fails with a
    // message on standard error.
    SdlWindowSystem();
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    bool started() const { return started_; }

    std::unique_ptr<NativeWindow> createWindow(std::string_view gbkTitle, Size clientSize) override;
    void postQuit() override;
    std::optional<Event> pollEvent() override;

  private:
    friend class SdlWindow;
    bool started_ = false;
    std::unordered_map<std::uint32_t, SdlWindow*> windows_; // by id, to map mouse positions
};

// The SDL window behind a window of this system (for dialogs owned by it); nullptr for others.
SDL_Window* sdlWindowOf(NativeWindow* window);

} // namespace tavolle::platform
