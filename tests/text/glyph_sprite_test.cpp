// Glyph sprites over a fake font: rendering into the owner's surface, the reveal, the fades and
// the styles; and the gaiji pictures.

#include "text/glyph_sprite.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/pixel_math.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "persist/config.h"
#include "platform/fakes/fake_font_service.h"
#include "resources/archive_set.h"
#include "support/scoped_font_service.h"
#include "support/scratch_dir.h"
#include "text/gaiji.h"
#include "text/text_style.h"

namespace tavolle {
namespace {

constexpr std::string_view kAh = "\xB0\xA1"; // a Chinese character
constexpr std::uint16_t kAhCode = 0xB0A1;

// Member order matters here: `installed` takes a reference to `fonts`, so `fonts` has to be built
// first and outlive it. The owner sits at (100, 200), which turns a glyph made at (110, 205) into
// place (10, 5) of the shared render surface.
class GlyphTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        SetConfigDefaults(config);
        config.gradientFont = 0;
        config.boldFont = 0;
        config.fontEffect = DecorationNone;
        glyphHost = &host;
        owner.x = 100;
        owner.y = 200;
        renderSurface.SetHasAlpha();
        // Coverage 64 and 32 side by side, two rows, drawn 3 right of the pen and 10 above
        // the baseline of a font whose ascent is 16.
        platform::Glyph g = platform::makeGlyph(2, 2, [](int x, int) { return x == 0 ? 64 : 32; });
        g.originX = 3;
        g.originY = 10;
        g.ascent = 16;
        g.advance = 20;
        fonts.glyphs[kAhCode] = g;
    }
    void TearDown() override {
        // Both globals are plain pointers to objects of the fixture or of a test body, so they are
        // cleared before the next test could follow them.
        glyphHost = nullptr;
        currentTarget = nullptr;
        ScratchDir::TearDown();
    }

    // Creates the sprite from the record after filling in the owner and, if none is given, the
    // character. The sprites sit behind unique_ptr, so a reference returned earlier stays valid
    // when a later call makes the vector grow. The surface has to be set before the first update
    // or render that draws the glyph.
    GlyphSprite& Make(GlyphRecord r) {
        if (r.text.empty()) r.text = kAh;
        r.owner = &owner;
        glyphs.push_back(std::make_unique<GlyphSprite>());
        GlyphSprite& g = *glyphs.back();
        g.Create(paramOf(&r));
        g.surface = &renderSurface;
        return g;
    }
    // Updates until the glyph has left state 0; how many updates that took.
    static int UpdatesToAppear(GlyphSprite& g) {
        int updates = 0;
        // The cap turns a glyph that stays in state 0 into a failed expectation instead of an
        // endless loop.
        while (g.state == 0 && updates < 100) {
            g.Update();
            ++updates;
        }
        return updates;
    }

    platform::FakeFontService fonts;
    const test::ScopedFontService installed{fonts};
    PlainGlyphHost host;
    Task owner;
    Surface renderSurface{64, 40, false};
    std::vector<std::unique_ptr<GlyphSprite>> glyphs;
};

TEST_F(GlyphTest, RendersItsCoverageAtItsPlaceInTheOwnersSurface) {
    GlyphSprite& g =
        Make({.x = 110, .y = 205, .cellSize = 20, .fontHeight = 30, .colour = 0x123456});
    g.Render();
    ASSERT_NE(g.cel(), nullptr);
    // Full coverage is the opaque colour, half coverage alpha 128.
    EXPECT_EQ(renderSurface.at(10, 5), 0x00123456u);
    EXPECT_EQ(renderSurface.at(11, 5), 0x80123456u);
    EXPECT_EQ(renderSurface.at(11, 6), 0x80123456u);
    EXPECT_EQ(renderSurface.at(12, 5), 0u);
    // The cel's place is relative to the owner, 110 - 100 and 205 - 200, and leaves out the
    // glyph's origin. The screen place includes it: 110 + 3 across, and 205 + 16 - 10 down.
    EXPECT_EQ(g.cel()->Info(), (CelRecord{10, 5, 2, 2, 0, 0}));
    EXPECT_EQ(g.screenX, 113);
    EXPECT_EQ(g.screenY, 211); // ascent 16 - origin 10
    // The font: the configured face, the font height, half a cell less a pixel, heavy.
    ASSERT_EQ(fonts.requests.size(), 1u);
    const platform::FontRequest expected = GlyphFont(20, 30);
    EXPECT_EQ(fonts.requests[0].request, expected);
    EXPECT_EQ(fonts.requests[0].code, kAhCode);
    // Rendered once only.
    g.Render();
    EXPECT_EQ(fonts.requests.size(), 1u);
}

