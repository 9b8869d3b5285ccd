// The text block's layout: line breaking with the line rules, the quote indent, centring, the
// escapes and what they do to the reveal's delays and fades, and the ends of damaged texts.

#include "text/text_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persist/config.h"
#include "platform/fakes/fake_font_service.h"
#include "platform/gbk.h"
#include "support/scoped_font_service.h"
#include "text/glyph_sprite.h"

namespace tavolle {
namespace {

std::string G(std::string_view utf8) {
    return platform::gbk(utf8);
}

std::string Repeat(std::string_view utf8, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += G(utf8);
    return text;
}

class TextBlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetConfigDefaults(config);
        config.textSpeed = kInstantSpeed;
        config.pauseAtStops = 0;
        glyphHost = &host;
        flow.wait = &wait;
    }
    void TearDown() override {
        if (block) block->Destroy();
        glyphHost = nullptr;
    }
    // A story text at the message window's place.
    TextBlock& Lay(std::string_view gbk, int kind = text_kind::Story, int wrap = 640,
                   bool centred = false) {
        if (block) block->Destroy();
        block = std::make_unique<TextBlock>();
        TextBlockRecord record{.x = 154,
                               .y = 432,
                               .colour = 0xFFFFFF,
                               .kind = kind,
                               .wrapWidth = wrap,
                               .text = gbk,
                               .centred = centred,
                               .flow = &flow};
        block->Create(paramOf(&record));
        return *block;
    }
    // The number of glyphs on each line, by their line index.
    std::vector<int> LineLengths() const {
        std::vector<int> lengths;
        for (const auto& glyph : block->glyphs()) {
            if (glyph->ownerData >= static_cast<int>(lengths.size()))
                lengths.resize(glyph->ownerData + 1);
            ++lengths[glyph->ownerData];
        }
        return lengths;
    }
    const GlyphSprite& At(std::size_t i) const { return *block->glyphs().at(i); }

    platform::FakeFontService fonts;
    const test::ScopedFontService installed{fonts};
    PlainGlyphHost host;
    std::uint32_t wait = text_wait::Message;
    TextFlow flow;
    std::unique_ptr<TextBlock> block;
};

TEST_F(TextBlockTest, LinesBreakByWidthWithTheLineRules) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"32 ordinary characters: the last cell is kept for a closing mark",
         Repeat("字", 32),
         {31, 1}},
        {"a closing stop takes the 32nd cell", Repeat("字", 31) + G("。"), {32}},
        {"an opening quote in the 31st cell keeps the next character with it",
         Repeat("字", 30) + G("「字字"),
         {32, 1}},
        {"a character before two closing marks goes down with them",
         Repeat("字", 30) + G("字」。字字"),
         {30, 5}},
        {"\"@n\" at the start and twice in a row breaks once",
         "@n" + G("字") + "@n@n" + G("字"),
         {1, 1}},
        {"a narrow text never wraps", Repeat("字", 40), {40}},
    };
    for (const Case& c : cases) {
        Lay(c.text, text_kind::Story, std::string_view(c.what).starts_with("a narrow") ? 0 : 640);
        EXPECT_EQ(LineLengths(), c.lines) << c.what;
    }
}

TEST_F(TextBlockTest, LinesInsideAQuoteStartOneCharacterIn) {
    Lay(G("「") + Repeat("字", 40) + G("」") + "@n" + G("字"));
    EXPECT_EQ(At(0).x, 154);
    EXPECT_EQ(At(31).x, 174); // the second line, under the quote's first character
    EXPECT_EQ(At(31).y, 432 + 38);
    EXPECT_EQ(block->glyphs().back()->x, 154); // after the closing quote
}

TEST_F(TextBlockTest, CentringMovesTheLineByHalfTheSpaceLeft) {
    // Ten characters: first 154, last 334; (640 + 154 - 334 + 16) / 2 - 20 = 218.
    Lay(Repeat("字", 10), text_kind::Story, 640, true);
    EXPECT_EQ(At(0).x, 154 + 218);
    EXPECT_EQ(At(9).x, 334 + 218);
    // Other kinds than the story's and the message boxes' are never centred.
    Lay(Repeat("字", 10), text_kind::Name, 640, true);
    EXPECT_EQ(At(0).x, 154);
}

