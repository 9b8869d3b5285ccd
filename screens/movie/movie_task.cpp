/*
 * Plays one movie as a task that owns the whole screen from Create until end(). Create finds the
 * stored entry, opens a player on it and starts it; Update then advances the clock and the player,
 * and Draw copies out the picture. Failure, the last frame, a click and removal lead to the same
 * end().
 */
#include "screens/movie/movie_task.h"

#include "game/game.h"
#include "graphics/surface.h"
#include "platform/gbk.h"
#include "resources/archive_set.h"
#include "sound/sound_device.h"
#include "sound/volume_law.h"

#include <algorithm>
#include <iostream>

namespace tavolle {
namespace {

void report(std::string_view name, std::string_view why) {
    std::cerr << "tavolle: movie \"" << platform::gbkToUtf8(name) << "\" " << why << "; skipped\n";
}

} // namespace

std::int32_t movieVolume(int percent) {
    // The product is taken in 64 bits so that a huge percentage cannot overflow before the clamp.
    // On the 256 scale, 50 percent gives level 128.
    const int level = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t(percent) * kFullLevel / 100, 0, kFullLevel));
    return std::clamp(volumeForLevel(level), platform::kVolumeSilent, platform::kVolumeFull);
}

void MovieTask::Create(TaskParam param) {
    const MovieRequest& request = *recordOf<const MovieRequest>(param);
    game_ = request.game;
    name_ = request.name;
    if (game_) {
        // Only one movie plays at a time: a new one replaces the one before.
        if (auto* before = dynamic_cast<MovieTask*>(game_->frame.exclusiveOwner)) before->end();
        game_->frame.exclusiveOwner = this;
    }
    if (currentTarget) currentTarget->Clear();

    // A movie is read straight from its place in the archive file, so only a stored entry will do;
    // the second lookup below merely picks the message.
    const ArchiveEntry* entry = request.set ? request.set->findStoredEntry(name_) : nullptr;
    if (!entry) {
        report(name_, request.set && request.set->findEntry(name_)
                          ? "is stored compressed, which a movie cannot be"
                          : "is not in the game's archives");
        end();
        return;
    }
    player_ = platform::movieSystem().createPlayer(gSoundMixer, gSoundGlobalFocus, clock_);
    if (!player_->open(platform::MovieSource::file(entry->path, entry->offset, entry->size))) {
        report(name_, player_->error());
        end();
        return;
    }
    // Volume and position are set before play, so the movie starts at the asked level and place. A
    // negative start counts as 0.
    player_->setVolume(movieVolume(request.levelPercent));
    player_->seek(platform::movieUnitsForMs(std::max(request.startMs, 0)));
    player_->play();
}

void MovieTask::Update() {
    if (!player_) return;
    clock_.advanceFrame();
    player_->update();
    if (player_->finished()) {
        // A movie that broke off on damaged data says so; what could be played was.
        if (!player_->error().empty()) report(name_, player_->error());
        end();
    }
}

void MovieTask::Draw() {
    if (currentTarget) DrawInto(*currentTarget);
}

void MovieTask::DrawInto(Surface& target) {
    if (target.empty()) return;
    if (!player_) {
        target.Clear();
        return;
    }
    player_->draw({target.pixels().data(), target.width(), target.height(), target.pitch()});
}

void MovieTask::Action1() {
    end();
}

void MovieTask::Pause() {
    if (player_) player_->stop();
}

void MovieTask::Resume() {
    if (player_) player_->play();
}

void MovieTask::Kill() {
    end();
}

void MovieTask::Destroy() {
    end();
}

// Reached from several paths and harmless when repeated. The owner is cleared only if it is still
// this task, so a late call cannot take the screen from a successor. Task::Kill is named
// explicitly because the override calls end() and would recurse.
void MovieTask::end() {
    if (player_) player_->stop();
    player_.reset();
    if (game_ && game_->frame.exclusiveOwner == this) game_->frame.exclusiveOwner = nullptr;
    Task::Kill();
}

} // namespace tavolle