TEST_F(GlyphTest, TheFontWidthFollowsTheCellSize) {
    for (auto [cell, width] : {std::pair{20, 9}, {14, 6}, {28, 13}}) {
        Make({.x = 100, .y = 200, .cellSize = cell, .fontHeight = cell}).Render();
        EXPECT_EQ(fonts.requests.back().request.width, width) << cell;
        EXPECT_EQ(fonts.requests.back().request.weight, platform::kFontWeightHeavy);
    }
}

TEST_F(GlyphTest, BoldCelsAreOnePixelWiderAndGradientRowsDarkenDownwards) {
    config.boldFont = 1;
    config.gradientFont = 1;
    // Bold adds a fourth column from the coverage of the third. White loses 64 x 7 / 8 = 56 by the
    // last row, which leaves 199, or 0xC7.
    fonts.glyphs[kAhCode] = platform::makeGlyph(3, 8, [](int, int) { return 64; });
    GlyphSprite& g = Make({.x = 100, .y = 200, .colour = 0xFFFFFF});
    g.Render();
    EXPECT_EQ(g.cel()->celWidth(), 4);
    EXPECT_EQ(renderSurface.at(3, 0), 0x00FFFFFFu) << "the widened pixel";
    EXPECT_EQ(renderSurface.at(0, 7), 0x00C7C7C7u) << "255 + 7 x -64 / 8";
}

TEST_F(GlyphTest, ACelIsCutToItsRenderSurface) {
    // A text without a wrap width has a render surface only 16 pixels wide.
    Surface narrow(16, 40, false);
    fonts.glyphs[kAhCode] = platform::makeGlyph(18, 4, [](int, int) { return 64; });
    // The glyph is 18 wide and the surface 16: slot 0 loses two columns on the right, slot 10
    // keeps 16 - 10 = 6, slot -4 loses four on the left and keeps 14, and slot 20 lies wholly
    // outside but still gets a cel, of width 0.
    for (auto [slot, width] : {std::pair{0, 16}, {10, 6}, {-4, 14}, {20, 0}}) {
        GlyphSprite& g = Make({.x = 100 + slot, .y = 200});
        g.surface = &narrow;
        g.Render();
        ASSERT_NE(g.cel(), nullptr);
        EXPECT_EQ(g.cel()->celWidth(), width) << slot;
        // What is left of the glyph is drawn where it was.
        if (width > 0) {
            EXPECT_EQ(g.cel()->ScreenRect(g.screenX, g.screenY).left,
                      g.screenX + std::max(0, -slot))
                << slot;
        }
    }
}

TEST_F(GlyphTest, TheStartDelayCountsDownByEightBeforeTheGlyphAppears) {
    // In state 0 `level` holds the delay. An update that finds it above 0 takes 8 off; the first
    // that finds it at 0 or below renders the glyph. So 20 goes to 12, 4 and -4 and appears at the
    // fourth update, while 8 goes to 0 and appears at the second.
    for (auto [delay, updates] : {std::pair{20, 4}, {8, 2}, {1, 2}, {0, 1}}) {
        GlyphSprite& g = Make({.x = 100, .y = 200, .delay = delay});
        EXPECT_EQ(UpdatesToAppear(g), updates) << delay;
        EXPECT_EQ(g.state, 1);
        EXPECT_EQ(g.level, 0);
        EXPECT_NE(g.cel(), nullptr);
    }
    GlyphSprite& g = Make({.x = 100, .y = 200, .delay = 20});
    for (int expected : {12, 4, -4}) {
        // Cleared in each pass, so the flag checked below was raised by this very update: a glyph
        // that is still waiting reports a change too.
        host.changeFlags = 0;
        g.Update();
        EXPECT_EQ(g.level, expected);
        EXPECT_EQ(host.changeFlags, 1u);
        EXPECT_EQ(g.cel(), nullptr);
    }
}

