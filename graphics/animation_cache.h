#pragma once
// AnimationCache: every animation of the game is obtained here, loaded once per archive set
// and file name while anything shows it. It owns the program's one surface cache, which holds
// the animations' sheets and every still picture.

#include <memory>
#include <string_view>

#include "graphics/animation.h"
#include "graphics/counted_cache.h"
#include "graphics/surface_cache.h"

namespace tavolle {

class ArchiveSet;

class AnimationCache {
  public:
    AnimationCache();
    // Releases the sheets of the animations still cached and frees them, then the surface
    // cache with every picture still in it.
    ~AnimationCache();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // The animation (looked up by the file-name part of name), its sheet from the surface
    // cache with the given colour key; null when the file or its sheet is missing or cannot
    // be read.
    [[nodiscard]] Animation* Get(const ArchiveSet& set, std::string_view name, bool transparent);
    // One reference fewer; the last releases the sheet and frees the animation.
    void Release(const Animation* animation);

    SurfaceCache& surfaces() { return *surfaces_; }
    int References(const Animation* animation) const { return cache_.References(animation); }
    int size() const { return cache_.size(); }

  private:
    std::unique_ptr<SurfaceCache> surfaces_;
    CountedCache<Animation> cache_;
};

// The program's caches, created by the game controller at start-up and published here,
// because tasks at every depth obtain their pictures and animations through them. Not owned.
extern AnimationCache* animationCache;
extern SurfaceCache* surfaceCache;

// The part of a game path after its last backslash (a backslash that is the second byte of a
// GBK character does not count).
std::string_view fileNamePart(std::string_view path);

} // namespace tavolle
