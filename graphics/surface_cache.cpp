#include "graphics/surface_cache.h"

#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "resources/archive_set.h"

namespace tavolle {

SurfaceCache::SurfaceCache() = default;
SurfaceCache::~SurfaceCache() = default;

Surface* SurfaceCache::Get(const ArchiveSet& set, std::string_view name, bool transparent) {
    CursorList<Entry>& bucket = buckets_[nameHash(name)];
    for (Entry* e = bucket.First(); e; e = bucket.Next()) {
        if (e->set == &set && namesEqual(e->name, name)) {
            ++e->references;
            return e->surface.get();
        }
    }
    auto surface = std::make_unique<Surface>();
    if (!Load(*surface, set, name, transparent))
        return nullptr;
    auto entry = std::make_unique<Entry>(Entry{std::move(surface), &set, std::string(name), 1});
    Surface* result = entry->surface.get();
    bucket.Append(entry.get());
    entries_.emplace(result, std::move(entry));
    return result;
}

void SurfaceCache::Release(const Surface* surface) {
    auto found = entries_.find(surface);
    if (found == entries_.end())
        return;
    Entry* entry = found->second.get();
    if (--entry->references > 0)
        return;
    buckets_[nameHash(entry->name)].Remove(entry);
    entries_.erase(found);
}

int SurfaceCache::References(const Surface* surface) const {
    auto found = entries_.find(surface);
    return found == entries_.end() ? 0 : found->second->references;
}

} // namespace tavolle