// `level` counts frames up in states 1 and 6 and down in 3 and 4, while 2 (shown), 5 (hidden) and
// 7 (gone) stay put under updates. Appearing and fading out take the record's fade length, here 3;
// hiding and re-appearing take 6 whatever that length is.
TEST_F(GlyphTest, FadesRunThroughTheirStates) {
    struct Step {
        void (GlyphSprite::*action)(); // null: one update
        int state, level;
    };
    // The rows are one continuous run, each starting from what the row before left, so none can be
    // moved or dropped alone. An action sets state and level at once, without an update: Action3
    // starts from 6 although the glyph was shown at 3, and Action1 returns to 3 although it was
    // shown at 6.
    const Step steps[] = {
        {nullptr, 1, 0}, // rendered, starts appearing
        {nullptr, 1, 1},
        {nullptr, 1, 2},
        {nullptr, 2, 3},
        {nullptr, 2, 3},
        {&GlyphSprite::Action3, 4, 6}, // hide over 6 frames
        {nullptr, 4, 5},
        {nullptr, 4, 4},
        {nullptr, 4, 3},
        {nullptr, 4, 2},
        {nullptr, 4, 1},
        {nullptr, 5, 0},
        {nullptr, 5, 0},
        {&GlyphSprite::Action2, 6, 0}, // re-appear over 6
        {nullptr, 6, 1},
        {nullptr, 6, 2},
        {nullptr, 6, 3},
        {nullptr, 6, 4},
        {nullptr, 6, 5},
        {nullptr, 2, 6},
        {&GlyphSprite::Action1, 3, 3}, // fade out over the creation's fade length
        {nullptr, 3, 2},
        {nullptr, 3, 1},
        {nullptr, 7, 0},
        {nullptr, 7, 0},
    };
    GlyphSprite& g = Make({.x = 100, .y = 200, .fadeFrames = 3});
    int i = 0;
    for (const Step& s : steps) {
        if (s.action)
            (g.*s.action)();
        else
            g.Update();
        ASSERT_EQ(g.state, s.state) << "step " << i;
        ASSERT_EQ(g.level, s.level) << "step " << i;
        ++i;
    }
    // Hidden glyphs fade out at once; one hidden before it appeared hides at once too.
    GlyphSprite& hidden = Make({.x = 100, .y = 200, .delay = 50});
    // The glyph still has its delay of 50. Action3 drops that to 0, so the next update goes
    // straight to hidden without any fading, and Action1 on a hidden glyph reaches state 7 without
    // an update.
    hidden.Action3();
    EXPECT_EQ(hidden.level, 0);
    hidden.Update();
    EXPECT_EQ(hidden.state, 5);
    hidden.Action1();
    EXPECT_EQ(hidden.state, 7);
}

TEST_F(GlyphTest, SkippingShowsAndRemovesAtOnce) {
    host.skipMode = true;
    GlyphSprite& g = Make({.x = 100, .y = 200, .fadeFrames = 6});
    // Skipping does not merge rendering with the fade: this update still enters state 1, the next
    // one jumps to the full level of 6, and after Action1 a single update ends the fade-out.
    g.Update();
    EXPECT_EQ(g.state, 1);
    g.Update();
    EXPECT_EQ(g.state, 2);
    EXPECT_EQ(g.level, 6);
    g.Action1();
    g.Update();
    EXPECT_EQ(g.state, 7);
}

TEST_F(GlyphTest, SpacesAndPlaceholdersFadeWithoutACel) {
    // The second text is the two-byte full-width space. Both texts pass through the same states as
    // drawn glyphs, so they take up their fade time although no cel is made and the font is not
    // asked.
    for (std::string_view text : {std::string_view(" "), std::string_view("\xA1\xA1")}) {
        GlyphSprite& g = Make({.x = 100, .y = 200, .fadeFrames = 1, .text = text});
        g.Update();
        g.Update();
        EXPECT_EQ(g.state, 2);
        EXPECT_EQ(g.cel(), nullptr);
    }
    GlyphSprite& placeholder = Make({.x = 100, .y = 200, .mode = GlyphInvisible});
    placeholder.Update();
    placeholder.ShowNow();
    EXPECT_EQ(placeholder.state, 2);
    EXPECT_EQ(placeholder.cel(), nullptr);
    EXPECT_TRUE(fonts.requests.empty());
    // Nothing to draw.
    Surface screen(8, 8, false);
    currentTarget = &screen;
    for (auto& g : glyphs) {
        g->Draw();
        g->DrawDecoration();
    }
    for (Pixel p : screen.pixels())
        EXPECT_EQ(p, 0u);
}

