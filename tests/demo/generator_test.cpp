// The demo game's generator on small recipes: what it makes reads back as the game reads it,
// the same recipes make the same bytes, and a recipe's mistakes are reported where they are.

#include "graphics/animation.h"
#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "resources/file_stream.h"
#include "sound/sound_file.h"
#include "support/scratch_dir.h"
#include "tools/demo_gen/demo_generator.h"
#include "tools/demo_gen/music.h"
#include "tools/demo_gen/picture_files.h"
#include "tools/tables/ogg_tags.h"

#include <gmock/gmock.h>

#include <cmath>

namespace tavolle {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The cels count from 0 across both groups: the first group's each makes one cel per entry, 0 to
// 2, and the heart is cel 3, so the motions can name four cels. Sky asks for a thumbnail and Badge
// for a masked edge, which are the two extra outputs a picture can have here.
constexpr const char* kArt = R"(
[palette]
ink = "#202040"

[[figure]]
id = "girl"
hair_style = "ponytail"

[[picture]]
name = "Sky.bmp"
archive = "Bg"
size = [64, 48]
thumbnail = "Thum_001.bmp"
layers = [{ kind = "box", gradient = ["#6FB7E6", "#FFF1DA"] }, { kind = "stars", count = 5, seed = 2 }]

[[picture]]
name = "Badge.bmp"
archive = "System"
size = [40, 40]
edge = "masked"
layers = [{ kind = "circle", at = [20, 20], radius = 14, colour = "@ink" }]

[[animation]]
name = "Digits.ani"
archive = "System"
motions = ["0-2:1", "3:4"]
[[animation.cels]]
each = ["1", "2", "3"]
size = [12, 16]
hot = [6, 8]
layers = [{ kind = "text", text = "$", at = [6, 8], align = "centre", valign = "middle", size = 14, colour = "#FFFFFF" }]
[[animation.cels]]
size = [20, 20]
layers = [{ kind = "icon", name = "heart", at = [10, 10], size = 16, colour = "#E8889A" }]

[[stand]]
figure = "girl"
prefix = "GL"
width = 120
height = 240
expressions = ["NORMAL", "SMILE"]

[[gaiji]]
number = 2
icon = "heart"
)";

// Four chords are four bars. At 120 beats a minute a bar of four beats lasts 2 s, so the tune is 8
// s long and its one-bar intro ends at 2 s. The version plays the same part with another voice and
// goes to its own file.
constexpr const char* kSound = R"(
[[sound]]
name = "Ding.wav"
archive = "Se"
notes = [{ voice = "bell", pitch = "A5", length = 0.1 }]
length = 0.4

[[music]]
name = "Tune.ogg"
archive = "Bgm"
rate = 22050
tempo = 120
intro = 1
chords = ["C", "G", "Am", "F"]
[[music.part]]
voice = "pad"
[[music.version]]
name = "Tune2.ogg"
voices = { pad = "organ" }

[[speaker]]
id = "girl"
pitch = 280

[[speech]]
name = "gl0001.ogg"
archive = "Voice"
speaker = "girl"
syllables = 4
)";

// Recipes and stages are named by relative paths, so the tests work inside the scratch folder and
// leave the source tree alone.
class Generator : public test::ScratchDir {
  protected:
    // Both recipe files are written on each call, even when a text is empty, so a test can call
    // this in a loop without the recipe of the case before taking part. The stage is separate from
    // the recipes, which lets two runs of the same recipes be kept side by side.
    demo::GenerationReport generate(const std::string& art, const std::string& sound,
                                    const std::string& stage) {
        writeFile("recipes/art/a.toml", art);
        writeFile("recipes/sound/s.toml", sound);
        return demo::generateDemo("recipes", stage);
    }
    // The tests also pass fs::path here; it converts by itself where the native path string is
    // std::string.
    static std::vector<std::uint8_t> file(const std::string& path) { return readFile(path); }
};

