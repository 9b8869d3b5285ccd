#pragma once
// SurfaceCache: every still picture of the game is obtained here, loaded once per archive set
// and name however many tasks show it, and freed when the last of them releases it. Names are
// matched ignoring the case of ASCII letters.
//
// A picture is handed out with the colour key it was first loaded with, whatever a later
// caller asks for. Every Get that returns a surface is matched by one Release.

#include <string_view>

#include "graphics/counted_cache.h"
#include "graphics/surface.h"

namespace tavolle {

class ArchiveSet;

class SurfaceCache {
  public:
    // The picture, or null when it is missing or cannot be read.
    [[nodiscard]] Surface* Get(const ArchiveSet& set, std::string_view name, bool transparent);
    // One reference fewer; the last frees the picture. A surface the cache does not hold is
    // ignored.
    void Release(const Surface* surface) { cache_.Release(surface); }

    // References held on a cached surface (0 when it is not cached), and pictures cached.
    int References(const Surface* surface) const { return cache_.References(surface); }
    int size() const { return cache_.size(); }

  private:
    CountedCache<Surface> cache_;
};

} // namespace tavolle