TEST_F(GlyphTest, WaitsForStandingPicturesToBeStillWhenAsked) {
    struct Case {
        int pictureState;
        bool waits;
    };
    // One picture in state 0, 2 or 4 is enough to hold the glyph back. The countdown itself waits,
    // so a held glyph keeps its delay of 16, while a free one goes down to 8.
    for (Case c :
         {Case{-1, false}, {1, false}, {0, true}, {2, true}, {4, true}, {5, false}, {6, false}}) {
        host.standingPictures[3] = c.pictureState;
        EXPECT_EQ(GlyphSprite::SpritesBusy(), c.waits) << c.pictureState;
        GlyphSprite& g = Make({.x = 100, .y = 200, .mode = GlyphWaitForStill, .delay = 16});
        g.Update();
        EXPECT_EQ(g.level, c.waits ? 16 : 8) << c.pictureState;
    }
}

TEST_F(GlyphTest, DrawsItsBodyAtItsOpacityAndTheDecorationUnderneath) {
    fonts.glyphs[kAhCode] = platform::makeGlyph(1, 1, [](int, int) { return 64; });
    Surface screen(200, 240, false);
    screen.Fill(nullptr, 0x808080);
    currentTarget = &screen;
    host.textShakeX = 1;
    host.textShakeY = 2;
    GlyphSprite& g = Make({.x = 110, .y = 210, .fadeFrames = 4, .colour = 0xFFFFFF});
    g.Update(); // rendered at level 0
    g.Update(); // level 1 of 4
    g.Draw();
    const int x = g.screenX + 1, y = g.screenY + 2;
    // Level 1 of 4 gives an opacity of 256 / 4 = 64, and the rest, 256 - 64, is the share of the
    // screen behind. The shake moves only the drawing, so it is added to screenX and screenY here.
    EXPECT_EQ(screen.at(x, y), pixel::lerp(0xFFFFFF, 0x808080, 256 - 64));

    // The shadow darkens the screen two pixels down and right at 192 x level / fade length.
    config.fontEffect = DecorationShadow;
    // At level 1 of 4 the strength is 192 / 4 = 48. Body, shadow and the border's diagonals fall
    // on different pixels, so each check starts from untouched grey.
    g.DrawDecoration();
    EXPECT_EQ(screen.at(x + 2, y + 2), pixel::scale(0x808080, 256 - 48));
    // The border does the same at the four diagonals.
    config.fontEffect = DecorationBorder;
    g.DrawDecoration();
    for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        EXPECT_EQ(screen.at(x + dx, y + dy), pixel::scale(0x808080, 256 - 48)) << dx << dy;

    // A fade length of 0 is one frame: the glyph shows fully once it has appeared.
    GlyphSprite& quick = Make({.x = 150, .y = 230, .fadeFrames = 0});
    quick.Update();
    quick.Update();
    EXPECT_EQ(quick.state, 2);
    quick.Draw();
    EXPECT_EQ(screen.at(quick.screenX + 1, quick.screenY + 2), 0x00FFFFFFu);
}

TEST_F(GlyphTest, RenderToCopiesTheGlyphIntoAnotherSurface) {
    Surface copy(200, 240, false);
    GlyphSprite& g = Make({.x = 110, .y = 205, .colour = 0x123456});
    // No update or Render has to come first. The half-covered pixel keeps its alpha of 0x80, so
    // pixels are copied as they are and not blended into the target.
    g.RenderTo(copy);
    EXPECT_EQ(copy.at(g.screenX, g.screenY), 0x00123456u);
    EXPECT_EQ(copy.at(g.screenX + 1, g.screenY), 0x80123456u);
    g.SetPosition(120, 205);
    EXPECT_EQ(g.screenX, 123);
}

// The pictures are real bitmaps in the scratch directory, registered in `archives` and loaded into
// the global gaijiGlyphs. TearDown empties that global so that no test finds pictures loaded by
// another.
class GaijiTest : public test::ScratchDir {
  protected:
    // Writes the nine pictures, each as wide as its cell and `height` high, red = 4 x value.
    void WritePictures(int height, int wrongSet = -1) {
        for (int set = 0; set < kGaijiSets; ++set) {
            for (int number = 1; number <= kGaijiNumbers; ++number) {
                // The default wrongSet of -1 matches no set; a set that is named gets pictures one
                // column too wide.
                const int width = kGaijiCellSizes[set] + (set == wrongSet ? 1 : 0);
                Surface picture(width, height, false);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        picture.at(x, y) = Pixel((x + y + number) % 64 * 4) << 16;
                const std::string name = GaijiFileName(set, number);
                ASSERT_TRUE(SaveAsBitmap(picture, name));
                ASSERT_TRUE(archives.addFile(name));
            }
        }
    }
    void TearDown() override {
        gaijiGlyphs = {};
        ScratchDir::TearDown();
    }
    ArchiveSet archives;
};

