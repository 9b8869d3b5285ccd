/*
 * Shares loaded animations and keeps each one's hold on its sheet in step with its life. Get takes
 * the sheet from the surface cache before parsing; it goes back when parsing fails, when the last
 * reference is released or when the cache is destroyed.
 */
#include "graphics/animation_cache.h"

#include "platform/gbk.h"

namespace tavolle {

AnimationCache* animationCache = nullptr;
SurfaceCache* surfaceCache = nullptr;

std::string_view fileNamePart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = platform::gbkCharLength(path, at);
        if (length == 1 && path[at] == '\\') start = at + 1;
        at += length;
    }
    return path.substr(start);
}

AnimationCache::AnimationCache() : surfaces_(std::make_unique<SurfaceCache>()) {}

AnimationCache::~AnimationCache() {
    // The sheets are released here in the body, while both members still exist. Afterwards cache_
    // is destroyed before surfaces_, the reverse of their declaration.
    cache_.ForEach([this](const Animation& animation) { surfaces_->Release(animation.sheet()); });
}

Animation* AnimationCache::Get(const ArchiveSet& set, std::string_view name, bool transparent) {
    const std::string_view key = fileNamePart(name);
    if (Animation* cached = cache_.Find(set, key)) return cached;
    auto file = Animation::ReadFile(set, name);
    if (!file) return nullptr;
    auto sheetName = Animation::SheetName(*file);
    Surface* sheet = sheetName ? surfaces_->Get(set, *sheetName, transparent) : nullptr;
    auto animation = std::make_unique<Animation>();
    if (!sheet || !animation->Parse(*file, sheet, key)) {
        surfaces_->Release(sheet);
        return nullptr;
    }
    return cache_.Insert(set, key, std::move(animation));
}

void AnimationCache::Release(const Animation* animation) {
    if (auto last = cache_.Release(animation)) surfaces_->Release(last->sheet());
}

} // namespace tavolle
