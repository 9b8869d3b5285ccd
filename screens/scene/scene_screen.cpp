/*
 * Connects the scene's pictures to the game. RegisterSceneScreen keeps one SceneScreen with the
 * game and registers commands, waits, callbacks and hooks that hold references into it, so it has
 * to live as long as they can be called. Script commands go to Scenery, and a call that returns
 * true makes the script wait for one slot. In the other direction, Scenery sees the game through
 * GameSceneHost, which reads the current values at each call.
 */
#include "screens/scene/scene_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "screens/scene/scenery.h"
#include "screens/scene/visual_picture.h"

namespace tavolle {
namespace {

enum Command : int {
    kShowVisual = 30,
    kRemoveVisual = 31,
    kShowStand = 69,
    kHideStand = 70,
    kMoveStand = 71,
    kHopStand = 72,
    kSinkStand = 73,
    kShakeStand = 74,
};

constexpr int kFullBrightness = 100;

// The game as the scene's pictures see it.
class GameSceneHost final : public SceneHost {
  public:
    explicit GameSceneHost(Game& game) : game_(game) {}

    bool SkipMode() const override { return game_.frame.skip; }
    // No scene of ours forces its fades, so the player's choice always holds.
    bool FastStandingPictures() const override { return game_.config.fastStandingPictures != 0; }
    Task* CurrentTransition() const override { return game_.frame.currentTransition; }
    bool BackgroundOverridden() const override { return game_.state.backgroundOverride != 0; }
    Step SceneShake() const override {
        return {game_.motion.offsets.sceneX, game_.motion.offsets.sceneY};
    }
    unsigned ChangeFlags() const override { return game_.frame.changeFlags; }
    void MarkChanged(unsigned bits) override { game_.frame.changeFlags |= bits; }
    const ArchiveSet* MainSet() const override {
        return game_.archives ? &game_.archives->main : nullptr;
    }
    const ArchiveSet* StandSet() const override {
        return game_.archives ? &game_.archives->stand : nullptr;
    }
    // The number is used directly as an index, so it must lie within visualSeen. The configuration
    // is saved only when the flag changes, not each time the visual is shown again.
    void MarkVisualSeen(int visual) override {
        std::int32_t& seen = game_.config.visualSeen[visual];
        if (seen) return;
        seen = 1;
        (void)game_.SaveConfiguration();
    }

