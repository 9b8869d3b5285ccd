// The script's transition commands: fades (to black, white, through a mosaic, to a
// brightness, with a zoom), cross-fades, slides, the push, curtains, filtered fades and
// ripples. Each ends the transition still running, has the standing pictures composed for
// the scene, lets the screens clear what must not be captured (HookPoint::TransitionStarts),
// starts its transition task and, unless told not to, makes the script wait for it.

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "persist/game_state.h"
#include "tasks/task_manager.h"
#include "transitions/transitions.h"

#include <array>

namespace tavolle {
namespace {

constexpr int kFadeInBlack = 32;     // 32..35: the four fades
constexpr int kZoomInBlack = 36;     // 36..39: the same with a zoom
constexpr int kMosaicInBlack = 40;   // 40..43: through a mosaic
constexpr int kFadeBrightness = 44;  //
constexpr int kCrossFade = 45;       //
constexpr int kZoomCrossFade = 46;   //
constexpr int kSlideInBlack = 47;    // 47..50
constexpr int kPush = 51;            //
constexpr int kCurtainOpen = 52;     // 52, 53
constexpr int kFilterInBlack = 54;   // 54..57
constexpr int kFilterCrossFade = 58; //
constexpr int kRippleInBlack = 59;   // 59..62

// The order of the four commands of a family: in from black, out to black, in from white,
// out to white; the transitions number their kinds 0 in black, 1 in white, 2 out black, 3 out
// white.
constexpr std::array<int, 4> kFamilyKinds = {0, 2, 1, 3};
constexpr std::array<int, 4> kMosaicKinds = {4, 5, 6, 7};
constexpr int kBrightnessKind = 8;
constexpr int kCurtainKinds[] = {0, 2};

// While the game variable for the ending jump is set, the player's click belongs to the jump:
// a transition then plays out even while skipping.
bool Skippable() {
    return GameVariable(kEndingJumpVariable) == 0;
}

template <class T, class Record>
std::int32_t Start(Game& game, Record record, std::int32_t noWait) {
    if (Task* current = game.frame.currentTransition) current->Kill();
    if (game.scene.recomposeStandingPictures) game.scene.recomposeStandingPictures();
    game.hooks.Run(HookPoint::TransitionStarts, game);
    record.skippable = Skippable();
    AddTask(new T, paramOf(&record));
    if (noWait == 0) game.wait = wait::Transition;
    return 0;
}

void RegisterFamily(CommandTable& commands, int first, auto handler) {
    for (int i = 0; i < 4; ++i)
        commands.Register(first + i, [handler, i](Game& g, const CommandCall& call) {
            return handler(g, call, i);
        });
}

} // namespace

void RegisterTransitionCommands(Game& game) {
    CommandTable& commands = game.commands;
    // Arguments: duration, no-wait.
    RegisterFamily(commands, kFadeInBlack, [](Game& g, const CommandCall& c, int i) {
        return Start<FadeTransition>(g, FadeRecord{.kind = kFamilyKinds[i], .duration = c[0]},
                                     c[1]);
    });
    // Arguments: duration, zoom percent, centre x and y, no-wait.
    RegisterFamily(commands, kZoomInBlack, [](Game& g, const CommandCall& c, int i) {
        return Start<FadeTransition>(
            g,
            FadeRecord{
                .x = c[2], .y = c[3], .kind = kFamilyKinds[i], .duration = c[0], .zoom = c[1]},
            c[4]);
    });
    RegisterFamily(commands, kMosaicInBlack, [](Game& g, const CommandCall& c, int i) {
        return Start<FadeTransition>(g, FadeRecord{.kind = kMosaicKinds[i], .duration = c[0]},
                                     c[1]);
    });
    // Arguments: duration, brightness percent, no-wait.
    commands.Register(kFadeBrightness, [](Game& g, const CommandCall& c) {
        Start<FadeTransition>(
            g, FadeRecord{.kind = kBrightnessKind, .duration = c[0], .brightness = c[1]}, c[2]);
        g.state.brightness = c[1];
        return 0;
    });
    commands.Register(kCrossFade, [](Game& g, const CommandCall& c) {
        return Start<ZoomCrossfade>(g, ZoomCrossfadeRecord{.duration = c[0]}, c[1]);
    });
    commands.Register(kZoomCrossFade, [](Game& g, const CommandCall& c) {
        return Start<ZoomCrossfade>(
            g, ZoomCrossfadeRecord{.x = c[2], .y = c[3], .duration = c[0], .zoom = c[1]}, c[4]);
    });
    // Arguments: duration, direction 0..7, no-wait.
    RegisterFamily(commands, kSlideInBlack, [](Game& g, const CommandCall& c, int i) {
        return Start<SlideTransition>(
            g, SlideRecord{.direction = c[1], .kind = kFamilyKinds[i], .duration = c[0]}, c[2]);
    });
    commands.Register(kPush, [](Game& g, const CommandCall& c) {
        return Start<PushTransition>(g, PushRecord{.direction = c[1], .duration = c[0]}, c[2]);
    });
    for (int i = 0; i < 2; ++i)
        commands.Register(kCurtainOpen + i, [i](Game& g, const CommandCall& c) {
            return Start<CurtainTransition>(
                g, CurtainRecord{.kind = kCurtainKinds[i], .duration = c[0]}, c[1]);
        });
    // Arguments: duration, filter word, no-wait.
    RegisterFamily(commands, kFilterInBlack, [](Game& g, const CommandCall& c, int i) {
        return Start<FilterFade>(
            g, FilterFadeRecord{.filter = c[1], .kind = kFamilyKinds[i], .duration = c[0]}, c[2]);
    });
    commands.Register(kFilterCrossFade, [](Game& g, const CommandCall& c) {
        return Start<FilterCrossfade>(g, FilterCrossfadeRecord{.filter = c[1], .duration = c[0]},
                                      c[2]);
    });
    RegisterFamily(commands, kRippleInBlack, [](Game& g, const CommandCall& c, int i) {
        return Start<RippleTransition>(g, RippleRecord{.kind = kFamilyKinds[i], .duration = c[0]},
                                       c[1]);
    });
}

} // namespace tavolle
