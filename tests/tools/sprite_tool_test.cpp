// tavolle-kit sprite, run as the authors run it, its results read back by the game's own
// readers and by ImageMagick.

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/picture_decoder.h"
#include "resources/archive_set.h"
#include "support/imagemagick.h"
#include "support/kit_run.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

using test::kit;
using test::KitRun;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Makes one small sheet with ImageMagick, turns it into the game's bitmaps, masks, animations and
// fade filters with the kit, and loads the results through ArchiveSet, Load, LoadMask and
// AnimationCache. The sheet has four bands of ten columns, so one pixel from each band tells how
// opaque, black, half-transparent and hidden colours are treated. The show action is checked
// against the same files, partly by decoding the PNG it writes. A last test runs mistaken commands
// and sheet descriptions, and checks that they leave no output.
class SpriteToolTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // Columns 0-9 opaque orange, 10-19 opaque black, 20-29 half-transparent blue,
        // 30-39 fully transparent (with a colour the game must not see).
        ASSERT_TRUE(test::convert(
            "-size 40x20 xc:'rgba(9,9,9,0)' -fill 'rgb(200,100,50)' -draw 'rectangle 0,0 9,19' "
            "-fill black -draw 'rectangle 10,0 19,19' -fill 'rgba(0,0,255,0.5)' "
            "-draw 'rectangle 20,0 29,19' -define png:color-type=6 sheet.png"));
    }

    // Loads a picture as a sprite and, unless the mask name is empty, applies the mask over it.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value, so
    // after a failure the caller still gets a surface.
    Surface loadWithMask(const std::string& picture, const std::string& mask) {
        ArchiveSet set;
        EXPECT_TRUE(set.addFile(picture));
        Surface s;
        EXPECT_TRUE(Load(s, set, picture, true));
        if (!mask.empty()) {
            EXPECT_TRUE(set.addFile(mask));
            EXPECT_TRUE(LoadMask(s, set, mask, false, false, false));
        }
        return s;
    }
};

TEST_F(SpriteToolTest, ImageTurnsAlphaIntoTheColourKeyAndTheMask) {
    const KitRun run = kit("sprite image sheet.png -o Button.bmp --mask");
    ASSERT_EQ(run.status, 0) << run.output;
    const Surface s = loadWithMask("Button.bmp", "Button-msk.fil");
    ASSERT_EQ(s.width(), 40);
    // 0xC86432 is 200, 100, 50. The top byte counts the other way from PNG alpha: 0 is fully
    // opaque.
    EXPECT_EQ(s.at(0, 0), 0x00C86432u) << "opaque: alpha byte 0";
    // An all-zero pixel means empty, so opaque black would vanish; it is stored as blue 1 instead.
    EXPECT_EQ(s.at(10, 5), 0x00000001u) << "opaque black is nudged off the empty pixel";
    EXPECT_EQ(s.at(25, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NEAR(int(s.at(25, 5) >> 24), 128, 1) << "half covered";
    EXPECT_EQ(s.at(35, 19), 0u) << "fully transparent: the empty pixel";
    // One byte for each pixel and no header: 40 x 20 = 800.
    EXPECT_EQ(readFile("Button-msk.fil").size(), 800u);

    // The bitmap is a plain one for other programs too.
    const auto theirs = test::decodeWithImageMagick("Button.bmp");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->width, 40);
    // The blue byte of pixel 10 in the top row, the first black column: the nudge to 1 is in the
    // bitmap itself and not added on loading.
    EXPECT_EQ(theirs->rgb[3 * 10 + 2], 1);

    // A different output name, so the mask of the first run cannot be mistaken for one made here.
    ASSERT_EQ(kit("sprite image sheet.png -o Plain.bmp").status, 0);
    EXPECT_FALSE(std::filesystem::exists("Plain-msk.fil")) << "a mask only when asked";
}

TEST_F(SpriteToolTest, ShowWritesWhatTheGameDecoded) {
    ASSERT_EQ(kit("sprite image sheet.png -o Button.bmp --mask").status, 0);
    KitRun run = kit("sprite show Button.bmp --png back.png");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("picture 40 x 20, 24-bit bitmap"));
    EXPECT_THAT(run.output, HasSubstr("mask Button-msk.fil: 800 bytes"));
    // The sprite as the game blends it: the original, except that hidden colours are gone
    // and black is one step off.
    const auto bytes = readFile("back.png");
    const auto png = platform::StbPictureDecoder().decode(bytes);
    ASSERT_TRUE(png);
    // Returns the four RGBA bytes as ints, which compare and print as numbers and not as
    // characters.
    auto pixel = [&png](int x, int y) {
        const std::uint8_t* p = &png->rgba[4 * (y * png->width + x)];
        return std::vector<int>(p, p + 4);
    };
    EXPECT_THAT(pixel(0, 0), ElementsAre(200, 100, 50, 255));
    EXPECT_THAT(pixel(10, 0), ElementsAre(0, 0, 1, 255));
    EXPECT_EQ(pixel(25, 0)[2], 255);
    // Here alpha runs the PNG way, 255 for opaque; half coverage comes out near 128 in either
    // direction.
    EXPECT_NEAR(pixel(25, 0)[3], 128, 1);
    EXPECT_THAT(pixel(35, 0), ElementsAre(0, 0, 0, 0));

    // Our reader and ImageMagick's agree through the tool on a palette bitmap, top-down too.
    ASSERT_TRUE(test::convert(
        "-size 17x9 -seed 4 plasma:fractal -type Palette -compress none BMP3:p8.bmp"));
    // At 17 pixels of 8 bits, each bitmap row is padded to 20 bytes, so a reader that ignored the
    // padding would skew the picture. ImageMagick decodes both files below, which keeps the
    // comparison independent of our own PNG reader.
    run = kit("sprite show p8.bmp --png p8.png");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("picture 17 x 9, 8-bit bitmap"));
    EXPECT_EQ(test::decodeWithImageMagick("p8.png")->rgb,
              test::decodeWithImageMagick("p8.bmp")->rgb);

    // 800 bytes would fit 80 x 10 just as well, but Button.bmp beside the mask is 40 x 20.
    // Lost-msk.fil has no bitmap of its name, and its 10 bytes are no help.
    run = kit("sprite show Button-msk.fil");
    EXPECT_THAT(run.output, HasSubstr("mask 40 x 20, 800 bytes"));
    writeFile("Lost-msk.fil", std::string(10, 'x'));
    run = kit("sprite show Lost-msk.fil");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("cannot tell the size of the mask"));
}

