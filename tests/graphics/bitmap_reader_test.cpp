// Our picture reader against ImageMagick: bitmaps of every depth we read, written by it at
// test time and compared pixel for pixel with its own decoding; damaged bitmaps; pictures
// that are not bitmaps; masks; screenshots.

#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/bytes.h"
#include "platform/fakes/fake_picture_decoder.h"
#include "resources/archive_set.h"
#include "support/imagemagick.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

namespace tavolle {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Shared base of the tests here: each one turns src.png into the format it needs, then reads the
// result back through load().
class BitmapReaderTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        // The base set-up comes first because src.png is to be written into the scratch folder.
        // The fixed seed is there to give the same picture on each run.
        ScratchDir::SetUp();
        // An odd width, so that every depth pads its rows.
        ASSERT_TRUE(test::convert("-size 37x23 -seed 7 plasma:fractal src.png"));
    }

    // Loads a file of the scratch folder the way the game does: through an archive set.
    Surface load(const std::string& name, bool transparent = false) {
        ArchiveSet set;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(set.addFile(name)) << name;
        Surface surface;
        // The outcome goes to a member so that the surface can be returned even after a failure,
        // which lets a test check that it stayed empty.
        loaded = Load(surface, set, name, transparent);
        return surface;
    }

    // Result of the latest load() only. Check it before loading again, because the next call
    // overwrites it.
    bool loaded = false;
};

// The largest difference of any colour byte between our surface and ImageMagick's decoding
// of the file, each byte of theirs first masked (16-bit files: we keep the low bits zero).
int largestDifference(const Surface& ours, const test::RgbPicture& theirs, std::uint32_t mask) {
    EXPECT_EQ(ours.width(), theirs.width);
    EXPECT_EQ(ours.height(), theirs.height);
    // Two bytes differ by at most 255, so 256 fails whatever tolerance the caller allows.
    // Returning here also keeps the loop from running past the end of a smaller picture.
    if (ours.width() != theirs.width || ours.height() != theirs.height) return 256;
    int largest = 0;
    // Their bytes are packed as red, green, blue with no row padding, top row first, so one
    // pointer can walk the whole picture.
    const std::uint8_t* p = theirs.rgb.data();
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x, p += 3) {
            // Both sides are compared as 0x00RRGGBB.
            const Pixel expected = ((Pixel(p[0]) << 16 | Pixel(p[1]) << 8 | p[2]) & mask);
            const Pixel got = ours.at(x, y);
            EXPECT_EQ(got >> 24, 0u) << "loaded pixels have alpha 0";
            // The channels become signed before the subtraction. Unsigned values would wrap to a
            // huge number whenever ours is the smaller.
            for (int shift : {0, 8, 16})
                largest = std::max(largest, std::abs(int((got >> shift) & 0xFF) -
                                                     int((expected >> shift) & 0xFF)));
        }
    return largest;
}

TEST_F(BitmapReaderTest, EveryDepthMatchesImageMagick) {
    // The options end with the output format and its colon, so appending the file name completes
    // the argument, as in BMP3:d24.bmp.
    struct Case {
        const char* name;
        const char* options;
        std::uint32_t mask;
    } cases[] = {
        {"d24.bmp", "-type TrueColor BMP3:", 0xFFFFFF},
        {"d32.bmp", "-alpha set -define bmp3:alpha=true BMP3:", 0xFFFFFF},
        {"d8.bmp", "-type Palette -compress none BMP3:", 0xFFFFFF},
        // 5-6-5 with the masks in a version 5 header; we leave the low bits of each channel 0.
        {"d16.bmp", "-define bmp:subtype=RGB565 BMP:", 0xF8FCF8},
        {"d32v5.bmp", "-alpha set BMP:", 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::convert(std::string("src.png ") + c.options + c.name));
        const Surface ours = load(c.name);
        ASSERT_TRUE(loaded);
        // The reference is the converted file, not src.png. Colours lost in going to 256 colours
        // or to 5-6-5 are therefore lost on both sides, and an exact match can be asked for.
        const auto theirs = test::decodeWithImageMagick(c.name);
        ASSERT_TRUE(theirs);
        EXPECT_EQ(largestDifference(ours, *theirs, c.mask), 0);
    }
}

// Helpers that damage or rework a bitmap file in place.
std::uint32_t u32At(const Bytes& b, std::size_t at) {
    return platform::loadU32(&b[at]);
}
void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    platform::storeU32(&b[at], v);
}

