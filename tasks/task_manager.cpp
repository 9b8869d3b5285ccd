#include "tasks/task_manager.h"

#include "graphics/target_scope.h"
#include "tasks/post_effects.h"
#include "tasks/screen_effects.h"

namespace tavolle {
namespace {

// Update order: layer 7 first while it holds a transition, which freezes the background
// layers 1 and 2; layer 9 before 8.
constexpr std::array<int, 9> kUpdateWithTransition = {7, 3, 4, 5, 6, 0, 9, 8, 10};
constexpr std::array<int, 10> kUpdateOrder = {1, 2, 3, 4, 5, 6, 0, 9, 8, 10};
constexpr std::array<int, 5> kUpperLayers = {3, 4, 5, 6, 0};
constexpr int kTransitionLayer = 7;

// Counts a running pass for as long as it lives.
class PassScope {
  public:
    explicit PassScope(int& depth) : depth_(depth) { ++depth_; }
    ~PassScope() { --depth_; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

  private:
    int& depth_;
};

} // namespace

TaskManager* taskManager = nullptr;

TaskManager::TaskManager(ScreenEffects& effects)
    : effects_(effects), effectSurface_(kScreenWidth, kScreenHeight, false) {
    effectCel_.Set(&effectSurface_, 0, 0, kScreenWidth, kScreenHeight, kScreenWidth / 2,
                   kScreenHeight / 2);
    if (!taskManager) taskManager = this;
}

TaskManager::~TaskManager() {
    PassScope pass(passDepth_); // a Destroy that reaps must not delete under these sweeps
    // All tasks are killed first, so that no Destroy finds a partner half deleted. A task
    // already killed is not killed twice: its clean-up has run.
    for (CursorList<Task>& layer : layers_)
        for (Task* task : layer)
            if (!task->killed) task->Kill();
    // Then every task goes, also those still pending and any a Destroy adds or files.
    for (bool any = true; any;) {
        any = false;
        for (CursorList<Task>* list : allLists()) {
            for (Task* task = list->First(); task; task = list->RemoveCurrent()) {
                if (!task->killed) task->Kill();
                destroyTask(task);
                any = true;
            }
        }
    }
    if (taskManager == this) taskManager = nullptr;
}

std::array<CursorList<Task>*, kLayerCount + 1> TaskManager::allLists() {
    std::array<CursorList<Task>*, kLayerCount + 1> lists;
    for (int i = 0; i < kLayerCount; ++i)
        lists[i] = &layers_[i];
    lists[kLayerCount] = &pending_;
    return lists;
}

void TaskManager::destroyTask(Task* task) {
    effects_.Forget(task);
    task->Destroy();
    delete task; // tasks are handed over as raw new; the manager is their only owner
}

Task* TaskManager::Add(Task* task, TaskParam param) {
    if (!task) return nullptr;
    ++listChanges_;
    pending_.Append(task);
    task->surface = nullptr;
    task->animation = nullptr;
    task->work0 = task->work1 = task->work2 = 0;
    task->layer = kDefaultLayer;
    task->x = task->y = task->baseX = task->baseY = 0;
    task->motion = task->frame = 0;
    task->state = task->level = 0;
    task->killed = false;
    task->Create(param);
    return task;
}

void TaskManager::UpdateAll() {
    PassScope pass(passDepth_);
    auto update = [this](const auto& order) {
        for (int number : order)
            for (Task* task : layers_[number])
                task->Update();
    };
    if (!layers_[kTransitionLayer].empty())
        update(kUpdateWithTransition);
    else
        update(kUpdateOrder);
}

void TaskManager::FlushPending() {
    if (!pending_.empty()) ++listChanges_;
    for (Task* task = pending_.First(); task; task = pending_.RemoveCurrent()) {
        // A layer outside 0..10 is a creator's mistake; such a task goes to the default layer
        // rather than nowhere.
        const int number =
            task->layer >= 0 && task->layer < kLayerCount ? task->layer : kDefaultLayer;
        layers_[number].Append(task);
    }
}

void TaskManager::ReapKilled() {
    if (passDepth_ > 0) return;
    PassScope pass(passDepth_); // a Destroy that reaps again must not touch these cursors
    for (CursorList<Task>& layer : layers_) {
        for (Task* task = layer.First(); task;) {
            if (task->killed) {
                ++listChanges_;
                destroyTask(task);
                task = layer.RemoveCurrent();
            } else {
                task = layer.Next();
            }
        }
    }
}

void TaskManager::drawLayer(int number) {
    for (Task* task : layers_[number])
        task->Draw();
}

void TaskManager::drawBackgroundLayers() {
    if (effects_.CurrentTransition()) {
        drawLayer(kTransitionLayer);
        return;
    }
    const std::optional<Pixel> override = effects_.BackgroundOverride();
    if (!layers_[1].empty() && !override) {
        drawLayer(1);
        drawLayer(2);
    } else if (currentTarget) {
        currentTarget->FillRect(0, 0, kScreenWidth, kScreenHeight, override.value_or(0));
    }
}

void TaskManager::DrawBackground() {
    if (effects_.ExclusiveOwner()) return;
    PassScope pass(passDepth_);
    ForgetLastDraw(); // it may draw onto the screen
    effects_.ClearSceneShake();
    drawBackgroundLayers();
}

void TaskManager::DrawAll() {
    if (effects_.ExclusiveOwner() || !currentTarget) return;
    PassScope pass(passDepth_);
    const PostEffectValues post = effects_.PostEffects();
    const bool wave = post.waveAmplitude > 0 && (post.modeFlags & kWaveModes) != 0;
    const bool zoom = !wave && post.zoom > 256;
    // A changing zoom with blur on mixes the zoomed background half into the previous frame,
    // which is what leaves its trail; every other post effect starts from a black screen.
    const bool blur = zoom && post.zoomBlur && post.zoom != post.previousZoom;
    Surface* screen = currentTarget;
    if (wave || zoom) {
        if (!blur) screen->Clear();
        if (wave || post.zoom != post.previousZoom) effects_.MarkWholeScreenChanged();
    }
    {
        // Under a wave or a zoom the background goes into the work surface first.
        const TargetScope background(wave || zoom ? effectSurface_ : *screen);
        drawBackgroundLayers();
    }

    if (wave) {
        DrawWave(effectSurface_, *screen, post.waveAmplitude, post.wavePhase);
    } else if (zoom) {
        effectCel_.SetHotSpot(post.zoomCentreX, post.zoomCentreY);
        effectCel_.DrawScaled(*screen, kScreenWidth / 2, kScreenHeight / 2, post.zoom, post.zoom,
                              blur ? ModeHalf : ModeCopy, 256);
    }

    for (int number : kUpperLayers)
        drawLayer(number);
    const bool plain = !wave && !zoom && !effects_.CurrentTransition() &&
                       !effects_.BackgroundOverride() && !effects_.ExclusiveOwner();
    lastDrawTarget_ = plain ? screen : nullptr;
    lastDrawChanges_ = listChanges_;
}

bool TaskManager::LastDrawStands() const {
    if (!lastDrawTarget_ || lastDrawTarget_ != currentTarget || listChanges_ != lastDrawChanges_)
        return false;
    if (effects_.ExclusiveOwner() || effects_.CurrentTransition() || effects_.BackgroundOverride())
        return false;
    const PostEffectValues post = effects_.PostEffects();
    if ((post.waveAmplitude > 0 && (post.modeFlags & kWaveModes) != 0) || post.zoom > 256)
        return false;
    if (!pending_.empty()) return false;
    // The layers DrawAll draws without a transition: 8, 9 and 10 never show.
    auto stands = [this](int number) {
        for (const Task* task : layers_[number])
            if (task->killed || !task->DrawsAsBefore()) return false;
        return true;
    };
    if (!layers_[1].empty() && (!stands(1) || !stands(2))) return false;
    for (int number : kUpperLayers)
        if (!stands(number)) return false;
    return true;
}

Task* AddTask(Task* task, TaskParam param) {
    if (!taskManager) {
        delete task; // nobody could ever own or delete it
        return nullptr;
    }
    return taskManager->Add(task, param);
}

} // namespace tavolle
