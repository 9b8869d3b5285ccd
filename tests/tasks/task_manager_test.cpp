// The task manager: registration, the update, flush, reap and draw orders, the background and
// its override, the exclusive screen owner, and shutting down.

#include "tasks/task_manager.h"

#include "graphics/animation.h"
#include "graphics/animation_writer.h"
#include "graphics/surface.h"
#include "tasks/post_effects.h"
#include "tasks/screen_effects.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace tavolle {
namespace {

using ::testing::ElementsAre;
using Log = std::vector<std::string>;

// A task that writes what happens to it into a shared log, draws a marker pixel, and runs an
// optional hook in its Update or Draw.
class LoggingTask : public Task {
  public:
    // The layer number waits in layer_ and reaches the base's layer only in Create. A marker of 0
    // means that no pixel is drawn.
    LoggingTask(Log& log, std::string name, int layerNumber, Pixel marker = 0)
        : log_(log), name_(std::move(name)), layer_(layerNumber), marker_(marker) {}
    ~LoggingTask() override { note("deleted"); }

    void Create(TaskParam param) override {
        layer = layer_;
        work0 = static_cast<int>(param);
        note("created");
    }
    void Destroy() override { note("destroyed"); }
    void Update() override {
        note("updated");
        if (onUpdate) onUpdate();
    }
    void Draw() override {
        note("drawn");
        // Only the pixel (0, 0) is touched, so the opposite corner still tells whether the manager
        // filled the screen.
        if (marker_ && currentTarget) currentTarget->FillRect(0, 0, 1, 1, marker_);
        if (onDraw) onDraw();
    }
    void Kill() override {
        note("killed");
        Task::Kill();
    }

    std::function<void()> onUpdate, onDraw;

  private:
    void note(const char* what) {
        std::string line = name_;
        line += ' ';
        line += what;
        log_.push_back(std::move(line));
    }

    Log& log_;
    std::string name_;
    int layer_;
    Pixel marker_;
};

class TaskManagerTest : public ::testing::Test {
  protected:
    // AddTask goes through the global taskManager, which is the fixture's manager. The manager
    // deletes the task, so the returned pointer is good only until the task is killed and reaped.
    LoggingTask* add(const std::string& name, int layerNumber, Pixel marker = 0) {
        return static_cast<LoggingTask*>(
            AddTask(new LoggingTask(log, name, layerNumber, marker), 0));
    }
    // One frame as the controller runs it.
    void frame() {
        // The order matters: the flush files tasks added during the update and the reap removes
        // those killed in it, so the draw sees the former and not the latter.
        manager.UpdateAll();
        manager.FlushPending();
        manager.ReapKilled();
        manager.DrawAll();
    }
    // The log since the last call.
    Log taken() { return std::exchange(log, {}); }

    void SetUp() override { currentTarget = &screen; }
    // Runs before the members are destroyed, so currentTarget does not point at a dead screen
    // while the manager deletes its tasks.
    void TearDown() override { currentTarget = nullptr; }

