/*
 * Fills the history at the back and trims it at the front, cutting texts between whole GBK
 * characters.
 */
#include "text/backlog_history.h"

#include "platform/gbk.h"

namespace tavolle {

void BacklogHistory::Add(int speaker, int face, std::string_view text) {
    BacklogEntry entry{speaker, face, {}};
    entry.text.assign(text.substr(0, platform::gbkPrefixLength(text, kBacklogTextLimit)));
    entries_.push_back(std::move(entry));
    while (entries_.size() > kBacklogLimit)
        entries_.pop_front();
}

void BacklogHistory::AppendToNewest(std::string_view text) {
    if (entries_.empty()) return;
    std::string& newest = entries_.back().text;
    newest += text;
    // The joined text is cut, not just the addition: 1000 bytes plus 100 leave 1023, or 1022 if a
    // two-byte character would be split.
    newest.resize(platform::gbkPrefixLength(newest, kBacklogTextLimit));
}

} // namespace tavolle
