// The transition commands: each starts its transition with the command's kind and values,
// skippable unless the ending jump is armed, and waits for it unless told not to.

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "persist/game_state.h"
#include "support/fake_game_operations.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "transitions/transitions.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace tavolle {
namespace {

class TransitionCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearGameState(gameState);
        gameMode = previousMode = mode::Normal;
        waitState = wait::Run;
        game.tasks = &tasks;
        RegisterTransitionCommands(game);
    }

    std::int32_t Call(int number, std::vector<std::int32_t> values) {
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(values.begin(), values.end(), args.begin());
        return game.commands.Execute(game, CommandCall{number, args, texts});
    }
    // The transition the last command started (it files itself into its layer at once).
    const Transition* Started() {
        tasks.FlushPending();
        const Task* last = nullptr;
        for (const Task* task : tasks.Layer(kTransitionLayer))
            if (!task->killed) last = task;
        return dynamic_cast<const Transition*>(last);
    }
    // The next command's transition starts on a screen without one.
    void EndTransitions() {
        for (Task* task : tasks.Layer(kTransitionLayer))
            task->Kill();
        tasks.ReapKilled();
    }

    test::FakeGameOperations operations;
    Game game{operations};
    CommandCall::TextSlots texts{};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
};

TEST_F(TransitionCommandsTest, EachCommandStartsItsTransitionOfItsKind) {
    const struct {
        int command;
        std::vector<std::int32_t> args;
        const std::type_info& type;
        int kind;
    } cases[] = {
        {32, {100, 0}, typeid(FadeTransition), 0},
        {33, {100, 0}, typeid(FadeTransition), 2},
        {34, {100, 0}, typeid(FadeTransition), 1},
        {35, {100, 0}, typeid(FadeTransition), 3},
        {37, {100, 150, 200, 100, 0}, typeid(FadeTransition), 2},
        {40, {100, 0}, typeid(FadeTransition), 4},
        {43, {100, 0}, typeid(FadeTransition), 7},
        {44, {100, 50, 0}, typeid(FadeTransition), 8},
        {45, {100, 0}, typeid(ZoomCrossfade), 0},
        {46, {100, 150, 200, 100, 0}, typeid(ZoomCrossfade), 0},
        {48, {100, 3, 0}, typeid(SlideTransition), 2},
        {49, {100, 3, 0}, typeid(SlideTransition), 1},
        {51, {100, 3, 0}, typeid(PushTransition), 0},
        {52, {100, 0}, typeid(CurtainTransition), 0},
        {53, {100, 0}, typeid(CurtainTransition), 2},
        {55, {100, 1, 0}, typeid(FilterFade), 2},
        {58, {100, 1, 0}, typeid(FilterCrossfade), 0},
        {60, {100, 0}, typeid(RippleTransition), 2},
        {62, {100, 0}, typeid(RippleTransition), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        waitState = wait::Run;
        Call(c.command, c.args);
        const Transition* started = Started();
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(typeid(*started), c.type);
        EXPECT_EQ(started->kind, c.kind);
        EXPECT_EQ(started->duration, 60);
        EXPECT_TRUE(started->skippable);
        EXPECT_EQ(waitState, wait::Transition);
        EndTransitions();
    }
    EXPECT_EQ(gameState.brightness, 50);
}

TEST_F(TransitionCommandsTest, TheRunningTransitionEndsAndTheScreensPrepareFirst) {
    std::vector<std::string> log;
    game.scene.recomposeStandingPictures = [&] { log.push_back("recompose"); };
    game.hooks.Attach(HookPoint::TransitionStarts, [&](Game&) { log.push_back("prepare"); });
    Call(33, {100, 0});
    Transition* running = const_cast<Transition*>(Started());
    ASSERT_NE(running, nullptr);
    game.frame.currentTransition = running;
    Call(52, {100, 0});
    game.frame.currentTransition = nullptr; // the game's host would have dropped it
    // The fade was killed and, as the curtain captured the screen, deleted: only the curtain
    // is left (addresses are compared, nothing of the fade is read).
    std::vector<const Task*> left;
    for (const Task* task : tasks.Layer(kTransitionLayer))
        left.push_back(task);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0], running);
    EXPECT_EQ(typeid(*left[0]), typeid(CurtainTransition));
    EXPECT_EQ(log, (std::vector<std::string>{"recompose", "prepare", "recompose", "prepare"}));
}

TEST_F(TransitionCommandsTest, NoWaitRunsOnAndTheArmedEndingJumpMakesItUnskippable) {
    Call(32, {100, 1});
    EXPECT_EQ(waitState, wait::Run);
    ASSERT_NE(Started(), nullptr);
    EXPECT_TRUE(Started()->skippable);
    SetGameVariable(kEndingJumpVariable, 1);
    EndTransitions();
    Call(45, {0, 0});
    ASSERT_NE(Started(), nullptr);
    EXPECT_FALSE(Started()->skippable);
    EXPECT_EQ(Started()->duration, 1); // no duration: the last frame at once
    EXPECT_EQ(waitState, wait::Transition);
}

} // namespace
} // namespace tavolle
