#pragma once
// SurfaceCache: every still picture of the game is obtained here, loaded once per archive set
// and name however many tasks show it, and freed when the last of them releases it. Names are
// matched ignoring the case of ASCII letters.
//
// A picture is handed out with the colour key it was first loaded with, whatever a later
// caller asks for. Every Get that returns a surface is matched by one Release.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "resources/cursor_list.h"

namespace tavolle {

class ArchiveSet;
class Surface;

inline constexpr int kCacheBuckets = 1024;

class SurfaceCache {
public:
    SurfaceCache();
    ~SurfaceCache();
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;

    // The picture, or null when it is missing or cannot be read.
    Surface* Get(const ArchiveSet& set, std::string_view name, bool transparent);
    // One reference fewer; the last frees the picture. A surface the cache does not hold is
    // ignored.
    void Release(const Surface* surface);

    // References held on a cached surface (0 when it is not cached), and pictures cached.
    int References(const Surface* surface) const;
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::unique_ptr<Surface> surface;
        const ArchiveSet* set = nullptr;
        std::string name;
        int references = 0;
    };

    std::array<CursorList<Entry>, kCacheBuckets> buckets_;
    // The entries, found by their surface for Release.
    std::unordered_map<const Surface*, std::unique_ptr<Entry>> entries_;
};

} // namespace tavolle
