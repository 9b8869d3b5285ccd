/*
 * Searches linearly by archive set address and name and loads on a miss; a failed load leaves no
 * entry, so the next request tries again.
 */
#include "sound/sound_cache.h"

#include "resources/archive_set.h"

namespace tavolle {

Sound* SoundCache::get(const ArchiveSet& set, std::string_view name) {
    for (const Entry& entry : entries_) {
        if (entry.set == &set && namesEqual(entry.name, name)) return entry.sound.get();
    }
    auto sound = std::make_unique<Sound>();
    if (!sound->load(set, name)) return nullptr;
    sound->setLevel(level_);
    // Each sound has its own heap allocation, so pointers already handed out survive growth of the
    // vector.
    entries_.push_back({std::move(sound), &set, std::string(name)});
    return entries_.back().sound.get();
}

void SoundCache::setLevel(int level) {
    level_ = level;
    for (const Entry& entry : entries_)
        entry.sound->setLevel(level);
}

} // namespace tavolle
