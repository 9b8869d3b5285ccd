#include "platform/gbk.h"

#include <gtest/gtest.h>

using namespace tavolle::platform;

TEST(Gbk, ConvertsBothWays) {
    // "中文" is D6 D0 CE C4 in GBK.
    auto gbkText = utf8ToGbk("中文 ok");
    ASSERT_TRUE(gbkText);
    EXPECT_EQ(*gbkText, "\xD6\xD0\xCE\xC4 ok");
    EXPECT_EQ(gbkToUtf8(*gbkText), "中文 ok");
    EXPECT_EQ(gbk("～"), "\xA1\xAB");
}

TEST(Gbk, ReportsWhatItCannotHold) {
    std::size_t failedAt = 99;
    EXPECT_FALSE(utf8ToGbk("ab😀c", &failedAt));
    EXPECT_EQ(failedAt, 2u);
    EXPECT_FALSE(utf8ToGbk("a\xFF", &failedAt));
    EXPECT_EQ(failedAt, 1u);
    EXPECT_EQ(gbk("a😀b"), "a?b");
    // A lead byte with nothing after it, and a byte that is never valid.
    EXPECT_EQ(gbkToUtf8("a\xD6"), "a\xEF\xBF\xBD");
    EXPECT_EQ(gbkToUtf8("\xFFz"), "\xEF\xBF\xBDz");
}

TEST(Gbk, CutsOnlyAtCharacterBoundaries) {
    const std::string text = "a\xD6\xD0\xCE\xC4";
    struct Case {
        std::size_t max, expected;
    };
    for (Case c : {Case{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {9, 5}})
        EXPECT_EQ(gbkPrefixLength(text, c.max), c.expected) << "max " << c.max;
    // A trailing lead byte counts as one character of its own.
    EXPECT_EQ(gbkPrefixLength("ab\xD6", 3), 3u);
}
