#pragma once
// The sounds that stay loaded for the whole run (the system sound effects), found by
// archive set and name, all at one level.

#include "sound/sound.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

class SoundCache {
  public:
    // The cached sound of that set and name (ASCII case ignored), loading it at the cache's
    // level if needed; nullptr when it cannot be loaded. The cache owns it.
    [[nodiscard]] Sound* get(const ArchiveSet& set, std::string_view name);
    // Sets the level of every cached sound, and of those loaded later.
    void setLevel(int level);
    int level() const { return level_; }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::unique_ptr<Sound> sound;
        const ArchiveSet* set;
        std::string name;
    };
    std::vector<Entry> entries_;
    int level_ = 256;
};

} // namespace tavolle
