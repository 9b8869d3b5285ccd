#include "platform/sdl_presenter.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace tavolle::platform {

namespace {

// True when the renderer draws through OpenGL on a rasteriser that runs on the processor
// (Mesa's llvmpipe and softpipe, as under a virtual display). The game composes every frame in
// software already; such a driver only adds a costly second software pass per frame, where
// SDL's own software renderer copies the frame into the window.
bool rendersOnSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string_view name = info.name;
    if (name.substr(0, 6) != "opengl") return false;
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* text = reinterpret_cast<const char*>(getString(kGlRenderer));
    return text && isSoftwareRasteriser(text);
}

// Whether the machine has a graphics device an OpenGL driver could draw on: a DRM node or
// the proprietary NVIDIA one. Without any, every OpenGL driver rasterises on the processor,
// and making its context only to learn that loads the driver and its compiler (tens of
// megabytes that stay mapped) and costs a large part of the start.
bool hasGraphicsDevice() {
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidia0", error)) return true;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = node.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
}

} // namespace

bool isSoftwareRasteriser(std::string_view glRenderer) {
    for (std::string_view known :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (glRenderer.find(known) != std::string_view::npos) return true;
    return false;
}

bool SdlPresenter::open(SDL_Window* window) {
    // No vertical sync: the frame loop paces itself, and presenting must not block it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A renderer the player asked for by SDL's own setting is tried whatever the machine has.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((chosen && *chosen) || hasGraphicsDevice()) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_ && rendersOnSoftwareOpenGl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // SDL's software renderer draws into the window's surface, which SDL by default shows
        // through a texture of an OpenGL renderer of its own: the same rasteriser on the
        // processor again, with its threads. The window system's own surface (shared memory
        // under X11) shows it with a plain copy.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_)
        std::fprintf(stderr, "tavolle: cannot draw into the window: %s\n", SDL_GetError());
    return renderer_ != nullptr;
}

std::string_view SdlPresenter::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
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