TEST_F(SpriteToolTest, AniBuildsTheSheetItsMaskAndTheAnimation) {
    // The grid starts at 0,0 with cels of 10 x 10, 4 columns by 2 rows, each with hot spot 5,9;
    // that makes cels 0 to 7, and the cel line adds number 8. "0-3:4" gives each of four cels 4
    // ticks, "8:0" gives none and "5:2" two, 18 in all. The bare motion is an empty one.
    writeFile("walk.txt", "# a walk cycle\r\n"
                          "grid 0 0 10 10 4 2 5 9\r\n"
                          "cel 30 10 10 10   # a ninth cel\r\n"
                          "motion 0-3:4 8:0 5:2\r\n"
                          "motion\r\n");
    const KitRun run = kit("sprite ani sheet.png walk.txt -o Walk.ani");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("9 cels, 2 motions"));

    ArchiveSet set;
    for (const char* name : {"Walk.ani", "Walk.bmp", "Walk-msk.fil"})
        ASSERT_TRUE(set.addFile(name)) << name;
    AnimationCache cache;
    // Asked for in lower case although the file is Walk.ani. The bitmap and the mask were added to
    // the set first so that the animation can find its sheet.
    const Animation* walk = cache.Get(set, "walk.ani", true);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->sheet()->width(), 40);
    ASSERT_EQ(walk->celCount(), 9);
    // Cel 5 is the second in the second row, so its corner is 10,10.
    EXPECT_EQ(walk->cel(5).Info(), (CelRecord{10, 10, 10, 10, 5, 9}));
    // A cel line without a hot spot gets 0,0, not the grid's.
    EXPECT_EQ(walk->cel(8).Info(), (CelRecord{30, 10, 10, 10, 0, 0}));
    ASSERT_EQ(walk->motionCount(), 2);
    // Cel 8 has no ticks, so it leaves no trace in the tick list.
    EXPECT_THAT(walk->motion(0).tickCel,
                ElementsAre(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 5, 5));
    EXPECT_EQ(walk->tickCount(1), 0);

    const KitRun shown = kit("sprite show Walk.ani");
    EXPECT_THAT(shown.output, HasSubstr("9 cels, 2 motions"));
    EXPECT_THAT(shown.output, HasSubstr("cel 5: 10 10 10 10, hot spot 5 9"));
    // The step without ticks is still counted as a step, but shown with "-" in place of its cel
    // number.
    EXPECT_THAT(shown.output, HasSubstr("motion 0: 18 ticks, 0:4 1:4 2:4 3:4 -:0 5:2"));
}

