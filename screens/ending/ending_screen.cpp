/*
 * Connects the script's create command to the ending elements. RegisterEndingScreen gives the
 * script pictures one maker for each type; when a maker runs, it turns the parameters into an
 * element and hands it to the task manager. Two things are shared between elements: the staff
 * cursor in the game state, which each staff line moves on, and the random generator that all the
 * snow draws from.
 */
#include "screens/ending/ending_screen.h"

#include "game/game.h"
#include "game/script_pictures.h"
#include "game/system_animations.h"
#include "graphics/animation_cache.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "screens/ending/cast_line.h"
#include "screens/ending/ending_elements.h"
#include "tasks/task_manager.h"

#include <random>

namespace tavolle {
namespace {

// These are the keys the makers are registered under, so a changed value changes which element a
// create command gets.
enum ElementType : int {
    kKeepPicture = 0,
    kCast = 3,
    kStaffTitle = 5,
    kStaffLine = 6,
    kEndingPicture = 8,
    kLightBand = 9,
    kAnimated = 10,
    kSnow = 11,
    kStill = 12,
};

// Until SeedEnding is called, a new generator starts here and gives the same sequence each time.
constexpr std::uint32_t kDefaultSeed = 20261006;

struct EndingScreen {
    std::minstd_rand random{kDefaultSeed};

    // The bound must be above 0, as it is the divisor; the result lies in 0 to bound - 1.
    int Next(int bound) { return static_cast<int>(random() % static_cast<std::uint32_t>(bound)); }
};

EndingAssets assetsOf(const Game& game) {
    EndingAssets assets;
    // Without archives the set stays null and the elements load nothing, but they are still
    // created.
    if (game.archives) assets.set = &game.archives->main;
    assets.animations = game.animations;
    return assets;
}

const Animation* snowFlake(const Game& game) {
    return system_animation::TitleSnow < game.systemAnimations.size()
               ? game.systemAnimations[system_animation::TitleSnow]
               : nullptr;
}

EndingParams paramsOf(const ScriptPictures::Parameters& p) {
    return {p[0], p[1], p[2], p[3], p[4], p[5]};
}

// Registers the maker of one type: the element `make` builds, handed to the task manager.
template <class Make> void registerType(ScriptPictures& pictures, int type, Make make) {
    pictures.RegisterType(type, [make](Game& game, const ScriptPictures::Parameters& p) -> Task* {
        // Checked before the element is made, so that without a task manager nothing is allocated
        // and the staff cursor does not move.
        if (!game.tasks) return nullptr;
        Task* element = make(game, paramsOf(p));
        return element ? AddTask(element) : nullptr;
    });
}

} // namespace

void RegisterEndingScreen(Game& game) {
    EndingScreen& screen = game.Keep<EndingScreen>();
    ScriptPictures* pictures = FindScriptPictures(game);
    if (!pictures) return;
    registerType(*pictures, kKeepPicture,
                 [](Game& g, const EndingParams& p) { return new KeptPicture(assetsOf(g), p.p1); });
    registerType(*pictures, kCast,
                 [](Game& g, const EndingParams& p) { return new CastLine(assetsOf(g), p); });
    registerType(*pictures, kStaffTitle,
                 [](Game& g, const EndingParams& p) { return new StaffTitle(assetsOf(g), p); });
    registerType(*pictures, kStaffLine, [](Game& g, const EndingParams& p) {
        std::int32_t& cursor = g.state.variables[kStaffCursorVariable];
        // The cursor moves before the line is placed, so the order of creation decides the layout:
        // from 100, kinds 0, 1 and 2 land at 150, 160 and 240.
        cursor += StaffCursorStep(p.p1);
        return new StaffLine(assetsOf(g), StaffLineMotion(p.p1), p.p2, cursor);
    });
    registerType(*pictures, kEndingPicture, [](Game& g, const EndingParams& p) {
        return new EndingPicture(assetsOf(g), p.p1);
    });
    registerType(*pictures, kLightBand,
                 [](Game&, const EndingParams& p) { return new LightBand(p); });
    registerType(*pictures, kAnimated, [](Game& g, const EndingParams& p) {
        return new AnimatedPicture(assetsOf(g), p);
    });
    // The maker and the snow it builds hold a reference to the kept screen, so that object must
    // outlive both.
    registerType(*pictures, kSnow, [&screen](Game& g, const EndingParams&) {
        return new Snowfall(snowFlake(g), [&screen](int bound) { return screen.Next(bound); });
    });
    registerType(*pictures, kStill,
                 [](Game& g, const EndingParams&) { return new StillPicture(assetsOf(g)); });
}

Task* EndingElementAt(Game& game, int slot) {
    ScriptPictures* pictures = FindScriptPictures(game);
    return pictures ? pictures->At(game, slot) : nullptr;
}

void SeedEnding(Game& game, std::uint32_t seed) {
    // Snow already falling draws from the same generator and follows the new seed too. Before
    // registration there is no generator, and the call does nothing.
    if (EndingScreen* screen = game.Find<EndingScreen>()) screen->random.seed(seed);
}

} // namespace tavolle
