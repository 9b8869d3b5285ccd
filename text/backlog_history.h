#pragma once
// The backlog's history: the last 64 messages, oldest first, that the backlog shows again.
// The message and selection code adds to it; a new story or replay clears it; saved games
// keep it.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace tavolle {

struct BacklogEntry {
    int speaker = 0;  // speaker slot (colour table index); 12 for choice and map records
    int face = -1;    // standing-picture record of the face shown, -1 none
    std::string text; // GBK, with its escapes; at most kBacklogTextLimit bytes
};

inline constexpr std::size_t kBacklogLimit = 64;
// The text field of an entry holds 1024 bytes with its terminating zero.
inline constexpr std::size_t kBacklogTextLimit = 1023;

class BacklogHistory {
  public:
    // A new newest entry; the oldest goes while there are more than 64. A text longer than an
    // entry holds is cut at a character boundary.
    void Add(int speaker, int face, std::string_view text);
    // More text for the newest entry (nothing without one), cut the same way.
    void AppendToNewest(std::string_view text);
    void Clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // Oldest first.
    const std::deque<BacklogEntry>& entries() const { return entries_; }

  private:
    std::deque<BacklogEntry> entries_;
};

} // namespace tavolle
