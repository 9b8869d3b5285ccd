// The information line on a task manager of its own: its box opening, glowing and shrinking,
// its text, and a new message taking the place of the one shown.

#include "game/info_line.h"

#include "persist/config.h"
#include "platform/fakes/fake_font_service.h"
#include "platform/gbk.h"
#include "support/scoped_font_service.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

class InfoLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetConfigDefaults(config);
        currentTarget = &screen;
    }
    void TearDown() override { currentTarget = nullptr; }
    // One frame as the controller runs it.
    void Frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
        screen.Clear();
        tasks.DrawAll();
    }
    int Shown() { return tasks.Layer(5).Count() + tasks.Pending().Count(); }
    // Whether the pixel shows text of this colour (the text shades from a lighter top to a
    // darker bottom, and the box glows through it).
    bool TextOf(int x, int y, int channelShift) {
        const Pixel p = screen.at(x, y);
        for (int shift : {0, 8, 16}) {
            const int c = (p >> shift) & 0xFF;
            if (shift == channelShift ? c < 0xC0 : c > 0x60) return false;
        }
        return true;
    }
    // The rows of column x that the box covers.
    int BoxHeight(int x) {
        int rows = 0;
        for (int y = 540; y < 600; ++y)
            rows += screen.at(x, y) != 0;
        return rows;
    }

    platform::FakeFontService fonts;
    const test::ScopedFontService installed{fonts};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    Surface screen{800, 600, false};
};

TEST_F(InfoLineTest, OpensGlowsAndShrinksAway) {
    const std::string text = "Screen004.bmp"; // 13 bytes: the box is 7 x 13 + 12 wide
    ShowInfo(text, false);
    ASSERT_NE(CurrentInfo(), nullptr);
    EXPECT_EQ(CurrentInfo()->text(), text);
    std::vector<int> heights;
    for (int i = 0; i < 6; ++i) {
        Frame();
        heights.push_back(BoxHeight(100)); // right of the text
    }
    // Drawn first in the frame it was added, before its first update; then half heights of
    // 14 x level / 21 for the levels 6, 11, 15, 18, 20, and the full box at 21.
    EXPECT_EQ(heights, (std::vector<int>{0, 8, 14, 20, 24, 26}));
    Frame();
    EXPECT_EQ(BoxHeight(100), 28);
    EXPECT_NE(screen.at(0, 572), 0u);
    EXPECT_NE(screen.at(102, 599), 0u);
    EXPECT_EQ(screen.at(103, 585), 0u); // x 0 .. 7 x 13 + 12
    EXPECT_EQ(screen.at(50, 571), 0u);
    // The text is green, 14-pixel characters from (6, 576).
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_TRUE(TextOf(6 + 3, 576 + 10, 8));

    for (int i = 0; i < InformationLine::kShownFrames - 9; ++i)
        Frame();
    ASSERT_NE(CurrentInfo(), nullptr);
    Frame(); // the 128th shown frame: it starts closing
    EXPECT_EQ(CurrentInfo(), nullptr);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Shown(), 1);
    Frame(); // the sixth frame of closing
    EXPECT_EQ(Shown(), 0);
}

TEST_F(InfoLineTest, ANewMessageTakesThePlaceOfTheOneShownAtOnce) {
    ShowInfo("first", false);
    for (int i = 0; i < 10; ++i)
        Frame();
    ShowInfo(platform::gbk("没有声音"), true);
    EXPECT_EQ(CurrentInfo()->text(), platform::gbk("没有声音"));
    EXPECT_EQ(Shown(), 2); // the first shrinks away meanwhile
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(TextOf(6 + 3, 576 + 10, 16)); // an error is red

    config.informationLine = 0; // messages turned off: the next only closes this one
    ShowInfo("third", false);
    EXPECT_EQ(CurrentInfo(), nullptr);
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(Shown(), 0);
}

} // namespace
} // namespace tavolle
