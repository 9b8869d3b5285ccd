#pragma once
// The bookkeeping the picture and animation caches share: items owned by the cache, found by
// archive set and name (ASCII case ignored) in 1024 buckets by the name hash, each with a
// count of the references handed out.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "resources/archive_set.h"
#include "resources/cursor_list.h"

namespace tavolle {

inline constexpr int kCacheBuckets = 1024;

template <class T> class CountedCache {
  public:
    // The item cached for (set, name) with one reference more, or null.
    T* Find(const ArchiveSet& set, std::string_view name) {
        CursorList<Entry>& bucket = buckets_[nameHash(name)];
        for (Entry* e = bucket.First(); e; e = bucket.Next()) {
            if (e->set == &set && namesEqual(e->name, name)) {
                ++e->references;
                return e->item.get();
            }
        }
        return nullptr;
    }
    // Takes the item in for (set, name) with one reference and returns it.
    T* Insert(const ArchiveSet& set, std::string_view name, std::unique_ptr<T> item) {
        T* result = item.get();
        auto entry = std::make_unique<Entry>(Entry{std::move(item), &set, std::string(name), 1});
        buckets_[nameHash(name)].Append(entry.get());
        entries_.emplace(result, std::move(entry));
        return result;
    }
    // One reference fewer. When that was the last, the item leaves the cache and is handed
    // back for its final clean-up; otherwise (or for an item the cache does not hold) null.
    std::unique_ptr<T> Release(const T* item) {
        auto found = entries_.find(item);
        if (found == entries_.end() || --found->second->references > 0) return nullptr;
        std::unique_ptr<Entry> entry = std::move(found->second);
        entries_.erase(found);
        buckets_[nameHash(entry->name)].Remove(entry.get());
        return std::move(entry->item);
    }

    int References(const T* item) const {
        auto found = entries_.find(item);
        return found == entries_.end() ? 0 : found->second->references;
    }
    int size() const { return static_cast<int>(entries_.size()); }
    // Every cached item, in no particular order.
    template <class Visit> void ForEach(Visit visit) const {
        for (const auto& [item, entry] : entries_)
            visit(*entry->item);
    }

  private:
    struct Entry {
        std::unique_ptr<T> item;
        const ArchiveSet* set = nullptr;
        std::string name;
        int references = 0;
    };

    std::array<CursorList<Entry>, kCacheBuckets> buckets_;
    std::unordered_map<const T*, std::unique_ptr<Entry>> entries_; // found by item for Release
};

} // namespace tavolle
