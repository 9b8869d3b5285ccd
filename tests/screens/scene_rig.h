#pragma once
// The scene in miniature: a screen, the caches, a task manager, the two archive sets the
// pictures come from (loose files in a scratch folder) and the records of VisualInfo and
// StandInfo that a test writes, with the controller's values as a plain record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/animation_cache.h"
#include "graphics/animation_writer.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "resources/archive_set.h"
#include "resources/data_tables.h"
#include "screens/scene/scenery.h"
#include "support/scratch_dir.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

namespace tavolle::test {

// A picture of the given size whose pixel (x, y) is f(x, y).
template <class F> Surface PaintedSurface(int width, int height, F f) {
    Surface s(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.at(x, y) = f(x, y);
    return s;
}
inline Surface PlainSurface(int width, int height, Pixel colour) {
    return PaintedSurface(width, height, [colour](int, int) { return colour; });
}

// A body for a standing picture: its sheet, the one cel (at the sheet's corner) and the
// cel's hot spot.
struct BodyCel {
    const Surface* sheet = nullptr;
    int hotX = 0, hotY = 0;
};

class SceneRig : public ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ClearGameState(gameState);
        currentTarget = &screen;
        animationCache = &cache;
        surfaceCache = &cache.surfaces();
        host.mainSet = &mainSet;
        host.standSet = &standSet;
    }
    void TearDown() override {
        manager.reset();
        surfaceCache = nullptr;
        animationCache = nullptr;
        currentTarget = nullptr;
        dataTables.visuals = {};
        dataTables.stands = {};
        ScratchDir::TearDown();
    }

    void AddFile(ArchiveSet& set, const std::string& name, const Surface& picture) {
        ASSERT_TRUE(SaveAsBitmap(picture, name));
        ASSERT_TRUE(set.addFile(name));
    }
    void AddBytes(ArchiveSet& set, const std::string& name, const std::vector<std::uint8_t>& data) {
        ASSERT_TRUE(writeFile(name, data));
        ASSERT_TRUE(set.addFile(name));
    }

    // VisualInfo record `number` with its image (and overlay) as pictures of the main set.
    void AddVisual(int number, const Surface& image, int tintRed = -1, int tintGreen = 0,
                   int tintBlue = 0) {
        VisualRecord& r = dataTables.visuals[number];
        r = {};
        r.image = "visual" + std::to_string(number) + ".bmp";
        r.tintRed = tintRed;
        r.tintGreen = tintGreen;
        r.tintBlue = tintBlue;
        AddFile(mainSet, r.image, image);
    }
    void AddVisualOverlay(int number, const Surface& overlay, int x, int y) {
        VisualRecord& r = dataTables.visuals[number];
        r.overlay = "overlay" + std::to_string(number) + ".bmp";
        r.overlayX = x;
        r.overlayY = y;
        AddFile(mainSet, r.overlay, overlay);
    }

    // StandInfo record `number`: a body animation of one cel cut from the sheet, and, when
    // given, a mask and an overlay at stage coordinates.
    void AddStand(int number, const BodyCel& body, const std::vector<std::uint8_t>& mask = {},
                  const Surface* overlay = nullptr, int overlayX = 0, int overlayY = 0,
                  int character = 1) {
        const std::string base = "stand" + std::to_string(number);
        StandRecord& r = dataTables.stands[number];
        r = {};
        r.character = character;
        r.body = base + ".ani";
        AddFile(standSet, base + ".bmp", *body.sheet);
        const CelRecord cel = {0,         0,        body.sheet->width(), body.sheet->height(),
                               body.hotX, body.hotY};
        const std::vector<MotionKeys> motions = {{{0, 1}}};
        AddBytes(standSet, r.body, EncodeAnimation(base + ".bmp", {&cel, 1}, motions));
        if (!mask.empty()) {
            r.mask = base + "-msk.fil";
            AddBytes(standSet, r.mask, mask);
        }
        if (overlay) {
            r.overlay = base + "_face.bmp";
            r.overlayX = overlayX;
            r.overlayY = overlayY;
            AddFile(standSet, r.overlay, *overlay);
        }
    }

    // One frame as the controller runs it; the change flags are cleared after the draw.
    void Frame() {
        manager->UpdateAll();
        manager->FlushPending();
        manager->ReapKilled();
        manager->DrawAll();
        host.changeFlags = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    Surface screen{kScreenWidth, kScreenHeight, false};
    PlainScreenEffects effects;
    PlainSceneHost host;
    AnimationCache cache;
    ArchiveSets sets;
    ArchiveSet& mainSet = sets.main;
    ArchiveSet& standSet = sets.stand;
    Scenery scene{host};
    std::unique_ptr<TaskManager> manager = std::make_unique<TaskManager>(effects);
};

} // namespace tavolle::test
