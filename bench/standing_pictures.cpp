// The scene of the story: composing a standing picture the first time it is shown (body,
// overlay and mask, in the visual's colours), and drawing a frame of a visual with three
// standing pictures that stand still, beside a plain copy of one frame. The still pictures
// are blended once and then copied from their caches, so the goal is a scene draw within
// three times the frame copy.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "graphics/animation_cache.h"
#include "graphics/animation_writer.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "resources/archive_set.h"
#include "resources/data_tables.h"
#include "screens/scene/scenery.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

namespace {

using namespace tavolle;

constexpr int kBodyWidth = 300, kBodyHeight = 560;

Surface patterned(int width, int height, bool soft) {
    Surface s(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool outside = soft && (x < 20 || x >= width - 20);
            s.at(x, y) =
                outside ? 0 : (Pixel((x * 3) & 0xFF) << 16 | Pixel((y * 5) & 0xFF) << 8 | 0x40);
        }
    return s;
}

// The pictures and records of one visual and one character, as loose files of a folder of
// their own.
struct Content {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavolle-bench-" + std::to_string(::getpid()));
    ArchiveSet main, stand;

    Content() {
        std::filesystem::create_directories(folder);
        const auto path = [this](const char* name) { return (folder / name).string(); };
        (void)SaveAsBitmap(patterned(kScreenWidth, kScreenHeight, false), path("bg.bmp"));
        (void)SaveAsBitmap(patterned(kBodyWidth, kBodyHeight, true), path("body.bmp"));
        (void)SaveAsBitmap(patterned(120, 120, false), path("face.bmp"));
        const CelRecord cel = {0, 0, kBodyWidth, kBodyHeight, kBodyWidth / 2, 0};
        const std::vector<MotionKeys> motions = {{{0, 1}}};
        write(path("body.ani"), EncodeAnimation("body.bmp", {&cel, 1}, motions));
        std::vector<std::uint8_t> mask(kBodyWidth * kBodyHeight, 0);
        for (int y = 0; y < kBodyHeight; ++y)
            for (int x = 20; x < 36; ++x)
                mask[y * kBodyWidth + x] = std::uint8_t(x * 12);
        write(path("body-msk.fil"), mask);
        (void)main.addFile(path("bg.bmp"));
        for (const char* name : {"body.bmp", "body.ani", "body-msk.fil", "face.bmp"})
            (void)stand.addFile(path(name));
        dataTables.visuals[0].image = "bg.bmp";
        dataTables.visuals[0].tintRed = 255;
        dataTables.visuals[0].tintGreen = 200;
        dataTables.visuals[0].tintBlue = 200;
        StandRecord& r = dataTables.stands[0];
        r.body = "body.ani";
        r.mask = "body-msk.fil";
        r.overlay = "face.bmp";
        r.overlayX = 340;
        r.overlayY = 60;
    }
    ~Content() { std::filesystem::remove_all(folder); }

    static void write(const std::string& path, const std::vector<std::uint8_t>& data) {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
    }
};

struct Stage {
    Content content;
    Surface screen{kScreenWidth, kScreenHeight, false};
    PlainScreenEffects effects;
    PlainSceneHost host;
    AnimationCache cache;
    Scenery scene{host};
    TaskManager manager{effects};

    Stage() {
        currentTarget = &screen;
        animationCache = &cache;
        surfaceCache = &cache.surfaces();
        host.mainSet = &content.main;
        host.standSet = &content.stand;
        scene.ShowVisual({0, 0, 0, 0, 0});
    }
    ~Stage() {
        scene.RemoveVisual();
        scene.ClearStandingPictures();
        manager.ReapKilled();
        surfaceCache = nullptr;
        animationCache = nullptr;
        currentTarget = nullptr;
    }
    void frame() {
        manager.UpdateAll();
        manager.FlushPending();
        manager.ReapKilled();
        manager.DrawAll();
        host.changeFlags = 0;
    }
};

void BM_ComposeStandingPicture(benchmark::State& state) {
    Stage stage;
    stage.scene.ShowStand(0, 0, 0, 0, true);
    StandingPicture* stand = stage.scene.Slot(0);
    for (auto _ : state) {
        stand->Recompose();
        benchmark::DoNotOptimize(stand->picture().pixels().data());
    }
}

void BM_DrawSceneWithThreeStandingPictures(benchmark::State& state) {
    Stage stage;
    for (int slot : {0, 3, 4})
        stage.scene.ShowStand(0, slot, 0, 0, true);
    stage.frame();
    stage.frame(); // the pictures blend once and keep what they cover
    for (auto _ : state) {
        stage.manager.DrawAll();
        benchmark::DoNotOptimize(stage.screen.pixels().data());
    }
}

// The whole scene redrawn each frame, as while something moves.
void BM_DrawSceneWhileMoving(benchmark::State& state) {
    Stage stage;
    for (int slot : {0, 3, 4})
        stage.scene.ShowStand(0, slot, 0, 0, true);
    stage.frame();
    for (auto _ : state) {
        stage.host.changeFlags = kSceneMoved;
        stage.manager.DrawAll();
        benchmark::DoNotOptimize(stage.screen.pixels().data());
    }
}

// The yardstick: one frame's picture copied onto the screen.
void BM_CopyOneFrame(benchmark::State& state) {
    Surface from = patterned(kScreenWidth, kScreenHeight, false);
    Surface to(kScreenWidth, kScreenHeight, false);
    for (auto _ : state) {
        from.BlitAll(to, 0, 0);
        benchmark::DoNotOptimize(to.pixels().data());
    }
}

BENCHMARK(BM_ComposeStandingPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSceneWithThreeStandingPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSceneWhileMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