    // Members are destroyed in reverse order: the manager goes before the log, which the tasks it
    // deletes still write to.
    Log log;
    Surface screen{800, 600, false};
    PlainScreenEffects effects;
    TaskManager manager{effects};
};

TEST_F(TaskManagerTest, RegistrationResetsTheBaseFieldsBeforeCreate) {
    auto* task = new LoggingTask(log, "t", kDefaultLayer);
    task->x = task->y = task->baseX = task->baseY = task->work1 = task->work2 = 7;
    task->motion = task->frame = task->state = task->level = 7;
    task->tag = task->step = task->limit = task->extra = 9;
    task->killed = true;
    ASSERT_EQ(AddTask(task, 42), task);
    EXPECT_EQ(task->work0, 42) << "Create got the parameter";
    for (int field : {task->x, task->y, task->baseX, task->baseY, task->work1, task->work2,
                      task->motion, task->frame, task->state, task->level})
        EXPECT_EQ(field, 0);
    for (int field : {task->tag, task->step, task->limit, task->extra})
        EXPECT_EQ(field, 9) << "kept";
    EXPECT_FALSE(task->killed);
    // A new task waits among the pending ones; the flush moves it into the layer that its Create
    // chose.
    EXPECT_TRUE(manager.Pending().contains(task));
    manager.FlushPending();
    EXPECT_TRUE(manager.Layer(kDefaultLayer).contains(task));
    EXPECT_TRUE(manager.Pending().empty());
}

// Updates go through layers 1 to 6, then 0, 9, 8 and 10; drawing goes through 1 to 6 and then 0,
// so layers 8, 9 and 10 are updated but not drawn. Within a layer, tasks keep the order they were
// added in.
TEST_F(TaskManagerTest, LayersAreUpdatedAndDrawnInTheirOrder) {
    for (int number : {10, 8, 9, 0, 6, 5, 4, 3, 2, 1})
        add(std::string("L").append(std::to_string(number)), number);
    add("L5b", 5); // after the first task of its layer
    manager.FlushPending();
    taken();
    frame();
    EXPECT_THAT(taken(), ElementsAre("L1 updated", "L2 updated", "L3 updated", "L4 updated",
                                     "L5 updated", "L5b updated", "L6 updated", "L0 updated",
                                     "L9 updated", "L8 updated", "L10 updated", //
                                     "L1 drawn", "L2 drawn", "L3 drawn", "L4 drawn", "L5 drawn",
                                     "L5b drawn", "L6 drawn", "L0 drawn"));
}

// While a transition is current, layers 1 and 2 are neither updated nor drawn: the fade in layer 7
// is updated first and drawn in their place, below the menu.
TEST_F(TaskManagerTest, ATransitionFreezesAndReplacesTheBackground) {
    add("background", 1);
    add("picture", 2);
    add("menu", 3);
    LoggingTask* fade = add("fade", 7);
    manager.FlushPending();
    effects.currentTransition = fade;
    taken();
    frame();
    EXPECT_THAT(taken(), ElementsAre("fade updated", "menu updated", "fade drawn", "menu drawn"));

    // The transition ends: it is no longer current and kills itself.
    effects.currentTransition = nullptr;
    fade->Kill();
    // The killed fade is still in its layer during this update, so it is updated once more, and
    // the background and picture still get no update. The reap then deletes it and the same frame
    // draws them again; their updates resume one frame later.
    frame();
    EXPECT_THAT(taken(),
                ElementsAre("fade killed", "fade updated", "menu updated", "fade destroyed",
                            "fade deleted", "background drawn", "picture drawn", "menu drawn"));
    frame();
    EXPECT_THAT(taken(), ElementsAre("background updated", "picture updated", "menu updated",
                                     "background drawn", "picture drawn", "menu drawn"));
}

// The child is added while layer 5 is being updated. It stays pending until the flush, so the
// running update does not reach it, but the draw of the same frame does.
TEST_F(TaskManagerTest, AddedTasksAreDrawnAtOnceAndUpdatedFromTheNextFrame) {
    LoggingTask* parent = add("parent", 5);
    manager.FlushPending();
    parent->onUpdate = [this, parent] {
        add("child", 5);
        parent->onUpdate = nullptr;
    };
    taken();
    frame();
    EXPECT_THAT(taken(),
                ElementsAre("parent updated", "child created", "parent drawn", "child drawn"));
    frame();
    EXPECT_THAT(taken(),
                ElementsAre("parent updated", "child updated", "parent drawn", "child drawn"));
}

// A kill takes effect at the next reap. A task killed in Update is reaped before this frame's
// draw; one killed in Draw has missed the reap, so it gets another Update in the next frame and is
// deleted before that frame's draw.
TEST_F(TaskManagerTest, KilledInUpdateIsGoneBeforeTheDrawKilledInDrawIsDrawnOnce) {
    LoggingTask* early = add("early", 5);
    LoggingTask* late = add("late", 5);
    manager.FlushPending();
    early->onUpdate = [early] { early->Kill(); };
    late->onDraw = [late] { late->Kill(); };
    taken();
    frame();
    EXPECT_THAT(taken(),
                ElementsAre("early updated", "early killed", "late updated", "early destroyed",
                            "early deleted", "late drawn", "late killed"));
    frame();
    EXPECT_THAT(taken(), ElementsAre("late updated", "late destroyed", "late deleted"));
    EXPECT_TRUE(manager.Layer(5).empty());
}

TEST_F(TaskManagerTest, AReapFromInsideAPassWaitsForTheControllersReap) {
    // A task that kills itself and then starts something that reaps at once (a transition
    // does so from its Create) must not be deleted while its own Update is still running.
    LoggingTask* closing = add("closing", 5);
    manager.FlushPending();
    closing->onUpdate = [this, closing] {
        closing->Kill();
        manager.FlushPending();
        // Called while UpdateAll is still in its pass, so it leaves the task alone: "still
        // running" is logged ahead of "closing destroyed". The hook is a member of the task, and a
        // deletion here would destroy the function while it runs.
        manager.ReapKilled();
        log.push_back("still running");
    };
    taken();
    frame();
    EXPECT_THAT(taken(), ElementsAre("closing updated", "closing killed", "still running",
                                     "closing destroyed", "closing deleted"));
}

TEST_F(TaskManagerTest, TheBackgroundIsFilledWhenLayerOneIsEmptyOrOverridden) {
    struct Case {
        const char* what;
        bool background;
        std::optional<Pixel> override;
        Log drawn;
        Pixel corner; // what the screen shows under the upper layers
    } cases[] = {
        {"background", true, std::nullopt, {"background drawn", "window drawn"}, 0x123456},
        {"no background", false, std::nullopt, {"window drawn"}, 0},
        {"override", true, 0xFF8000, {"window drawn"}, 0xFF8000},
        {"override, no background", false, 0x0000FF, {"window drawn"}, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log caseLog;
        PlainScreenEffects caseEffects;
        caseEffects.backgroundOverride = c.override;
        TaskManager caseManager(caseEffects); // taskManager stays the fixture's
        if (c.background) caseManager.Add(new LoggingTask(caseLog, "background", 1, 0x123456), 0);
        caseManager.Add(new LoggingTask(caseLog, "window", 3), 0);
        caseManager.FlushPending();
        screen.Fill(nullptr, 0xDEADBE);
        caseLog.clear();
        caseManager.DrawAll();
        EXPECT_EQ(caseLog, c.drawn);
        EXPECT_EQ(screen.at(0, 0), c.corner);
        // With a background and no override nothing fills the screen: the marker changes (0, 0)
        // and (799, 599) keeps 0xDEADBE. In the other cases a fill reaches both corners, for
        // example 0xFF8000 in place of the background, or 0 where there is none.
        EXPECT_EQ(screen.at(799, 599), c.background && !c.override ? 0xDEADBEu : c.corner);
    }
}

TEST_F(TaskManagerTest, AnExclusiveOwnerStopsAllDrawing) {
    LoggingTask* movie = add("movie", 9);
    add("background", 1, 0x123456);
    manager.FlushPending();
    effects.exclusiveOwner = movie;
    screen.Fill(nullptr, 0xDEADBE);
    taken();
    manager.DrawAll();
    manager.DrawBackground();
    EXPECT_TRUE(taken().empty());
    EXPECT_EQ(screen.at(0, 0), 0xDEADBEu);

    // The manager tells the controller when it deletes the owner.
    movie->Kill();
    // The owner pointer is reset along with the deletion, so drawing is not held back by a task
    // that is gone.
    manager.ReapKilled();
    EXPECT_EQ(effects.exclusiveOwner, nullptr);
}

// Layers 1 and 2 are drawn and the window in layer 5 is left out. The shake offsets are set to
// zero and stay so; the caller's values are not put back.
TEST_F(TaskManagerTest, DrawBackgroundDrawsOnlyTheBackgroundWithoutShake) {
    add("background", 1);
    add("picture", 2);
    add("window", 5);
    manager.FlushPending();
    effects.shakeX = 5;
    effects.shakeY = -3;
    taken();
    manager.DrawBackground();
    EXPECT_THAT(taken(), ElementsAre("background drawn", "picture drawn"));
    EXPECT_EQ(effects.shakeX, 0);
    EXPECT_EQ(effects.shakeY, 0);
}

// The filed tasks are all killed before the first of them is deleted, so a Kill still finds the
// others alive. The pending task follows, killed, destroyed and deleted in turn.
TEST_F(TaskManagerTest, ShuttingDownKillsThenDeletesEveryTaskAlsoPendingOnes) {
    Log shutdownLog;
    {
        PlainScreenEffects ownEffects;
        TaskManager own(ownEffects);
        own.Add(new LoggingTask(shutdownLog, "a", 1), 0);
        own.Add(new LoggingTask(shutdownLog, "b", 5), 0);
        own.FlushPending();
        own.Add(new LoggingTask(shutdownLog, "pending", 5), 0);
        shutdownLog.clear();
    }
    EXPECT_THAT(shutdownLog,
                ElementsAre("a killed", "b killed", "a destroyed", "a deleted", "b destroyed",
                            "b deleted", "pending killed", "pending destroyed", "pending deleted"));
}

// The first manager made becomes the global taskManager; a later one neither takes it over nor
// clears it when destroyed.
TEST_F(TaskManagerTest, AddTaskGoesToTheFirstManagerAndWithoutOneDeletesTheTask) {
    EXPECT_EQ(taskManager, &manager);
    {
        PlainScreenEffects otherEffects;
        TaskManager other(otherEffects);
        EXPECT_EQ(taskManager, &manager) << "a second manager does not take over";
    }
    EXPECT_EQ(taskManager, &manager);
    TaskManager* saved = std::exchange(taskManager, nullptr);
    // Without a manager the task is deleted and null comes back, so a caller must not go on using
    // the pointer it passed in.
    EXPECT_EQ(AddTask(new LoggingTask(log, "lost", 5)), nullptr);
    EXPECT_THAT(taken(), ElementsAre("lost deleted"));
    taskManager = saved;
}

// A task whose drawing stands still while `still` says so.
class StillTask : public Task {
  public:
    explicit StillTask(int layerNumber) : layer_(layerNumber) {}
    void Create(TaskParam) override { layer = layer_; }
    bool DrawsAsBefore() const override { return still; }
    bool still = true;

  private:
    int layer_;
};

// LastDrawStands tells whether the picture of the last DrawAll would come out the same now. Each
// case draws a frame, makes one change and asks, and the change is undone so that it does not
// spoil the next case.
TEST_F(TaskManagerTest, ALastDrawStandsWhileEveryDrawnTaskRepeatsAndNothingElseChanged) {
    auto* background = AddNewTask<StillTask>(0, 1);
    auto* sprite = AddNewTask<StillTask>(0, kDefaultLayer);
    add("never drawn", 9); // a layer that is not drawn has no say
    Surface other{8, 8, false};
    const struct {
        const char* what;
        std::function<void()> change;
        bool stands;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a task draws otherwise", [&] { sprite->still = false; }, false},
        {"a task is added", [&] { AddNewTask<StillTask>(0, 3); }, false},
        {"a task is filed", [&] { AddNewTask<StillTask>(0, 3), manager.FlushPending(); }, false},
        {"a task is deleted",
         [&] {
             // The reap deletes the task, so the pointer is cleared; the end of the loop sees the
             // null and adds a new background.
             background->Kill();
             manager.ReapKilled();
             background = nullptr;
         },
         false},
        {"the background is overridden", [&] { effects.backgroundOverride = 0; }, false},
        {"a wave", [&] { effects.post = {.waveAmplitude = 4, .modeFlags = kWaveModes}; }, false},
        {"a zoom", [&] { effects.post.zoom = 300; }, false},
        {"the background drawn elsewhere", [&] { manager.DrawBackground(); }, false},
        {"another target", [&] { currentTarget = &other; }, false},
        {"the controller drew the screen", [&] { manager.ForgetLastDraw(); }, false},
    };
    EXPECT_FALSE(manager.LastDrawStands()) << "nothing drawn yet";
    for (const auto& c : cases) {
        frame();
        c.change();
        EXPECT_EQ(manager.LastDrawStands(), c.stands) << c.what;
        // Back to a still frame for the next case.
        sprite->still = true;
        effects.backgroundOverride.reset();
        effects.post = {};
        currentTarget = &screen;
        if (!background) background = AddNewTask<StillTask>(0, 1);
    }
    // The StillTasks that the cases added are still in their layers, but they repeat their drawing
    // too, so the frame stands.
    frame();
    EXPECT_TRUE(manager.LastDrawStands());
}

TEST(TaskTest, HitTestsUseTheCelsPixelsOrTheSurfacesRectangle) {
    Surface sheet(8, 4, true);
    sheet.Fill(nullptr, 0x00FF00);
    // Cel 0 begins at column 4 of the sheet, so (5, 1) is its pixel (1, 1), which is also its hot
    // spot.
    sheet.at(5, 1) = 0; // a transparent pixel of cel 0
    Animation walk;
    // Each record is x, y, width, height and hot spot. Cel 1 covers columns 6 to 9, but the
    // sheet's last column is 7.
    const CelRecord cels[] = {{4, 0, 4, 4, 1, 1}, {6, 0, 4, 4, 0, 0}}; // cel 1 overhangs
    ASSERT_TRUE(
        walk.Parse(EncodeAnimation("sheet.bmp", cels, std::vector<MotionKeys>{{{0, 1}}, {{1, 1}}}),
                   &sheet, "walk.ani"));
    Task t;
    t.animation = &walk;
    // The hot spot lands on (100, 50). Cel 0, with hot spot (1, 1), therefore covers x 99 to 102
    // and y 49 to 52. Cel 1, with hot spot (0, 0), starts at (100, 50): x 101 is sheet column 7,
    // and x 102 would be column 8.
    t.SetPosition(100, 50);
    struct Case {
        int motion, px, py;
        bool hit;
    } cases[] = {
        {0, 99, 49, true},                        // the cel's top left, at the hot spot's offset
        {0, 100, 50, false},                      // the transparent pixel
        {0, 102, 52, true},  {0, 103, 52, false}, // right edge, exclusive
        {0, 102, 53, false},                      // bottom edge, exclusive
        {0, 98, 49, false},  {1, 101, 50, true},
        {1, 102, 50, false}, // inside the cel but past the sheet
        {2, 100, 50, false}, // no such motion
    };
    for (const Case& c : cases) {
        t.motion = c.motion;
        EXPECT_EQ(t.HitTestOpaque(c.px, c.py), c.hit) << c.motion << ": " << c.px << "," << c.py;
    }

    Surface picture(10, 5, false);
    t.animation = nullptr;
    // The surface's top left is at the position itself, so its 10 x 5 pixels cover x 100 to 109
    // and y 50 to 54.
    t.surface = &picture;
    EXPECT_TRUE(t.HitTestOpaque(100, 50)) << "without an animation: the surface's rectangle";
    EXPECT_TRUE(t.HitTestRect(109, 54));
    EXPECT_FALSE(t.HitTestRect(110, 54));
    EXPECT_FALSE(t.HitTestRect(109, 55));
    EXPECT_FALSE(t.HitTestRect(99, 50));
    t.surface = nullptr;
    EXPECT_FALSE(t.HitTestRect(100, 50));
}

} // namespace
} // namespace tavolle
