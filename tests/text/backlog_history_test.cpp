/*
 * Checks that the message backlog keeps a bounded number of entries, drops the oldest first, and
 * cuts a text at its byte limit without splitting a double-byte character.
 */
#include "text/backlog_history.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace tavolle {
namespace {

TEST(BacklogHistory, KeepsTheLast64MessagesOldestFirst) {
    BacklogHistory history;
    EXPECT_TRUE(history.empty());
    // Of 70 messages 64 are kept, so 0 to 5 fall out and "6" is the oldest.
    for (int i = 0; i < 70; ++i)
        history.Add(i % 13, -1, std::to_string(i));
    ASSERT_EQ(history.size(), 64u);
    EXPECT_EQ(history.entries().front().text, "6");
    EXPECT_EQ(history.entries().back().text, "69");
    history.AppendToNewest("@nmore");
    EXPECT_EQ(history.entries().back().text, "69@nmore");
    history.Clear();
    history.AppendToNewest("nothing to append to");
    EXPECT_TRUE(history.empty());
}

TEST(BacklogHistory, LongTextsAreCutBetweenCharacters) {
    BacklogHistory history;
    // 1022 single bytes and a double-byte character would end past the entry's 1023 bytes.
    const std::string text = std::string(1022, 'a') + platform::gbk("春");
    history.Add(0, 3, text);
    EXPECT_EQ(history.entries().back().text, std::string(1022, 'a'));
    EXPECT_EQ(history.entries().back().face, 3);
    history.Add(1, -1, std::string(1000, 'b'));
    // 1000 and 100 bytes make 1100, which is cut to the limit; single bytes fill it exactly.
    history.AppendToNewest(std::string(100, 'c'));
    EXPECT_EQ(history.entries().back().text.size(), kBacklogTextLimit);
}

} // namespace
} // namespace tavolle