  private:
    Game& game_;
};

// The scene, and the slot the script waits for.
struct SceneScreen {
    // The host is declared before the scene because members are built in that order and the scene
    // is given the host.
    explicit SceneScreen(Game& game) : host(game), scene(host) {}
    GameSceneHost host;
    Scenery scene;
    int waitedSlot = 0;
};

// There is one waitedSlot for both kinds of wait, so a later call replaces the slot that the wait
// checks look at.
void waitFor(Game& game, SceneScreen& screen, int slot, std::uint32_t wait) {
    screen.waitedSlot = slot;
    game.wait = wait;
}

void registerVisualCommands(Game& game, Scenery& scene) {
    game.commands.Register(kShowVisual, [&scene](Game& g, const CommandCall& c) {
        scene.ShowVisual({c[0], c[1], c[2], c[3], c[4]});
        // The number and its four values are kept as the script gave them, so that restoreScene
        // can show the visual the same way after loading. Brightness starts again at 100 with each
        // visual shown by this command.
        g.state.visual = c[0];
        g.state.visualShow[0] = c[1];
        g.state.visualShow[1] = c[2];
        g.state.visualShow[2] = c[3];
        g.state.visualShow[3] = c[4];
        g.state.brightness = kFullBrightness;
        return 0;
    });
    game.commands.Register(kRemoveVisual, [&scene](Game&, const CommandCall&) {
        scene.RemoveVisual();
        return 0;
    });
    game.scene.showVisual = [&scene](int visual) {
        // For callers that have only a number: the remaining values are 0 and three times 100, and
        // this path does not record the visual in game.state.
        scene.ShowVisual({visual, 0, kFullBrightness, kFullBrightness, kFullBrightness});
    };
    game.scene.removeVisual = [&scene] { scene.RemoveVisual(); };
}

void registerStandCommands(Game& game, SceneScreen& screen) {
    Scenery& scene = screen.scene;
    game.commands.Register(kShowStand, [&screen, &scene](Game& g, const CommandCall& c) {
        // The slot to wait for is not at the same place in each command: here and in kMoveStand it
        // is c[1], in kHideStand and the motions in place it is c[0].
        if (scene.ShowStand(c[0], c[1], c[2], c[3], c[4] != 0))
            waitFor(g, screen, c[1], wait::PictureShown);
        return 0;
    });
    game.commands.Register(kHideStand, [&screen, &scene](Game& g, const CommandCall& c) {
        if (scene.HideStand(c[0], c[1], c[2], c[3] != 0))
            waitFor(g, screen, c[0], wait::PictureGone);
        return 0;
    });
    game.commands.Register(kMoveStand, [&screen, &scene](Game& g, const CommandCall& c) {
        if (scene.MoveStand(c[0], c[1], c[2], c[3] != 0))
            waitFor(g, screen, c[1], wait::PictureShown);
        return 0;
    });
    // The three motions share one handler. Each lambda copies its motion, as this local array is
    // gone by the time a command runs.
    const std::pair<int, StandingMotion> motions[] = {
        {kHopStand, StandingMotion::Hop},
        {kSinkStand, StandingMotion::Sink},
        {kShakeStand, StandingMotion::Shake},
    };
    for (const auto& [command, motion] : motions)
        game.commands.Register(command,
                               [&screen, &scene, motion = motion](Game& g, const CommandCall& c) {
                                   if (scene.MoveInPlace(c[0], motion, c[1] != 0))
                                       waitFor(g, screen, c[0], wait::PictureShown);
                                   return 0;
                               });
    // The checks read waitedSlot when they are called, not when they are registered, so they
    // follow the latest waitFor. Appearing and moving end when the slot has settled, hiding when
    // it is empty.
    game.waits.Register(wait::PictureShown,
                        [&screen](Game&) { return screen.scene.SlotSettled(screen.waitedSlot); });
    game.waits.Register(wait::PictureGone,
                        [&screen](Game&) { return screen.scene.SlotEmpty(screen.waitedSlot); });
}

// The effect mode under which the message window shows no face.
constexpr int kFaceHidingEffect = 3;

// A loaded game's scene: its visual as it was shown, at its brightness, and its standing
// pictures in their slots at once.
void restoreScene(Game& game, Scenery& scene) {
    const GameState& state = game.state;
    // Copied before the visual is shown and applied last, so that the loaded value is the one that
    // holds in the end; 100 needs no call.
    const std::int32_t brightness = state.brightness;
    // A save without a valid visual still removes the current one, or the scene from before
    // loading would stay.
    if (IsVisualNumber(state.visual))
        scene.ShowVisual({state.visual, state.visualShow[0], state.visualShow[1],
                          state.visualShow[2], state.visualShow[3]});
    else
        scene.RemoveVisual();
    for (int slot = 0; slot < kStandingSlots; ++slot)
        if (state.standingPictures[slot] >= 0)
            scene.RestoreStand(state.standingPictures[slot], slot);
    if (brightness != kFullBrightness) scene.SetBrightness(brightness);
}

} // namespace

void RegisterSceneScreen(Game& game) {
    SceneScreen& screen = game.Keep<SceneScreen>(game);
    Scenery& scene = screen.scene;
    registerVisualCommands(game, scene);
    registerStandCommands(game, screen);
    // The glyphs count the slots from 1.
    game.scene.standingPictureState = [&scene](int slot) {
        // Glyph slot 1 is therefore Scenery's slot 0.
        return scene.StandingPictureState(slot - 1);
    };
    game.scene.hasBackgroundTask = [&scene] { return scene.CurrentVisual() != nullptr; };
    game.scene.recomposeStandingPictures = [&scene] { scene.RecomposeStandingPictures(); };
    // The message window's face beside the text: its expression changes the speaker's
    // standing pictures, and a visual in effect mode 3 hides it.
    game.scene.switchExpression = [&scene](int record) { scene.SwitchExpression(record); };
    // Without a visual the face stays. Mode 3 is the one that VisualBlend draws in sepia.
    game.scene.faceHidden = [&scene] {
        const VisualPicture* visual = scene.CurrentVisual();
        return visual && visual->effect().mode == kFaceHidingEffect;
    };
    game.hooks.Attach(HookPoint::SceneEnd, [&scene](Game&) { scene.ClearStandingPictures(); });
    game.hooks.Attach(HookPoint::GameLoaded, [&scene](Game& g) { restoreScene(g, scene); });
}

// Gives null as long as RegisterSceneScreen has not run for this game, so callers must check.
Scenery* FindScenery(const Game& game) {
    SceneScreen* screen = game.Find<SceneScreen>();
    return screen ? &screen->scene : nullptr;
}

} // namespace tavolle
