#include "screens/movie/movie_task.h"

#include "graphics/surface.h"
#include "platform/gbk.h"
#include "resources/archive_set.h"
#include "sound/sound_device.h"
#include "sound/volume_law.h"

#include <algorithm>
#include <iostream>

namespace tavolle {
namespace {

MovieTask* running = nullptr;

void report(std::string_view name, std::string_view why) {
    std::cerr << "tavolle: movie \"" << platform::gbkToUtf8(name) << "\" " << why << "; skipped\n";
}

} // namespace

std::int32_t movieVolume(int percent) {
    const int level = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t(percent) * 256 / 100, 0, kFullLevel));
    return std::clamp(volumeForLevel(level), platform::kVolumeSilent, platform::kVolumeFull);
}

MovieTask* runningMovie() {
    return running;
}

bool IsMoviePlaying() {
    return running != nullptr;
}

void MovieTask::Create(TaskParam param) {
    // Only one movie plays at a time: a new one replaces the one before.
    if (running && running != this) running->end();
    running = this;
    const MovieRequest& request = *recordOf<const MovieRequest>(param);
    name_ = request.name;
    if (currentTarget) currentTarget->Clear();
    const ArchiveEntry* entry = request.set ? request.set->findStoredEntry(request.name) : nullptr;
    if (!entry || !request.clock) {
        report(request.name, request.set && request.set->findEntry(request.name)
                                 ? "is stored compressed, which a movie cannot be"
                                 : "is not in the game's archives");
        end();
        return;
    }
    player_ = platform::movieSystem().createPlayer(gSoundMixer, *request.clock);
    if (!player_->open(platform::MovieSource::file(entry->path, entry->offset, entry->size))) {
        report(request.name, player_->error());
        end();
        return;
    }
    player_->setVolume(movieVolume(request.levelPercent));
    player_->seek(platform::movieUnitsForMs(std::max(request.startMs, 0)));
    player_->play();
}

void MovieTask::Update() {
    if (!player_) return;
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

void MovieTask::Kill() {
    end();
}

void MovieTask::end() {
    if (player_) player_->stop();
    player_.reset();
    if (running == this) running = nullptr;
    Task::Kill();
}

void MovieTask::Destroy() {
    end();
}

} // namespace tavolle
