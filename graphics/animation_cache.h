#pragma once
// AnimationCache: every animation of the game is obtained here, loaded once per archive set
// and file name while anything shows it. It owns the program's one surface cache, which holds
// the animations' sheets and every still picture.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "graphics/surface_cache.h"
#include "resources/cursor_list.h"

namespace tavolle {

class Animation;
class ArchiveSet;

class AnimationCache {
public:
    AnimationCache();
    // Releases the sheets of the animations still cached and frees them, then the surface
    // cache with every picture still in it.
    ~AnimationCache();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // The animation, its sheet from the surface cache with the given colour key; null when the
    // file or its sheet is missing or cannot be read.
    Animation* Get(const ArchiveSet& set, std::string_view name, bool transparent);
    // One reference fewer; the last releases the sheet and frees the animation.
    void Release(const Animation* animation);

    SurfaceCache& surfaces() { return *surfaces_; }
    int References(const Animation* animation) const;
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::unique_ptr<Animation> animation;
        const ArchiveSet* set = nullptr;
        std::string name; // the file-name part of the name asked for
        int references = 0;
    };

    std::unique_ptr<SurfaceCache> surfaces_;
    std::array<CursorList<Entry>, kCacheBuckets> buckets_;
    std::unordered_map<const Animation*, std::unique_ptr<Entry>> entries_;
};

// The part of a game path after its last backslash (a backslash that is the second byte of a
// GBK character does not count).
std::string_view fileNamePart(std::string_view path);

} // namespace tavolle