// A bottom-up bitmap turned top-down: rows reversed, height negated.
Bytes topDown(Bytes b) {
    // Offset 10 holds where the pixels start, 18 the width, 22 the height and 28 the bits per
    // pixel. The height has to be positive here, so the input must be bottom-up.
    const std::size_t offset = u32At(b, 10);
    const int width = static_cast<int>(u32At(b, 18)), height = static_cast<int>(u32At(b, 22));
    // Rows are padded to four bytes: 37 pixels take 112 bytes at 24 bits and 40 at 8 bits.
    const std::size_t stride = bitmapStride(width, platform::loadU16(&b[28]));
    // Half the height is enough, because each step places two rows. With 23 rows there are 11
    // swaps and row 11 stays in the middle; going through all the rows would undo the work.
    for (int r = 0; r < height / 2; ++r)
        std::swap_ranges(b.begin() + offset + r * stride, b.begin() + offset + (r + 1) * stride,
                         b.begin() + offset + (height - 1 - r) * stride);
    putU32(b, 22, static_cast<std::uint32_t>(-height));
    return b;
}

TEST_F(BitmapReaderTest, TopDownBitmapsReadTopDown) {
    for (const char* options : {"-type TrueColor BMP3:", "-type Palette -compress none BMP3:"}) {
        SCOPED_TRACE(options);
        ASSERT_TRUE(test::convert(std::string("src.png ") + options + "up.bmp"));
        writeFile("down.bmp", topDown(readFile("up.bmp")));
        const Surface ours = load("down.bmp");
        ASSERT_TRUE(loaded);
        const auto theirs = test::decodeWithImageMagick("down.bmp");
        ASSERT_TRUE(theirs);
        EXPECT_EQ(largestDifference(ours, *theirs, 0xFFFFFF), 0);
        const Surface up = load("up.bmp");
        // Storage order must not show in the surface: both files give the same pixels in the same
        // places.
        EXPECT_TRUE(std::equal(up.pixels().begin(), up.pixels().end(), ours.pixels().begin()));
    }
}

TEST_F(BitmapReaderTest, PaletteCountsReadAtMost256Entries) {
    ASSERT_TRUE(test::convert("src.png -type Palette -compress none BMP3:p8.bmp"));
    const Bytes original = readFile("p8.bmp");
    // Offset 46 holds the number of palette entries used. The variants below are built on a
    // palette of exactly 256, so this is checked first.
    ASSERT_EQ(u32At(original, 46), 256u) << "the plasma has enough colours for a full palette";
    const Surface reference = load("p8.bmp");

    Bytes unstated = original; // a used count of 0 means all 256
    putU32(unstated, 46, 0);
    Bytes oversized = original; // 300 entries: the 44 after the first 256 are passed over
    putU32(oversized, 46, 300);
    // The palette starts after 54 bytes of headers and ends at 54 + 1024 = 1078, where 176 bytes
    // of filler go in. They are placed behind the headers, so the field offsets used next still
    // hold.
    oversized.insert(oversized.begin() + 54 + 256 * 4, 44 * 4, 0x5A);
    // The pixels have moved 176 bytes back, so the stored offset must move with them, or the
    // filler would be read as pixels.
    putU32(oversized, 10, u32At(oversized, 10) + 44 * 4);
    // The size field is written after the insertion, when the vector has its final length.
    putU32(oversized, 2, static_cast<std::uint32_t>(oversized.size()));
    Bytes unsized = original; // no image size: the file size minus the pixel offset
    putU32(unsized, 34, 0);

    for (const auto& [name, bytes] :
         {std::pair{"unstated.bmp", unstated}, std::pair{"oversized.bmp", oversized},
          std::pair{"unsized.bmp", unsized}}) {
        SCOPED_TRACE(name);
        writeFile(name, bytes);
        const Surface s = load(name);
        ASSERT_TRUE(loaded);
        // The three variants describe the same picture in different ways, so each must match the
        // untouched file exactly.
        EXPECT_TRUE(std::equal(s.pixels().begin(), s.pixels().end(), reference.pixels().begin()));
    }
}

