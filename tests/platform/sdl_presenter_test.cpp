// The presenter on the real display (a virtual one in the test run): an OpenGL driver that
// rasterises on the processor gives way to SDL's software renderer.

#include "platform/sdl_presenter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tavolle::platform;

TEST(SdlPresenter, RecognisesSoftwareRasterisersByTheirOpenGlName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

namespace {

// The OpenGL renderer string of the display, empty when it has no OpenGL.
std::string openGlRenderer() {
    SDL_Window* window =
        SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        using GetString = const unsigned char* (*)(unsigned);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const unsigned char* text = getString ? getString(0x1F01) : nullptr)
            name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return name;
}

} // namespace

TEST(SdlPresenter, ASoftwareOpenGlDriverGivesWayToTheSoftwareRenderer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const std::string gl = openGlRenderer();
    SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        SdlPresenter presenter;
        ASSERT_TRUE(presenter.open(window));
        if (isSoftwareRasteriser(gl)) {
            EXPECT_EQ(presenter.rendererName(), "software") << "OpenGL by " << gl;
        }
        std::vector<std::uint32_t> frame(800 * 600, 0x00FF8000);
        presenter.present({frame, 800, 600, 800}, {0, 0}); // draws on whichever renderer
        std::printf("OpenGL: %s; presenter: %s\n", gl.empty() ? "none" : gl.c_str(),
                    std::string(presenter.rendererName()).c_str());
    }
    SDL_DestroyWindow(window);
    // Video stays initialised: closing it would unload the OpenGL driver, whose allocations
    // kept for the process could then no longer be told from the program's own.
}
