#pragma once
// Inside the platform layer only: shows frames in an SDL window. Each frame is one upload into
// a streaming texture of the frame's own pixel layout (no conversion), drawn over black at the
// largest size that keeps its aspect ratio.

#include "platform/window_system.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace tavolle::platform {

class SdlPresenter {
  public:
    // False when no renderer could be made for the window.
    [[nodiscard]] bool open(SDL_Window* window);
    ~SdlPresenter();

    void present(const FrameView& frame, Point offset);

  private:
    bool ensureTexture(Size size);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Size textureSize_;
};

} // namespace tavolle::platform