TEST_F(BitmapReaderTest, ShortPixelDataLeavesTheMissingRowsZero) {
    ASSERT_TRUE(test::convert("src.png -type TrueColor BMP3:full.bmp"));
    const Surface full = load("full.bmp");
    Bytes cut = readFile("full.bmp");
    const std::size_t stride = bitmapStride(37, 24);
    // 54 + 10 * 112 + 5 = 1179 bytes. The five extra bytes are one whole pixel of three bytes and
    // two bytes of the next.
    cut.resize(54 + 10 * stride + 5); // ten stored rows (the bottom ten) and a few bytes
    writeFile("cut.bmp", cut);
    const Surface s = load("cut.bmp");
    // Missing pixel data is not an error: the load succeeds with what is there.
    ASSERT_TRUE(loaded);
    // Picture row 12 is stored row 10: its first pixel and the blue and green of its second
    // are there.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            // Rows 13 to 22 are the ten complete ones. Pixels are stored blue, green, red, so the
            // cut second pixel lacks its red and the mask 0xFFFF keeps the other two.
            const Pixel expected = y >= 13 || (y == 12 && x == 0) ? full.at(x, y)
                                   : y == 12 && x == 1            ? full.at(x, y) & 0xFFFF
                                                                  : 0;
            ASSERT_EQ(s.at(x, y), expected) << x << "," << y;
        }
}

TEST_F(BitmapReaderTest, DamagedHeadersAreRefused) {
    ASSERT_TRUE(test::convert("src.png -type TrueColor BMP3:good.bmp"));
    const Bytes good = readFile("good.bmp");
    using Damage = void (*)(Bytes&);
    // The most negative height has no positive counterpart in 32 bits, so it cannot simply be
    // negated like that of another top-down file. A square of 16000 makes 256 million pixels,
    // about a gigabyte at four bytes each. Compression 1 is the 8-bit run-length form.
    const std::pair<const char*, Damage> cases[] = {
        {"width 0", [](Bytes& b) { putU32(b, 18, 0); }},
        {"negative width", [](Bytes& b) { putU32(b, 18, static_cast<std::uint32_t>(-37)); }},
        {"height 0", [](Bytes& b) { putU32(b, 22, 0); }},
        {"absurd width", [](Bytes& b) { putU32(b, 18, 100000); }},
        {"most negative height", [](Bytes& b) { putU32(b, 22, 0x80000000u); }},
        {"too many pixels", [](Bytes& b) { putU32(b, 18, 16000), putU32(b, 22, 16000); }},
        {"run-length compressed", [](Bytes& b) { putU32(b, 30, 1); }},
        {"header of 12 bytes", [](Bytes& b) { putU32(b, 14, 12); }},
        {"depth over 32", [](Bytes& b) { b[28] = 48; }},
    };
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        // Each case starts from the good file again, so damage does not add up from one case to
        // the next.
        Bytes bad = good;
        damage(bad);
        writeFile("bad.bmp", bad);
        const Surface s = load("bad.bmp");
        EXPECT_FALSE(loaded);
        // A refused file must leave no half-built surface behind.
        EXPECT_TRUE(s.empty());
    }
    // Thirty bytes still begin with BM but end inside the 54 bytes of headers.
    writeFile("stub.bmp", Bytes(good.begin(), good.begin() + 30));
    load("stub.bmp");
    EXPECT_FALSE(loaded) << "a file too short for its headers";
}

TEST_F(BitmapReaderTest, PicturesThatAreNotBitmapsGoThroughTheDecoder) {
    // Under .bmp names, as the game's data has them. JPEG decoders round differently, so a
    // small difference is allowed there; the others are exact.
    ASSERT_TRUE(test::convert("src.png -quality 95 -sampling-factor 1x1 JPEG:photo.bmp"));
    // Cutting to 64 colours happens while the file is written, and both readers then see the same
    // palette, so no tolerance is needed.
    ASSERT_TRUE(test::convert("src.png -colors 64 GIF:anim.bmp"));
    ASSERT_TRUE(test::convert("src.png PNG24:plain.bmp"));
    for (const auto& [name, tolerance] :
         {std::pair{"photo.bmp", 2}, std::pair{"anim.bmp", 0}, std::pair{"plain.bmp", 0}}) {
        SCOPED_TRACE(name);
        const Surface ours = load(name);
        ASSERT_TRUE(loaded);
        const auto theirs = test::decodeWithImageMagick(name);
        ASSERT_TRUE(theirs);
        EXPECT_LE(largestDifference(ours, *theirs, 0xFFFFFF), tolerance);
    }
    // Read one level below Load, a decoded picture looks like an ordinary 24-bit bottom-up bitmap,
    // so later code need not know where it came from.
    ImageFile image;
    ArchiveSet set;
    ASSERT_TRUE(set.addFile("photo.bmp"));
    ASSERT_TRUE(image.Read(set, "photo.bmp"));
    EXPECT_EQ(image.bits(), 24);
    EXPECT_FALSE(image.topDown());

    // Bytes that no decoder recognises must fail the load too.
    writeFile("junk.bmp", test::bytesOf("neither a bitmap nor a picture"));
    load("junk.bmp");
    EXPECT_FALSE(loaded);
}

