// CursorList: iteration with the built-in cursor, and removal while iterating.

#include "resources/cursor_list.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

// Copies the values behind the stored pointers in list order, so a test can compare the list with
// plain numbers.
std::vector<int> contents(const CursorList<int>& list) {
    std::vector<int> values;
    for (const int* item : list)
        values.push_back(*item);
    return values;
}

TEST(CursorListTest, WalksBothWaysAndClearsTheCursorAtTheEnds) {
    int items[] = {10, 20, 30};
    CursorList<int> list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    for (int& item : items)
        list.Append(&item);
    EXPECT_EQ(list.Count(), 3);

    EXPECT_EQ(list.First(), &items[0]);
    EXPECT_EQ(list.Next(), &items[1]);
    EXPECT_EQ(list.Next(), &items[2]);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Next(), nullptr) << "a cleared cursor stays cleared";
    EXPECT_EQ(list.Prev(), nullptr);

    EXPECT_EQ(list.Last(), &items[2]);
    EXPECT_EQ(list.Prev(), &items[1]);
    EXPECT_EQ(list.Prev(), &items[0]);
    EXPECT_EQ(list.Prev(), nullptr);

    EXPECT_EQ(list.At(1), &items[1]);
    EXPECT_EQ(list.Next(), &items[2]) << "At leaves the cursor on the item";
    // Index 3 is one past the last of three items; At then returns null and clears the cursor as
    // well.
    EXPECT_EQ(list.At(3), nullptr);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
}

TEST(CursorListTest, RemovingWhileIteratingNeitherSkipsNorRepeats) {
    int items[] = {1, 2, 3, 4, 5, 6};
    CursorList<int> list;
    for (int& item : items)
        list.Append(&item);
    std::vector<int> seen;
    // The loop has no step of its own. RemoveCurrent already returns the item after the removed
    // one, so another Next would skip it: removing 2 gives 3, and removing 6 gives null and ends
    // the loop.
    for (int* item = list.First(); item;) {
        seen.push_back(*item);
        item = *item % 2 == 0 ? list.RemoveCurrent() : list.Next();
    }
    EXPECT_THAT(seen, testing::ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_THAT(contents(list), testing::ElementsAre(1, 3, 5));
    EXPECT_EQ(list.Count(), 3);

    // The list now holds 1, 3, 5. Removing 3 (items[2]) returns 5 (items[4]) and leaves the cursor
    // there.
    EXPECT_EQ(list.Remove(&items[2]), &items[4]) << "returns the next item";
    EXPECT_EQ(list.Current(), &items[4]);
    EXPECT_EQ(list.Remove(&items[4]), nullptr) << "the last one";
    EXPECT_EQ(list.Remove(&items[1]), nullptr) << "not in the list";
    EXPECT_THAT(contents(list), testing::ElementsAre(1));
    // RemoveCurrent acts on the cursor, so First has to put it on the one item left. The second
    // call below finds an empty list and returns null.
    list.First();
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.RemoveCurrent(), nullptr);

    list.Append(&items[0]);
    list.Append(&items[0]); // an item may be listed twice; Remove takes the first
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(items[0], 1) << "items are never touched";
}

} // namespace
} // namespace tavolle