TEST_F(Generator, MakesWhatTheGameReadsAndTheSameBytesEveryTime) {
    const auto first = generate(kArt, kSound, "one");
    // Checked before anything is read back: a recipe problem printed here says more than the
    // missing files it would cause below.
    ASSERT_TRUE(first.problems.empty()) << ::testing::PrintToString(first.problems);
    const auto second = generate(kArt, kSound, "two");
    ASSERT_EQ(first.files, second.files);
    // The walk sees only the first stage. A file found only in the second would show as a
    // different file count above, and comparing this count with the report catches an empty walk
    // or a file that was written but not reported.
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator("one")) {
        if (!entry.is_regular_file()) continue;
        // The path is taken relative to its stage and put under the other: one/Bg/Sky.bmp is
        // compared with two/Bg/Sky.bmp.
        const fs::path other = "two" / fs::relative(entry.path(), "one");
        EXPECT_EQ(file(entry.path()), file(other)) << entry.path();
        ++compared;
    }
    EXPECT_EQ(compared, int(first.files));

    // Pictures are bitmaps of their size; a masked one has its coverage beside it.
    ImageFile sky;
    FileStream stream;
    ASSERT_TRUE(stream.openBuffer(file("one/Bg/Sky.bmp")));
    ASSERT_TRUE(sky.ReadStream(stream));
    EXPECT_EQ(sky.imageWidth(), 64);
    EXPECT_EQ(sky.bits(), 24);
    // The mask has no header: one byte per pixel, row after row, so pixel (x, y) is at y * 40 + x.
    const auto mask = file("one/System/Badge-msk.fil");
    ASSERT_EQ(mask.size(), 40u * 40u);
    EXPECT_EQ(mask[20 * 40 + 20], 0) << "fully covered";
    EXPECT_EQ(mask[0], 0) << "empty: with its colour 0 the empty pixel";
    // Pixel (29, 30) has its centre at (29.5, 30.5), which is 9.5 and 10.5 from the circle's
    // centre: a distance of about 14.16, just outside the radius of 14. The rim therefore crosses
    // the pixel and covers less than half of it, and half coverage would be 128.
    EXPECT_GT(mask[30 * 40 + 29], 1) << "the anti-aliased edge, a little over a third covered";
    EXPECT_LT(mask[30 * 40 + 29], 128);
    // The headers take 14 + 40 = 54 bytes. A row is 133 * 3 = 399 bytes, padded to a multiple of
    // four as bitmaps require.
    EXPECT_EQ(file("one/Thumbnail/Thum_001.bmp").size(), 54u + 400u * 100u)
        << "133 x 100, rows of 400 bytes";

    // The animation cuts its cels from its sheet, in the motions written.
    Surface sheet;
    ASSERT_TRUE(stream.openBuffer(file("one/System/Digits.bmp")));
    ImageFile sheetImage;
    ASSERT_TRUE(sheetImage.ReadStream(stream));
    ASSERT_TRUE(ConvertImage(sheetImage, sheet, true));
    // Declared after the sheet it is given, so it is destroyed before it.
    Animation digits;
    ASSERT_TRUE(digits.Parse(file("one/System/Digits.ani"), &sheet, "Digits.ani"));
    EXPECT_EQ(digits.celCount(), 4);
    // The motion "0-2:1" shows three cels for one tick each; "3:4" shows one cel for four ticks.
    EXPECT_EQ(digits.tickCount(0), 3);
    EXPECT_EQ(digits.tickCount(1), 4);
    // Cel 1 comes from the group with hot = [6, 8]; the heart's group gives no hot spot, so cel 3
    // would not test this.
    EXPECT_EQ(digits.cel(1).hotX(), 6);
    EXPECT_EQ(*Animation::SheetName(file("one/System/Digits.ani")), "Digits.bmp");

    // A standing picture: the body, its mask, an overlay per expression, a face per expression.
    for (const char* made :
         {"Stand/GL_BODY.ani", "Stand/GL_BODY.bmp", "Stand/GL_NORMAL.bmp", "Stand/GL_SMILE.bmp",
          "Face/FC_GL_SMILE.bmp", "System/GaijiFont02A.bmp", "System/GaijiFont02C.bmp"})
        EXPECT_TRUE(fs::exists(fs::path("one") / made)) << made;
    EXPECT_EQ(file("one/Stand/GL-msk.fil").size(), 120u * 240u);

    // Sounds decode; music carries its loop start, one bar of 2 s at 120 beats a minute.
    EXPECT_TRUE(decodeSoundFile(file("one/Se/Ding.wav"), SoundUse::Static));
    EXPECT_TRUE(decodeSoundFile(file("one/Voice/gl0001.ogg"), SoundUse::Static));
    for (const char* tune : {"one/Bgm/Tune.ogg", "one/Bgm/Tune2.ogg"}) {
        const auto decoded = decodeSoundFile(file(tune), SoundUse::Streamed);
        ASSERT_TRUE(decoded) << tune;
        // Bytes divided by the bytes of one frame give frames: 4 bars * 2 s * 22050 = 176400. The
        // exact match means that nothing is added after the last bar, neither a ringing tail nor
        // padding from the encoder.
        EXPECT_EQ(decoded->pcm.size() / decoded->format.blockSize, 4u * 2 * 22050) << tune;
        // The tag counts frames, not bytes or milliseconds: 2 s * 22050 = 44100.
        EXPECT_EQ(tables::oggTag(file(tune), "LOOPSTART"), "44100");
    }
    EXPECT_NE(file("one/Bgm/Tune.ogg"), file("one/Bgm/Tune2.ogg"))
        << "the version has its own voice";
}