TEST_F(TextBlockTest, ALineBreakAfterACentredRunStillBreaks) {
    Lay(G("字字") + "@p@n" + G("字"), text_kind::Story, 640, true);
    ASSERT_EQ(block->Advance(), 0); // the first run completes
    ASSERT_EQ(block->Advance(), 0); // and the next one is laid out
    EXPECT_EQ(LineLengths(), (std::vector<int>{2, 1}));
}

TEST_F(TextBlockTest, EscapesSetTheRevealsDelaysAndFades) {
    struct Case {
        const char* text;
        int speed;
        bool pauses;
        int secondDelay; // the start delay of the second character
        int fade;
    };
    const Case cases[] = {
        {"@w0100\xD7\xD6\xD7\xD6", 32, false, 480, 6}, // 100 hundredths: 60 frames
        {"\xD7\xD6\xD7\xD6", 0, false, 32, 6},         // 32 units a character at speed 0
        {"\xA1\xA3\xD7\xD6", 0, true, 128, 6},         // a stop pauses four times as long
        {"\xA1\xA3\xD7\xD6", 0, false, 32, 6},
        {"a\xD7\xD6", 0, false, 16, 6},             // a single byte: half
        {"@m16\xD7\xD6\xD7\xD6", 32, false, 16, 6}, // "@m" sets the speed
        {"@f06\xD7\xD6\xD7\xD6", 32, false, 0, 3},  // 10 x 0 + 3 x 6 / 5
        {"@f10\xD7\xD6\xD7\xD6", 32, false, 0, 10},
        {"@f00\xD7\xD6\xD7\xD6", 32, false, 0, 1}, // no frames: one
    };
    for (const Case& c : cases) {
        config.textSpeed = c.speed;
        config.pauseAtStops = c.pauses;
        Lay(c.text);
        ASSERT_EQ(block->glyphs().size(), 2u) << c.text;
        EXPECT_EQ(At(1).level, c.secondDelay) << c.text;
        EXPECT_EQ(At(1).fadeFrames, c.fade) << c.text;
    }
}

TEST_F(TextBlockTest, ReadTextAtOnceIgnoresTheTimingEscapes) {
    config.textSpeed = 0;
    config.showReadTextAtOnce = 1;
    flow.sceneRead = true;
    Lay("@w0100@m00@f10\xD7\xD6\xD7\xD6");
    EXPECT_EQ(block->speed(), kInstantSpeed);
    EXPECT_EQ(At(1).level, 0);
    EXPECT_EQ(At(1).fadeFrames, 6);
}

TEST_F(TextBlockTest, SizesAndColoursComeFromTheirTablesOrTheDefault) {
    config.textColours[3] = 0x123456;
    Lay("\xD7\xD6@s0004\xD7\xD6@s0009\xD7\xD6@s1624\xD7\xD6@i03\xD7\xD6@i99\xD7\xD6");
    // Preset 4 is 24 x 36; mid-line the bottoms stay level, so the pen rises by 6.
    EXPECT_EQ(At(1).cellSize, 24);
    EXPECT_EQ(At(1).fontHeight, 36);
    EXPECT_EQ(At(1).y, 432 - 6);
    EXPECT_EQ(At(2).cellSize, 20); // no preset 9: the kind's own size
    EXPECT_EQ(At(2).y, 432);
    EXPECT_EQ(At(3).cellSize, 16);
    EXPECT_EQ(At(3).fontHeight, 24);
    EXPECT_EQ(At(4).colour, 0x123456u);
    EXPECT_EQ(At(5).colour, 0xFFFFFFu); // no entry 99: the text's own colour
    // "@s" is a story text's: a name keeps its size.
    Lay("\xD7\xD6@s0004\xD7\xD6", text_kind::Name);
    EXPECT_EQ(At(1).cellSize, 20);
}