TEST_F(SpriteToolTest, FilterIsTheGreyOfAScreenSizedPicture) {
    ASSERT_TRUE(test::convert("-size 800x600 gradient:white-black -depth 8 grey.png"));
    ASSERT_EQ(kit("sprite filter grey.png -o FadeFilter01.fil").status, 0);
    const auto map = readFile("FadeFilter01.fil");
    // One byte for each screen pixel: 800 x 600 = 480000.
    ASSERT_EQ(map.size(), 480000u);
    // The gradient runs from white at the top to black at the bottom, so the first and last bytes
    // also prove that the rows are not upside down.
    EXPECT_EQ(map.front(), 255);
    EXPECT_EQ(map.back(), 0);
    EXPECT_THAT(kit("sprite show FadeFilter01.fil").output, HasSubstr("mask 800 x 600"));
}

TEST_F(SpriteToolTest, MistakesGetAMessageAndAStatus) {
    writeFile("notes.txt", "just words");
    // Column 35 plus a width of 10 ends at 45, beyond the 40 columns of the sheet.
    writeFile("outside.txt", "cel 35 0 10 10\n");
    // Cels count from 0, so the single cel here is number 0 and there is no cel 1.
    writeFile("nocel.txt", "cel 0 0 10 10\nmotion 0:2 1:2\n");
    writeFile("typo.txt", "cel 0 0 10 10\nmotoin 0:2\n");
    writeFile("ticks.txt", "cel 0 0 10 10\nmotion 0:-1\n");
    writeFile("backwards.txt", "grid 0 0 10 10 2 1\nmotion 1-0:3\n");
    // The sheet name is 38 bytes long, over the 31 that fit.
    writeFile("longname.txt", "sheet a_sheet_name_longer_than_the_field.bmp\ncel 0 0 1 1\n");
    const test::KitCase cases[] = {
        {"sprite", 2, "which of image, ani, filter or show"},
        {"sprite paint x.png", 2, "unknown action 'paint'"},
        {"sprite image sheet.png", 2, "image needs IN.png and -o OUT.bmp"},
        {"sprite image sheet.png -o x.bmp --shiny", 2, "unknown option '--shiny'"},
        {"sprite image missing.png -o x.bmp", 1, "cannot read 'missing.png'"},
        {"sprite image notes.txt -o x.bmp", 1, "is not a PNG, JPEG or GIF picture"},
        {"sprite ani sheet.png outside.txt -o x.ani", 1,
         "cel 0 (35 0 10 10) reaches outside the sheet, which is 40 x 20"},
        {"sprite ani sheet.png nocel.txt -o x.ani", 1, "nocel.txt: line 2: there is no cel 1"},
        {"sprite ani sheet.png typo.txt -o x.ani", 1, "line 2: unknown statement 'motoin'"},
        {"sprite ani sheet.png ticks.txt -o x.ani", 1, "fewer than 0 ticks"},
        {"sprite ani sheet.png backwards.txt -o x.ani", 1, "runs backwards"},
        {"sprite ani sheet.png longname.txt -o x.ani", 1, "must fit 31 bytes"},
        {"sprite filter sheet.png -o x.fil", 1,
         "is 40 x 20; a fade filter covers the screen, 800 x 600"},
        {"sprite show missing.bmp", 1, "cannot read 'missing.bmp'"},
        {"sprite show notes.txt", 1, "is not a picture the game can read"},
    };
    test::expectKitRuns(cases);
    // Some of the failing cases read their inputs well enough to start work, and even those must
    // leave no file.
    EXPECT_FALSE(std::filesystem::exists("x.ani"));
    EXPECT_FALSE(std::filesystem::exists("x.bmp"));
}

} // namespace
} // namespace tavolle
