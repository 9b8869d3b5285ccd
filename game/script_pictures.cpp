#include "game/script_pictures.h"

#include "game/game.h"
#include "graphics/animation_cache.h"
#include "graphics/surface_cache.h"
#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "tasks/task.h"
#include "tasks/task_manager.h"

#include <cstdio>

namespace tavolle {
namespace {

enum Command : int {
    kShowPicture = 28,
    kRemovePicture = 29,
};

// Whether the task manager still holds the task: a picture that ended on its own is gone
// from it, and its slot must not be used again. Only addresses are compared.
bool Holds(const TaskManager* tasks, const Task* task) {
    if (!tasks) return false;
    for (const Task* pending : tasks->Pending())
        if (pending == task) return true;
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (const Task* filed : tasks->Layer(layer))
            if (filed == task) return true;
    return false;
}

// A picture kept loaded so that what shows it next does not wait for the file; it draws
// nothing and lets go of the picture when it goes.
class KeptPicture final : public Task {
  public:
    KeptPicture(const ArchiveSet* set, std::string name, bool animation)
        : set_(set), name_(std::move(name)), isAnimation_(animation) {}

    void Create(TaskParam) override {
        if (!set_ || name_.empty()) return;
        if (isAnimation_ && animationCache) animation = animationCache->Get(*set_, name_, true);
        if (!isAnimation_ && surfaceCache) surface = surfaceCache->Get(*set_, name_, false);
    }
    void Destroy() override {
        if (animation && animationCache) animationCache->Release(animation);
        if (surface && surfaceCache) surfaceCache->Release(surface);
        animation = nullptr;
        surface = nullptr;
    }
    void Draw() override {}
    void Action1() override { Kill(); }

  private:
    const ArchiveSet* set_;
    std::string name_;
    bool isAnimation_;
};

Task* KeepVisual(Game& game, const ScriptPictures::Parameters& p) {
    if (p[0] < 0 || static_cast<std::size_t>(p[0]) >= game.tables.visuals.size()) return nullptr;
    const std::string& image = game.tables.visuals[static_cast<std::size_t>(p[0])].image;
    return AddTask(new KeptPicture(game.archives ? &game.archives->main : nullptr, image, false));
}

Task* KeepStand(Game& game, const ScriptPictures::Parameters& p) {
    if (p[0] < 0 || static_cast<std::size_t>(p[0]) >= game.tables.stands.size()) return nullptr;
    const std::string& body = game.tables.stands[static_cast<std::size_t>(p[0])].body;
    return AddTask(new KeptPicture(game.archives ? &game.archives->stand : nullptr, body, true));
}

} // namespace

void ScriptPictures::RegisterType(int type, Maker maker) {
    if (!makers_.emplace(type, std::move(maker)).second)
        std::fprintf(stderr, "tavolle: script picture type %d is registered twice\n", type);
}

Task* ScriptPictures::At(Game& game, int slot) {
    if (slot < 0 || slot >= kScriptPictureSlots) return nullptr;
    Task*& task = slots_[static_cast<std::size_t>(slot)];
    if (task && (!Holds(game.tasks, task) || task->killed)) task = nullptr;
    return task;
}

void ScriptPictures::Show(Game& game, int slot, int type, const Parameters& parameters) {
    if (slot < 0 || slot >= kScriptPictureSlots || At(game, slot)) return;
    const auto maker = makers_.find(type);
    if (maker == makers_.end()) {
        // Types 4 and 7 are no picture at all; the others' screens have not landed yet.
        if (type >= 0 && type < picture::kTypes && type != 4 && type != 7 &&
            reported_.insert(type).second)
            std::fprintf(stderr, "tavolle: script picture type %d is not shown yet\n", type);
        return;
    }
    slots_[static_cast<std::size_t>(slot)] = maker->second(game, parameters);
}

void ScriptPictures::Remove(Game& game, int slot) {
    if (Task* task = At(game, slot)) task->Action1();
    if (slot >= 0 && slot < kScriptPictureSlots) slots_[static_cast<std::size_t>(slot)] = nullptr;
}

void ScriptPictures::RemoveAll(Game& game) {
    for (int slot = 0; slot < kScriptPictureSlots; ++slot)
        Remove(game, slot);
}

void ScriptPictures::ShowAgain(Game& game) {
    for (int slot = 0; slot < kScriptPictureSlots; ++slot)
        if (Task* task = At(game, slot)) task->Action2();
}

ScriptPictures* FindScriptPictures(const Game& game) {
    return game.Find<ScriptPictures>();
}

void RegisterScriptPictures(Game& game) {
    ScriptPictures& pictures = game.Keep<ScriptPictures>();
    pictures.RegisterType(picture::KeepVisual, KeepVisual);
    pictures.RegisterType(picture::KeepStand, KeepStand);

    // Arguments: slot, type, six parameters handed to the picture as they are.
    game.commands.Register(kShowPicture, [&pictures](Game& g, const CommandCall& call) {
        pictures.Show(g, call[0], call[1], {call[2], call[3], call[4], call[5], call[6], call[7]});
        return 0;
    });
    // Argument: slot; negative: every slot, once what was killed has gone.
    game.commands.Register(kRemovePicture, [&pictures](Game& g, const CommandCall& call) {
        if (call[0] >= 0) {
            pictures.Remove(g, call[0]);
            return 0;
        }
        if (g.tasks) {
            g.tasks->FlushPending();
            g.tasks->ReapKilled();
        }
        pictures.RemoveAll(g);
        return 0;
    });
    // A click that jumps to the ending or the title takes every script picture away.
    game.hooks.Attach(HookPoint::ScriptedJump, [&pictures](Game& g) { pictures.RemoveAll(g); });
}

} // namespace tavolle
