#include "platform/sdl_presenter.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace tavolle::platform {

bool SdlPresenter::open(SDL_Window* window) {
    // No vertical sync: the frame loop paces itself, and presenting must not block it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        std::fprintf(stderr, "tavolle: cannot draw into the window: %s\n", SDL_GetError());
    return renderer_ != nullptr;
}

SdlPresenter::~SdlPresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool SdlPresenter::ensureTexture(Size size) {
    if (texture_ && textureSize_ == size) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    // RGB888 is 0x00RRGGBB in a 32-bit word: the back buffer's layout, its alpha byte ignored.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 size.width, size.height);
    textureSize_ = texture_ ? size : Size{};
    return texture_ != nullptr;
}

void SdlPresenter::present(const FrameView& frame, Point offset) {
    if (!renderer_ || frame.width <= 0 || frame.height <= 0) return;
    if (frame.pixels.size() < static_cast<std::size_t>(frame.pitch) * (frame.height - 1) +
                                  static_cast<std::size_t>(frame.width))
        return;
    if (!ensureTexture({frame.width, frame.height})) return;
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.pitch * 4);

    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const Area placed = letterbox({outputWidth, outputHeight}, {frame.width, frame.height});
    const SDL_Rect target{placed.x + offset.x * placed.width / frame.width,
                          placed.y + offset.y * placed.height / frame.height, placed.width,
                          placed.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

} // namespace tavolle::platform