TEST_F(TextBlockTest, DamagedTextsEndTheRunWithoutReadingPastTheirEnd) {
    const std::string damaged[] = {"\xD7\xD6@i5",  "\xD7\xD6@",    "\xD7\xD6\xD7",
                                   "\xD7\xD6@s00", "\xD7\xD6@w01", std::string("\xD7\xD6@g\xA3", 5),
                                   "\xD7\xD6@o1"};
    for (const std::string& text : damaged) {
        Lay(text);
        EXPECT_EQ(block->glyphs().size(), 1u) << text;
        EXPECT_TRUE(block->atEnd()) << text;
        EXPECT_EQ(block->Advance(), 0) << text; // completes the reveal
        EXPECT_EQ(block->Advance(), 1) << text; // and then is exhausted
    }
    // A NUL ends the text as the script's strings end.
    Lay(std::string("\xD7\xD6\0\xD7\xD6", 5));
    EXPECT_EQ(block->glyphs().size(), 1u);
}

TEST_F(TextBlockTest, TheExcerptKeepsTheFirst44BytesOfCharacters) {
    Lay("@i01" + Repeat("字", 30) + "@n");
    EXPECT_EQ(block->excerpt(), Repeat("字", 22));
    Lay("ab@g\xA3\xAD" + Repeat("字", 30));
    EXPECT_EQ(block->excerpt(), "ab@g\xA3\xAD" + Repeat("字", 20));
    EXPECT_TRUE(At(2).isGaiji);
}

TEST_F(TextBlockTest, APageWaitEndsTheRunAndAdvanceGoesOnInTheSameBlock) {
    Lay("\xD7\xD6@p\xD7\xD6@k");
    EXPECT_EQ(wait, text_wait::Page);
    EXPECT_EQ(block->glyphs().size(), 1u);
    EXPECT_EQ(block->Advance(), 0); // the first character completes
    EXPECT_EQ(block->Advance(), 0); // the next run
    EXPECT_EQ(block->glyphs().size(), 2u);
    EXPECT_EQ(wait, text_wait::Run); // "@k": the script goes on
    EXPECT_EQ(block->Advance(), 0);
    EXPECT_EQ(block->Advance(), 1);
}

TEST_F(TextBlockTest, TheWaitEscapesAreTheStoryTextsOnly) {
    for (const char* text : {"@a", "@e", "@t0150"}) {
        wait = text_wait::Message;
        Lay(text, text_kind::StoryAtOnce);
        EXPECT_EQ(wait, text_wait::Message) << text;
    }
    Lay("@a");
    EXPECT_EQ(wait, text_wait::AutoMessage);
    Lay("@e");
    EXPECT_EQ(wait, text_wait::MessageNoSkip);
    Lay("@t0150"); // no voice plays: a page wait
    EXPECT_EQ(wait, text_wait::Page);
}

TEST_F(TextBlockTest, SkippingCompletesTheStoryTextUnlessItSaysOtherwise) {
    host.skipMode = true;
    Lay(Repeat("字", 3));
    EXPECT_TRUE(block->glyphs().back()->IsShown());
    wait = text_wait::Message;
    Lay("@e" + Repeat("字", 3));
    EXPECT_FALSE(block->glyphs().back()->IsShown());
}

TEST_F(TextBlockTest, TheVoiceNameIsKeptBounded) {
    Lay("@v" + std::string(40, 'a') + "\xD7\xD6");
    EXPECT_EQ(block->voiceName(), std::string(31, 'a'));
    EXPECT_EQ(block->glyphs().size(), 1u);
    EXPECT_FALSE(block->voiceStarted()); // no sound channels
}

TEST_F(TextBlockTest, EscapeLengthsKeepEscapesWhole) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"@n", 2},         {"@i05", 4}, {"@o100", 5}, {"@w0100x", 6},  {"@vxm0001@n", 8},
        {"@hSMILE_2x", 9}, {"@i5", 3},  {"@", 1},     {"@\xD7\xD6", 3}};
    for (const auto& [text, length] : cases)
        EXPECT_EQ(EscapeLength(text, 0), length) << text;
}

} // namespace
} // namespace tavolle
