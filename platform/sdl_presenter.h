#pragma once
// Inside the platform layer only: shows frames in an SDL window. Each frame is one upload into
// a streaming texture of the frame's own pixel layout (no conversion), drawn over black at the
// largest size that keeps its aspect ratio.

#include "platform/window_system.h"

#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace tavolle::platform {

// Whether an OpenGL renderer string names a rasteriser that runs on the processor.
bool isSoftwareRasteriser(std::string_view glRenderer);

// An accelerated renderer that turns out to rasterise in software is replaced by SDL's software
// renderer, which costs a fraction of it for the same picture.
class SdlPresenter {
  public:
    // False when no renderer could be made for the window.
    [[nodiscard]] bool open(SDL_Window* window);
    ~SdlPresenter();

    void present(const FrameView& frame, Point offset);
    // SDL's name of the renderer in use ("software", "opengl" ...), empty before open.
    std::string_view rendererName() const;

  private:
    bool ensureTexture(Size size);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Size textureSize_;
};

} // namespace tavolle::platform
