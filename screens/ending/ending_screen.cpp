#include "screens/ending/ending_screen.h"

#include "game/game.h"
#include "game/system_animations.h"
#include "graphics/animation_cache.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "screens/ending/cast_line.h"
#include "screens/ending/ending_elements.h"
#include "tasks/task_manager.h"

#include <array>
#include <random>

namespace tavolle {
namespace {

enum Command : int {
    kCreateElement = 28,
    kRemoveElement = 29,
};

enum ElementType : int {
    kKeepPicture = 0,
    kKeepVisual = 1,
    kKeepStandBody = 2,
    kCast = 3,
    kStaffTitle = 5,
    kStaffLine = 6,
    kEndingPicture = 8,
    kLightBand = 9,
    kAnimated = 10,
    kSnow = 11,
    kStill = 12,
};

constexpr std::uint32_t kDefaultSeed = 20261006;

struct EndingScreen {
    // The elements by slot. An element leaves its slot when the script closes it, before it
    // goes, so a slot never names a task that is gone.
    std::array<Task*, kEndingSlots> slots{};
    std::minstd_rand random{kDefaultSeed};

    int Next(int bound) { return static_cast<int>(random() % static_cast<std::uint32_t>(bound)); }
};

bool validSlot(int slot) {
    return slot >= 0 && slot < kEndingSlots;
}

EndingAssets assetsOf(const Game& game) {
    EndingAssets assets;
    if (game.archives) {
        assets.set = &game.archives->main;
        assets.stand = &game.archives->stand;
    }
    assets.animations = game.animations;
    return assets;
}

const Animation* snowFlake(const Game& game) {
    return system_animation::TitleSnow < game.systemAnimations.size()
               ? game.systemAnimations[system_animation::TitleSnow]
               : nullptr;
}

// The element of a type, or null for the types that make none.
Task* makeElement(Game& game, EndingScreen& screen, int type, const EndingParams& p) {
    const EndingAssets assets = assetsOf(game);
    switch (type) {
    case kKeepPicture:
        return new KeptPicture(assets, KeptPicture::Source::EndingPicture, p.p1, &game.tables);
    case kKeepVisual:
        return new KeptPicture(assets, KeptPicture::Source::Visual, p.p1, &game.tables);
    case kKeepStandBody:
        return new KeptPicture(assets, KeptPicture::Source::StandBody, p.p1, &game.tables);
    case kCast:
        return new CastLine(assets, p);
    case kStaffTitle:
        return new StaffTitle(assets, p);
    case kStaffLine: {
        std::int32_t& cursor = game.state.variables[kStaffCursorVariable];
        cursor += StaffCursorStep(p.p1);
        return new StaffLine(assets, StaffLineMotion(p.p1), p.p2, cursor);
    }
    case kEndingPicture:
        return new EndingPicture(assets, p.p1);
    case kLightBand:
        return new LightBand(p);
    case kAnimated:
        return new AnimatedPicture(assets, p);
    case kSnow:
        return new Snowfall(snowFlake(game), [&screen](int bound) { return screen.Next(bound); });
    case kStill:
        return new StillPicture(assets);
    default:
        return nullptr;
    }
}

void closeSlot(EndingScreen& screen, int slot) {
    if (Task* element = screen.slots[slot]) element->Action1();
    screen.slots[slot] = nullptr;
}

void closeAll(EndingScreen& screen) {
    for (int slot = 0; slot < kEndingSlots; ++slot)
        closeSlot(screen, slot);
}

} // namespace

void RegisterEndingScreen(Game& game) {
    EndingScreen& screen = game.Keep<EndingScreen>();
    game.commands.Register(kCreateElement, [&screen](Game& g, const CommandCall& call) {
        const int slot = call[0];
        if (!validSlot(slot) || screen.slots[slot] || !g.tasks) return 0;
        const EndingParams params{call[2], call[3], call[4], call[5], call[6], call[7]};
        if (Task* element = makeElement(g, screen, call[1], params))
            screen.slots[slot] = AddTask(element);
        return 0;
    });
    game.commands.Register(kRemoveElement, [&screen](Game& g, const CommandCall& call) {
        const int slot = call[0];
        if (slot < 0) {
            if (g.tasks) {
                g.tasks->FlushPending();
                g.tasks->ReapKilled();
            }
            closeAll(screen);
        } else if (validSlot(slot)) {
            closeSlot(screen, slot);
        }
        return 0;
    });
    // A click on read text that jumps to the ending or the title closes every element.
    game.hooks.Attach(HookPoint::ScriptedJump, [&screen](Game&) { closeAll(screen); });
}

Task* EndingElementAt(const Game& game, int slot) {
    const EndingScreen* screen = game.Find<EndingScreen>();
    return screen && validSlot(slot) ? screen->slots[slot] : nullptr;
}

void SeedEnding(Game& game, std::uint32_t seed) {
    if (EndingScreen* screen = game.Find<EndingScreen>()) screen->random.seed(seed);
}

} // namespace tavolle