TEST_F(GaijiTest, NamesSetsAndNumbers) {
    EXPECT_EQ(GaijiFileName(0, 1), "GaijiFont01A.bmp");
    EXPECT_EQ(GaijiFileName(2, 3), "GaijiFont03C.bmp");
    EXPECT_EQ(GaijiNumber("\xA3\xAD"), 1);
    EXPECT_EQ(GaijiNumber("\x82\xB4"), 2);
    EXPECT_EQ(GaijiNumber("\x82\xED"), 3);
    EXPECT_EQ(GaijiNumber("\xB0\xA1"), 0);
    EXPECT_EQ(GaijiSet(20), 0);
    EXPECT_EQ(GaijiSet(14), 1);
    EXPECT_EQ(GaijiSet(28), 2);
    EXPECT_EQ(GaijiSet(16), -1);
}

TEST_F(GaijiTest, PicturesBecomeGreyMapsOfTheirRedChannel) {
    WritePictures(20);
    ASSERT_TRUE(gaijiGlyphs.Load(archives));
    // Cell size 14 selects set 1 and the character is number 2, so the value at (x, y) is x + y +
    // 2, stored in the file as four times that. At x 5, y 3 the red is 40, and (40 + 3) >> 2 = 10.
    const CoverageMap map = gaijiGlyphs.Find(14, 20, "\x82\xB4");
    ASSERT_EQ(map.width, 14);
    ASSERT_EQ(map.height, 20);
    EXPECT_EQ(map.stride, 14);
    // (4v + 3) >> 2 = v, top row first.
    EXPECT_EQ(map.values[0], 2);
    EXPECT_EQ(map.values[14 * 3 + 5], 10);
    // More rows than the picture has are not read; other sizes and characters have none.
    EXPECT_EQ(gaijiGlyphs.Find(14, 30, "\x82\xB4").height, 20);
    EXPECT_EQ(gaijiGlyphs.Find(14, 12, "\x82\xB4").height, 12);
    EXPECT_TRUE(gaijiGlyphs.Find(16, 20, "\x82\xB4").values.empty());
    EXPECT_TRUE(gaijiGlyphs.Find(14, 20, "\xB0\xA1").values.empty());
}

TEST_F(GaijiTest, AMissingOrWronglySizedPictureFailsTheLoad) {
    EXPECT_FALSE(gaijiGlyphs.Load(archives));
    WritePictures(20, /*wrongSet=*/1);
    EXPECT_FALSE(gaijiGlyphs.Load(archives));
    // Only set 1 was wrong, yet a character of the correct set 0 is not found either: a failed
    // load leaves nothing behind.
    EXPECT_TRUE(gaijiGlyphs.Find(20, 20, "\xA3\xAD").values.empty());
}

TEST_F(GaijiTest, AGaijiGlyphIsDrawnFromItsMap) {
    WritePictures(28);
    ASSERT_TRUE(gaijiGlyphs.Load(archives));
    platform::FakeFontService fonts;
    const test::ScopedFontService installed(fonts);
    Surface surface(40, 40, false);
    GlyphSprite g;
    // The record names no owner, so its place is used directly as the place in the surface. The
    // picture brings no origin to add, which is why screenX stays 2.
    GlyphRecord r{.x = 2,
                  .y = 3,
                  .cellSize = 28,
                  .fontHeight = 28,
                  .colour = 0x0000FF,
                  .gaiji = true,
                  .text = "\x82\xED"};
    g.Create(paramOf(&r));
    g.surface = &surface;
    g.Render();
    ASSERT_NE(g.cel(), nullptr);
    EXPECT_TRUE(fonts.requests.empty());
    EXPECT_EQ(g.cel()->Info(), (CelRecord{2, 3, 28, 28, 0, 0}));
    EXPECT_EQ(g.screenX, 2);
    EXPECT_EQ(surface.at(2 + 1, 3 + 0), GlyphPixel(4, 0x0000FF)); // (1 + 0 + 3) % 64
}

} // namespace
} // namespace tavolle
