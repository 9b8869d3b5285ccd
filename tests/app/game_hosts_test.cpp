// The lower layers' view of the game: the scene's answers come from the screens that set
// them (or are those of a scene without them), and a task the manager deletes is forgotten.

#include "app/game_hosts.h"
#include "support/fake_game_operations.h"
#include "tasks/task.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

struct Host : ::testing::Test {
    test::FakeGameOperations operations;
    Game game{operations};
    ScreenHost screen{game};
    TextHost text{game};
    SoundHost sound{game};
};

TEST_F(Host, TheScenesAnswersAreTheScreensOnceSet) {
    EXPECT_EQ(text.StandingPictureState(3), -1);
    EXPECT_FALSE(screen.HasBackgroundTask());
    screen.RecomposeStandingPictures(); // nobody to ask: nothing happens
    sound.musicStarted();

    int recomposed = 0, titles = 0;
    game.scene = {.standingPictureState = [](int slot) { return slot == 3 ? 1 : -1; },
                  .hasBackgroundTask = [] { return true; },
                  .recomposeStandingPictures = [&] { ++recomposed; },
                  .musicStarted = [&] { ++titles; },
                  .switchExpression = {},
                  .faceHidden = {},
                  .messageWindowShown = {},
                  .showVisual = {},
                  .removeVisual = {}};
    EXPECT_EQ(text.StandingPictureState(3), 1);
    EXPECT_EQ(text.StandingPictureState(4), -1);
    EXPECT_TRUE(screen.HasBackgroundTask());
    screen.RecomposeStandingPictures();
    sound.musicStarted();
    EXPECT_EQ(recomposed, 1);
    EXPECT_EQ(titles, 1);
}

TEST_F(Host, ADeletedTaskIsNoLongerTheTransitionNorTheScreensOwner) {
    Task movie, fade, other;
    game.frame.exclusiveOwner = &movie;
    screen.SetCurrentTransition(&fade);
    screen.Forget(&other);
    EXPECT_EQ(screen.ExclusiveOwner(), &movie);
    EXPECT_EQ(screen.CurrentTransition(), &fade);
    screen.Forget(&movie);
    screen.Forget(&fade);
    EXPECT_EQ(screen.ExclusiveOwner(), nullptr);
    EXPECT_EQ(screen.CurrentTransition(), nullptr);
}

} // namespace
} // namespace tavolle
