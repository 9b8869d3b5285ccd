// The help chip and the scroll bar drawn with the demo game's own pictures, compared with the
// expected picture in tests/golden. The chip's text goes through the real font service: font
// libraries round coverage a little differently, hence the tolerance of the text tests.

#include "controls/control_table.h"
#include "controls/help_chip.h"
#include "controls/help_chip_layout.h"
#include "controls/scroll_bar.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/surface_load.h"
#include "persist/config.h"
#include "resources/archive_plan.h"
#include "support/demo_game.h"
#include "support/golden.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavolle::controls {
namespace {

namespace fs = std::filesystem;

constexpr test::GoldenTolerance kFontRounding{.channel = 40, .share = 0.02};

// A system animation as start-up loads it: its mask merged into its sheet (null when either
// is missing).
Animation* SystemAnimation(AnimationCache& cache, const ArchiveSet& set, std::string_view name,
                           std::string_view mask, bool transparent) {
    Animation* animation = cache.Get(set, name, transparent);
    if (animation && !mask.empty() &&
        !LoadMask(*const_cast<Surface*>(animation->sheet()), set, mask, false, false, false))
        return nullptr;
    return animation;
}

TEST(ControlsArt, HelpChipsAndTheScrollBarLookAsExpected) {
    ArchiveSets sets;
    const fs::path previous = fs::current_path();
    fs::current_path(test::kDemoGame);
    const std::optional<LoadFailure> failure = loadArchiveSets(sets);
    fs::current_path(previous);
    ASSERT_FALSE(failure) << "the build made no demo game";
    AnimationCache cache;
    Animation* chipFrames =
        SystemAnimation(cache, sets.main, "HelpChip.ani", "HelpChip-msk.fil", false);
    Animation* bar = SystemAnimation(cache, sets.main, "ScrollBar.ani", "ScrollBar-msk.fil", false);
    ASSERT_NE(chipFrames, nullptr);
    ASSERT_NE(bar, nullptr);
    SetConfigDefaults(config);
    config.fastMenus = 0;

    Surface screen(800, 600, false);
    for (int y = 0; y < 600; ++y)
        screen.FillRect(0, y, 800, y + 1, static_cast<Pixel>(0x202040 + ((y * 96 / 600) << 8)));
    Surface* const previousTarget = currentTarget;
    currentTarget = &screen;

    // A top-bar button's chip, a config option's chip below it high on the screen and a save
    // bar arrow's chip against the right edge; the save list's scroll bar half way down.
    const std::pair<int, Rect> hovered[] = {
        {id::Backlog, {328, 570, 368, 600}},
        {id::FullScreenOn, {310, 105, 410, 125}},
        {id::ScrollDown, {770, 537, 800, 567}},
    };
    std::vector<std::unique_ptr<HelpChip>> chips;
    for (const auto& [id, rect] : hovered) {
        const HoverAid aid =
            HoverAidFor(Control(id).kind, rect, static_cast<int>(HelpText(id).size()));
        ASSERT_EQ(aid.shows, HoverShows::HelpChip) << id;
        auto chip = std::make_unique<HelpChip>(chipFrames);
        HelpChipRecord record{aid.x, aid.y, HelpText(id)};
        chip->Create(paramOf(&record));
        for (int frame = 0; frame < 8; ++frame)
            chip->Update();
        ASSERT_EQ(chip->state, HelpChip::Shown);
        chips.push_back(std::move(chip));
    }
    ScrollBar scrollBar(bar);
    ScrollBarRecord record{770, 35, 800, 535, 40, 10, 109};
    scrollBar.Create(paramOf(&record));
    for (int frame = 0; frame < 20; ++frame)
        scrollBar.Update();
    ASSERT_EQ(scrollBar.state, ScrollBar::Shown);

    scrollBar.Draw();
    for (auto& chip : chips)
        chip->Draw();
    currentTarget = previousTarget;
    test::ExpectGolden("controls_help_chips", 800, 600, OpaqueRgba(screen), kFontRounding);
}

} // namespace
} // namespace tavolle::controls