TEST_F(BitmapReaderTest, TransparentPartsOfAPictureBecomeEmptyPixels) {
    // Left half opaque, right half transparent, a soft column between.
    ASSERT_TRUE(test::convert("-size 8x2 xc:none -fill 'rgb(200,100,50)' -draw 'rectangle 0,0 3,1' "
                              "-fill 'rgba(200,100,50,0.5)' -draw 'rectangle 4,0 4,1' "
                              "PNG32:alpha.bmp"));
    const Surface s = load("alpha.bmp");
    ASSERT_TRUE(loaded);
    // 200, 100, 50 is C8, 64, 32 in hex, with the alpha byte left at 0.
    EXPECT_EQ(s.at(0, 0), 0xC86432u);
    EXPECT_EQ(s.at(7, 1), 0u);
    // Flattening onto black repeats what our reader does with partly transparent pixels. The
    // half-covered column may round differently, hence the allowance of 1 below.
    const auto theirs = test::decodeWithImageMagick("alpha.bmp", "-background black -flatten");
    ASSERT_TRUE(theirs);
    EXPECT_LE(largestDifference(s, *theirs, 0xFFFFFF), 1);
}

TEST_F(BitmapReaderTest, WhateverDoesNotStartWithBMGoesToTheInstalledDecoder) {
    // Creating the fake is enough to put it in use for the loads that follow. It has no picture
    // until one is assigned.
    platform::FakePictureDecoder decoder;
    // The text shares its B with a real bitmap, so this also shows that the second letter counts.
    writeFile("odd.bmp", test::bytesOf("BX and then some bytes"));
    load("odd.bmp");
    EXPECT_FALSE(loaded) << "the decoder has no picture to give";
    EXPECT_EQ(decoder.calls, 1);
    EXPECT_EQ(decoder.lastSize, 22u) << "the whole file, from its start";

    // Two pixels over black: (c * a + 127) / 255 per channel.
    decoder.picture = platform::DecodedPicture{2, 1, {255, 128, 1, 255, 200, 100, 50, 51}};
    const Surface s = load("odd.bmp");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(s.at(0, 0), 0xFF8001u);
    // The 127 rounds to nearest: (200 * 51 + 127) / 255 = 40, and the others give 20 and 10, so
    // the pixel is 0x28140A.
    EXPECT_EQ(s.at(1, 0), Pixel((200 * 51 + 127) / 255) << 16 | Pixel((100 * 51 + 127) / 255) << 8 |
                              Pixel((50 * 51 + 127) / 255));
    // Two pixels need 2 * 1 * 4 = 8 bytes and 7 remain, so the load must fail rather than read
    // past the end.
    decoder.picture->rgba.pop_back(); // a decoder that gives fewer bytes than its size needs
    load("odd.bmp");
    EXPECT_FALSE(loaded);
}

TEST_F(BitmapReaderTest, ScreenshotsAre24BitBitmapsOthersRead) {
    Surface screen(800, 600, false);
    // The product wraps at 32 bits and the shift leaves 24 of them, so colours vary widely while
    // the alpha stays 0xFF. A saver that let alpha into the file would be noticed.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            screen.at(x, y) = 0xFF000000u | Pixel(x * 7 + y * 13) * 2654435761u >> 8;
    ASSERT_TRUE(SaveAsBitmap(screen, "Screen001.bmp"));
    // 54 bytes of headers and 800 * 600 * 3 = 1,440,000 of pixels; 2400 bytes a row need no
    // padding.
    EXPECT_EQ(readFile("Screen001.bmp").size(), 1440054u);
    auto theirs = test::decodeWithImageMagick("Screen001.bmp");
    ASSERT_TRUE(theirs);
    // largestDifference also demands alpha 0 in our surface, which the screen itself would fail.
    Surface colours(800, 600, false); // the screen without its alpha bytes
    for (std::size_t i = 0; i < colours.pixels().size(); ++i)
        colours.pixels()[i] = screen.pixels()[i] & 0xFFFFFF;
    EXPECT_EQ(largestDifference(colours, *theirs, 0xFFFFFF), 0);

    // An odd width pads each row to four bytes, and the file is exactly that long.
    Surface odd(37, 3, false);
    odd.Fill(nullptr, 0x123456);
    // The last pixel of the last row sits right against the padding, so a wrong row length or row
    // order would misplace it.
    odd.at(36, 2) = 0xABCDEF;
    ASSERT_TRUE(SaveAsBitmap(odd, "odd.bmp"));
    // A row of 37 * 3 = 111 bytes is padded to 112, giving 390 bytes in all.
    EXPECT_EQ(readFile("odd.bmp").size(), 54u + 3 * 112);
    theirs = test::decodeWithImageMagick("odd.bmp");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(largestDifference(odd, *theirs, 0xFFFFFF), 0);
    const Surface back = load("odd.bmp");
    EXPECT_TRUE(std::equal(back.pixels().begin(), back.pixels().end(), odd.pixels().begin()));
}

