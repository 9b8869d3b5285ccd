// TaskManager::DrawAll of a typical story frame: a full-screen background, three standing
// pictures with soft edges, and a half-transparent message window; next to the floor of
// copying the same pixels with memcpy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/surface.h"
#include "tasks/post_effects.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

namespace {

using namespace tavolle;

// Builds one fixed scene of tasks over generated pictures and times how long the task manager
// takes to draw it, plain or with a moving wave effect. The scene owns the surfaces, the effects
// and the manager, and its tasks only refer to the surfaces and draw into the global
// currentTarget, which the scene sets for its lifetime. Results are given as bytes of picture
// handled, so the drawing can be set beside the plain copy.
constexpr int kSpriteWidth = 300, kSpriteHeight = 500;
constexpr int kWindowWidth = 760, kWindowHeight = 180;

class Picture : public Task {
  public:
    enum class Kind { Background, Sprite, Window };
    Picture(const Surface& image, Kind kind, int px, int py) : image_(image), kind_(kind) {
        x = px;
        y = py;
    }
    // Takes the position from baseX and baseY, so place() must have been called before this runs.
    void Create(TaskParam) override {
        layer = kind_ == Kind::Background ? 1 : 5;
        x = baseX;
        y = baseY;
    }
    void Draw() override {
        if (kind_ == Kind::Background)
            image_.BlitAll(*currentTarget, 0, 0);
        else if (kind_ == Kind::Sprite)
            image_.AlphaBlitAll(*currentTarget, x, y);
        else
            image_.AlphaBlitAll(*currentTarget, x, y, ModeOpacity, 192);
    }
    void place(int px, int py) {
        baseX = px;
        baseY = py;
    }

  private:
    // Not owned: the three sprites share one surface, which must outlive them.
    const Surface& image_;
    Kind kind_;
};

// A picture filled with a pattern; with alpha, opaque inside and fading over its last
// columns and rows, transparent (0) at the outer corners.
Surface picture(int width, int height, bool alpha) {
    Surface s(width, height, alpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Pixel p = Pixel((x * 3) & 0xFF) << 16 | Pixel((y * 5) & 0xFF) << 8 | 0x40;
            if (alpha) {
                const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
                // Alpha runs backwards here: 0 is opaque and higher values show more of what lies
                // below, while a whole pixel of 0 is empty. The outermost ring is empty, edge 1
                // gets 255 - 16 = 239, edge 15 gets 15, and from 16 inwards the pixel stays
                // opaque.
                p = edge == 0 ? 0 : edge < 16 ? p | Pixel(255 - edge * 16) << 24 : p;
            }
            s.at(x, y) = p;
        }
    if (alpha) s.SetHasAlpha();
    return s;
}

struct Scene {
    Surface screen{kScreenWidth, kScreenHeight, false};
    Surface background = picture(kScreenWidth, kScreenHeight, false);
    Surface sprite = picture(kSpriteWidth, kSpriteHeight, true);
    Surface window = picture(kWindowWidth, kWindowHeight, true);
    PlainScreenEffects effects;
    // Members are destroyed in reverse order, so the manager goes before the effects and the
    // surfaces its tasks refer to.
    TaskManager manager{effects};

    Scene() {
        currentTarget = &screen;
        add(background, Picture::Kind::Background, 0, 0);
        // The sprites start at x = 40, 290 and 540 and are 300 wide, so neighbours overlap by 50
        // columns and blend over each other.
        for (int i = 0; i < 3; ++i)
            add(sprite, Picture::Kind::Sprite, 40 + i * 250, 100);
        add(window, Picture::Kind::Window, 20, 410);
        manager.FlushPending();
    }
    ~Scene() { currentTarget = nullptr; }

    void add(const Surface& image, Picture::Kind kind, int px, int py) {
        auto* task = new Picture(image, kind, px, py);
        task->place(px, py);
        manager.Add(task, 0);
    }
};

// Counts every layer at its full size, overlaps included: 480,000 + 450,000 + 136,800 = 1,066,800
// pixels on an 800 x 600 screen.
constexpr std::int64_t kScenePixels = std::int64_t(kScreenWidth) * kScreenHeight +
                                      3 * kSpriteWidth * kSpriteHeight +
                                      kWindowWidth * kWindowHeight;

void BM_DrawAll(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.manager.DrawAll();
        benchmark::DoNotOptimize(scene.screen.pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * kScenePixels * 4);
}

void BM_DrawAllWithWave(benchmark::State& state) {
    Scene scene;
    scene.effects.post.waveAmplitude = 40;
    scene.effects.post.modeFlags = 0x1;
    for (auto _ : state) {
        // A new phase for each frame, so that the wave moves instead of repeating one picture.
        ++scene.effects.post.wavePhase;
        scene.manager.DrawAll();
        benchmark::DoNotOptimize(scene.screen.pixels().data());
    }
    // The wave is counted as one more pass over the whole screen.
    state.SetBytesProcessed(state.iterations() * (kScenePixels + kScreenWidth * kScreenHeight) * 4);
}

// The floor: the scene's pixels copied with memcpy, as if every layer were an opaque copy.
void BM_CopyFloor(benchmark::State& state) {
    std::vector<Pixel> from(kScenePixels), to(kScenePixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * kScenePixels * 4);
}

BENCHMARK(BM_DrawAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawAllWithWave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMicrosecond);

} // namespace
