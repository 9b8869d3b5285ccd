/*
 * Looks a picture up in the counted cache and loads it only on a miss; a failed load inserts
 * nothing, so the next request tries again.
 */
#include "graphics/surface_cache.h"

#include "graphics/surface_load.h"

namespace tavolle {

Surface* SurfaceCache::Get(const ArchiveSet& set, std::string_view name, bool transparent) {
    if (Surface* cached = cache_.Find(set, name)) return cached;
    auto surface = std::make_unique<Surface>();
    if (!Load(*surface, set, name, transparent)) return nullptr;
    return cache_.Insert(set, name, std::move(surface));
}

} // namespace tavolle