TEST_F(Generator, RecipeMistakesAreReportedWhereTheyAre) {
    struct Case {
        std::string art, sound, message;
    };
    const std::string picture = "[[picture]]\nname = \"P.bmp\"\narchive = \"Bg\"\nsize = [8, 8]\n";
    // Each case has one mistake and leaves the other recipe empty. The columns count from 1 and
    // point at the value, not at the key: in the first case the quote before #12345 is character
    // 36, and in the fourth the 3 after "radious = " is character 37.
    const Case cases[] = {
        {picture + "layers = [{ kind = \"box\", colour = \"#12345\" }]\n", "",
         "a.toml:5:36: '#12345' is not a colour"},
        {picture + "layers = [{ kind = \"box\", colour = \"@nothing\" }]\n", "",
         "the palette has no colour 'nothing'"},
        {picture + "layers = [{ kind = \"blob\" }]\n", "", "unknown layer kind 'blob'"},
        {picture + "layers = [{ kind = \"box\", radious = 3 }]\n", "",
         "a.toml:5:37: unknown key 'radious' in a layer"},
        {picture + "layers = [{ kind = \"icon\", name = \"moon\" }]\n", "", "unknown icon 'moon'"},
        {picture + "layers = [{ kind = \"picture\", name = \"Q.bmp\" }]\n", "",
         "no picture 'Q.bmp' has been made before this one"},
        {"[[animation]]\nname = \"A.ani\"\narchive = \"System\"\nmotions = [\"0-3:1\"]\n"
         "[[animation.cels]]\nsize = [4, 4]\nlayers = []\n",
         "", "the motion '0-3:1' must read CEL:TICKS"},
        {"", "[[sound]]\nname = \"S.wav\"\narchive = \"Se\"\nnotes = [{ voice = \"kazoo\" }]\n",
         "voice 'kazoo' is none of"},
        {"",
         "[[music]]\nname = \"M.ogg\"\narchive = \"Bgm\"\nchords = [\"C\", "
         "\"H7\"]\n[[music.part]]\nvoice = \"pad\"\n",
         "unknown chord 'H7'"},
        {"",
         "[[music]]\nname = \"M.ogg\"\narchive = \"Bgm\"\nchords = [\"C\", "
         "\"C\"]\n[[music.part]]\nmelody = \"C5:1 D5\"\n",
         "the melody note 'D5' must read NOTE:BEATS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto report = generate(c.art, c.sound, "out");
        // The whole list is printed and searched, so a case does not depend on how many problems
        // are reported or on their order.
        EXPECT_THAT(::testing::PrintToString(report.problems), HasSubstr(c.message));
    }
}

// The recipes' names say where files go: each must stay one plain name in the staging folder.
TEST_F(Generator, NamesThatWouldWriteOutsideTheStageAreRefusedAndNothingIsWritten) {
    auto picture = [](const std::string& name, const std::string& archive) {
        return "[[picture]]\nname = \"" + name + "\"\narchive = \"" + archive +
               "\"\nsize = [8, 8]\nlayers = []\n";
    };
    // Joining a path with an absolute one drops everything before it, so such a name or archive
    // would leave the stage without any "..". This one points into the scratch folder, where the
    // checks below would find the file.
    const std::string absolute = (dir() / "x.bmp").string();
    // Joined without a check, "../../x.bmp" in Bg would become stage/x.bmp, and "x.bmp" in "../.."
    // would land beside the stage folder. "sub/x.bmp" would stay inside but is refused too, as it
    // is not one plain name.
    const struct {
        std::string name, archive;
    } cases[] = {
        {"../../x.bmp", "Bg"}, {absolute, "Bg"},    {"x.bmp", "../.."},
        {"x.bmp", absolute},   {"sub/x.bmp", "Bg"}, {"..", "Bg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.archive);
        // The good picture comes first: if files were written as the recipes are read, it would
        // already be there when the bad name is met.
        const auto report =
            generate(picture("Good.bmp", "Bg") + picture(c.name, c.archive), "", "stage/out");
        EXPECT_THAT(::testing::PrintToString(report.problems),
                    HasSubstr("is not a file inside the staging folder"));
        EXPECT_EQ(report.files, 0u);
        EXPECT_FALSE(fs::exists("stage")) << "nothing is written after a mistake";
        EXPECT_FALSE(fs::exists("x.bmp"));
        EXPECT_FALSE(fs::exists(dir() / "x.bmp"));
    }
}

TEST_F(Generator, ARecipeMistakeStopsTheRunBeforeAnythingIsWritten) {
    // The first picture is good; the second has a mistake: neither is written.
    const std::string art =
        "[[picture]]\nname = \"A.bmp\"\narchive = \"Bg\"\nsize = [8, 8]\nlayers = []\n"
        "[[picture]]\nname = \"B.bmp\"\narchive = \"Bg\"\nsize = [8, 8]\n"
        "layers = [{ kind = \"blob\" }]\n";
    const auto report = generate(art, "", "out");
    EXPECT_FALSE(report.problems.empty());
    EXPECT_FALSE(fs::exists("out/Bg/A.bmp"));
    // A file of the staging folder that is a link is replaced, never written through.
    writeFile("target.bmp", "kept");
    fs::create_directories("out/Bg");
    // The link's target is absolute, since a relative one would be looked up from out/Bg, the
    // folder of the link.
    fs::create_symlink(dir() / "target.bmp", "out/Bg/A.bmp");
    // The search starts at 1 to pass over the heading at 0 and finds the second one, so only the
    // recipe of A.bmp is kept.
    const auto good = generate(art.substr(0, art.find("[[picture]]", 1)), "", "out");
    ASSERT_TRUE(good.problems.empty()) << ::testing::PrintToString(good.problems);
    EXPECT_FALSE(fs::is_symlink("out/Bg/A.bmp"));
    EXPECT_EQ(readFile("target.bmp"), test::bytesOf("kept"));
}

TEST_F(Generator, WhatRingsPastTheEndOfAPieceFlowsIntoItsLoopStart) {
    // Silence but for a chord struck in the last bar: its ring must be heard right after the
    // loop point, where playing goes on from the end, and not in the intro.
    demo::Piece piece;
    piece.rate = 8000;
    piece.tempo = 120;
    piece.introBars = 1;
    // Without reverb, what is heard after the loop point can only be the bell's own ring.
    piece.reverb = 0;
    piece.chords = {"C", "C", "C", "G"};
    demo::Part bell;
    bell.voice = demo::Voice::Bell;
    bell.pattern = demo::Pattern::Melody;
    // Twelve beats of rest fill the first three bars, and the note lasts the four beats of the
    // last. It ends exactly where the piece does, so its ring has no room left but the loop start.
    bell.melody = {"r:12", "G5:4"};
    piece.parts = {bell};
    std::vector<std::string> problems;
    const demo::Track track = demo::renderPiece(piece, 1, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(track.loopStart, 8000u * 2);
    // Two samples per frame * 8000 frames a second * 8 s: the ring does not make the piece longer.
    ASSERT_EQ(track.samples.size(), 2u * 8000 * 8);
    // The samples of the two channels alternate, so 2 * i reads the first channel of frame i.
    // Positions and lengths are in frames, as loopStart is.
    const auto loudness = [&](std::size_t from, std::size_t frames) {
        float peak = 0;
        for (std::size_t i = from; i < from + frames; ++i)
            peak = std::max(peak, std::abs(track.samples[2 * i]));
        return peak;
    };
    // Exactly zero, not merely quiet: the intro is played once, before any end has been reached,
    // so nothing may be mixed into it.
    EXPECT_EQ(loudness(0, track.loopStart), 0.f);
    // 800 frames are the first tenth of a second after the loop point.
    EXPECT_GT(loudness(track.loopStart, 800), 0.01f);
}

// The byte 0 stands for both ends of the range, and the pixel's colour tells them apart. So a
// small coverage such as 0.003 must give at least 1: as 0 it would read as full. Between the ends
// the values fit coverage * 256: 0.5 gives 128 and 0.99 gives 253.
TEST(PictureFiles, MaskBytesKeepFullCoverageOpaqueAndNothingEmpty) {
    EXPECT_EQ(demo::maskByte(1.f), 0);
    EXPECT_EQ(demo::maskByte(0.5f), 128);
    EXPECT_EQ(demo::maskByte(0.f), 0);
    EXPECT_EQ(demo::maskByte(0.003f), 1);
    EXPECT_EQ(demo::maskByte(0.99f), 253);
}

TEST(PictureFiles, MaskedPixelsWithoutCoverageAreTheEmptyPixel) {
    // Transparent, a trace, half covered and covered black: only the first is empty.
    demo::Canvas canvas(4, 1);
    // This coverage is too small for a mask byte of its own and gets 0. The colour must then be 0
    // as well, or the pixel would read as fully covered.
    canvas.at(1, 0) = demo::Rgba{0, 0, 0, 0.001f};
    // The canvas holds colours already multiplied by their coverage, and the bitmap holds them
    // divided by it again: 0.5 / 0.5 is full red, 0xFF0000.
    canvas.at(2, 0) = demo::Rgba{0.5f, 0, 0, 0.5f};
    canvas.at(3, 0) = demo::Rgba{0, 0, 0, 1};
    const demo::PictureFiles files = demo::encodePicture(canvas, demo::Edge::Masked);
    FileStream stream;
    ASSERT_TRUE(stream.openBytes(files.bitmap));
    ImageFile image;
    ASSERT_TRUE(image.ReadStream(stream));
    const std::uint8_t* row = image.pictureRow(0);
    // A bitmap stores blue, green, red; this puts them together as 0xRRGGBB.
    const auto colourAt = [row](int x) {
        return Pixel(row[3 * x + 2]) << 16 | Pixel(row[3 * x + 1]) << 8 | row[3 * x];
    };
    EXPECT_EQ(colourAt(0), 0u);
    EXPECT_EQ(files.mask[0], 0);
    EXPECT_EQ(colourAt(1), 0u);
    EXPECT_EQ(files.mask[1], 0);
    EXPECT_EQ(colourAt(2), 0xFF0000u);
    EXPECT_EQ(files.mask[2], 128);
    EXPECT_NE(colourAt(3), 0u) << "covered black must not read as empty";
    EXPECT_EQ(files.mask[3], 0);
}

} // namespace
} // namespace tavolle