// Adds nothing to the fixture; it only gives the mask tests a suite name of their own.
class MaskTest : public BitmapReaderTest {};

TEST_F(MaskTest, MaskBytesBecomeAlphaInReadingOrder) {
    ASSERT_TRUE(test::convert("-size 3x2 xc:'#102030' BMP3:pic.bmp"));
    // Six pixels need six bytes. The seventh, 99, must be passed over without error.
    writeFile("pic-msk.fil", Bytes{1, 2, 3, 4, 5, 6, 99});
    // Mirroring reverses each row, flipping reverses the order of the rows, and inverting takes
    // 255 - m, so 1 becomes 254.
    struct Case {
        bool mirror, flip, invert;
        std::array<std::uint8_t, 6> alpha; // rows from the top
    } cases[] = {
        {false, false, false, {1, 2, 3, 4, 5, 6}},
        {true, false, false, {3, 2, 1, 6, 5, 4}},
        {false, true, false, {4, 5, 6, 1, 2, 3}},
        {true, true, false, {6, 5, 4, 3, 2, 1}},
        {false, false, true, {254, 253, 252, 251, 250, 249}},
    };
    ArchiveSet set;
    ASSERT_TRUE(set.addFile("pic.bmp"));
    ASSERT_TRUE(set.addFile("pic-msk.fil"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mirror << c.flip << c.invert);
        // Both ways of reading a mask, from the folder and from the archive set, must agree. The
        // set is asked in capitals for a name added in small letters, so its lookup has to ignore
        // case.
        for (bool loose : {false, true}) {
            Surface s;
            // The picture is loaded anew for each combination, so no alpha is left over from the
            // mask before.
            ASSERT_TRUE(Load(s, set, "pic.bmp", true));
            ASSERT_TRUE(loose ? LoadMaskFile(s, "pic-msk.fil", c.mirror, c.flip, c.invert)
                              : LoadMask(s, set, "PIC-MSK.FIL", c.mirror, c.flip, c.invert));
            EXPECT_TRUE(s.hasAlpha());
            // Only the top byte comes from the mask; the colour 0x102030 must survive beneath it.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(s.at(i % 3, i / 3), Pixel(c.alpha[i]) << 24 | 0x102030) << i;
        }
    }
}

TEST_F(MaskTest, AShortMaskFillsWhatItGivesAndAMissingOneFails) {
    ASSERT_TRUE(test::convert("-size 3x2 xc:'#102030' BMP3:pic.bmp"));
    writeFile("short.fil", Bytes{9, 8, 7, 6});
    ArchiveSet set;
    ASSERT_TRUE(set.addFile("pic.bmp"));
    ASSERT_TRUE(set.addFile("short.fil"));
    Surface s;
    ASSERT_TRUE(Load(s, set, "pic.bmp", false));
    ASSERT_TRUE(LoadMask(s, set, "short.fil", false, false, false));
    // Four bytes cover the top row and the first pixel of the second. The last two pixels keep
    // alpha 0.
    EXPECT_THAT(std::vector<Pixel>(s.pixels().begin(), s.pixels().end()),
                testing::ElementsAre(0x09102030u, 0x08102030u, 0x07102030u, 0x06102030u,
                                     0x00102030u, 0x00102030u));
    EXPECT_FALSE(LoadMask(s, set, "missing.fil", false, false, false));
    // The mask file exists this time, so the failure comes from the surface having no pixels to
    // receive it.
    Surface empty;
    EXPECT_FALSE(LoadMask(empty, set, "short.fil", false, false, false));
}

} // namespace
} // namespace tavolle
