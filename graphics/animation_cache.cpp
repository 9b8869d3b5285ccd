#include "graphics/animation_cache.h"

#include "graphics/animation.h"
#include "graphics/surface.h"
#include "platform/gbk.h"
#include "resources/archive_set.h"

namespace tavolle {
std::string_view fileNamePart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = platform::gbkCharLength(path, at);
        if (length == 1 && path[at] == '\\')
            start = at + 1;
        at += length;
    }
    return path.substr(start);
}

AnimationCache::AnimationCache() : surfaces_(std::make_unique<SurfaceCache>()) {}

AnimationCache::~AnimationCache() {
    for (auto& [animation, entry] : entries_)
        surfaces_->Release(animation->sheet());
    entries_.clear();
    surfaces_.reset();
}

Animation* AnimationCache::Get(const ArchiveSet& set, std::string_view name, bool transparent) {
    const std::string_view key = fileNamePart(name);
    CursorList<Entry>& bucket = buckets_[nameHash(key)];
    for (Entry* e = bucket.First(); e; e = bucket.Next()) {
        if (e->set == &set && namesEqual(e->name, key)) {
            ++e->references;
            return e->animation.get();
        }
    }
    auto file = Animation::ReadFile(set, name);
    if (!file)
        return nullptr;
    auto sheetName = Animation::SheetName(*file);
    Surface* sheet = sheetName ? surfaces_->Get(set, *sheetName, transparent) : nullptr;
    auto animation = std::make_unique<Animation>();
    if (!sheet || !animation->Parse(*file, sheet, key)) {
        surfaces_->Release(sheet);
        return nullptr;
    }
    auto entry = std::make_unique<Entry>(Entry{std::move(animation), &set, std::string(key), 1});
    Animation* result = entry->animation.get();
    bucket.Append(entry.get());
    entries_.emplace(result, std::move(entry));
    return result;
}

void AnimationCache::Release(const Animation* animation) {
    auto found = entries_.find(animation);
    if (found == entries_.end())
        return;
    Entry* entry = found->second.get();
    if (--entry->references > 0)
        return;
    surfaces_->Release(animation->sheet());
    buckets_[nameHash(entry->name)].Remove(entry);
    entries_.erase(found);
}

int AnimationCache::References(const Animation* animation) const {
    auto found = entries_.find(animation);
    return found == entries_.end() ? 0 : found->second->references;
}

} // namespace tavolle
