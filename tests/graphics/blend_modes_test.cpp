// The result of each blend mode for one source pixel over one destination pixel, through the
// public operations, on every blitter path.

#include <gtest/gtest.h>

#include "graphics/surface.h"
#include "surface_helpers.h"

namespace tavolle {
namespace {

using testing_support::makeSurface;
using testing_support::onEveryPath;

// One row of a table: the copy's mode and parameter, the source pixel, the destination pixel
// before the copy and the value expected after it. Pixels are 0xAARRGGBB.
struct PixelCase {
    int mode;
    int param;
    Pixel s, d, expected;
};

// Names the failing row in a message. Mode and parameter are written before std::hex, which stays
// in force on the stream afterwards.
std::ostream& operator<<(std::ostream& out, const PixelCase& c) {
    return out << "mode " << c.mode << " param " << c.param << std::hex << " s 0x" << c.s << " d 0x"
               << c.d;
}

using Copy = testing_support::CopyOp;

// Runs each case as a copy between two 1 x 1 surfaces. The pixel is therefore always at (0, 0),
// which fixes the cell that dithering looks at, and no neighbours can take part.
void expectOnePixel(Copy copy, bool keyed, bool destAlpha, std::initializer_list<PixelCase> cases) {
    // The whole list runs again for each blitter path, so every path has to give the same values
    // bit for bit.
    onEveryPath([&] {
        for (const PixelCase& c : cases) {
            const Surface src = makeSurface(1, 1, {c.s}, keyed);
            // A new destination for each case, because the copy overwrites it and most modes read
            // what was there.
            Surface dest = makeSurface(1, 1, {c.d});
            if (destAlpha) dest.SetHasAlpha();
            testing_support::runCopy(copy, src, dest, {0, 0, 1, 1}, {0, 0, 1, 1}, c.mode, c.param);
            EXPECT_EQ(dest.at(0, 0), c.expected) << c << std::hex << " got 0x" << dest.at(0, 0);
        }
    });
}

// Modes whose opaque and colour-keyed results agree whenever the source is not empty.
constexpr PixelCase copyCases[] = {
    {ModeCopy, 0, 0x80123456, 0x00ABCDEF, 0x80123456},
    {ModeSolid, 0x00405060, 0x00123456, 0x00ABCDEF, 0x00405060},
    {ModeGrey, 0, 0x7FFF8001, 0, 0x00808080},
    {ModeTintHalf, 0x00000002, 0x00123456, 0x00FF0000, 0x007F0001},
    {ModeDarken, 256, 0x80123456, 0, 0x80123456},
    {ModeLighten, 0, 0x80123456, 0, 0x80123456},
    {ModeLighten, 128, 0x80000000, 0, 0x807F7F7F},
    {ModeLighten, 256, 0x80123456, 0, 0x00FFFFFF},
    {ModeHalf, 0, 0x00404040, 0x00808082, 0x00606061},
    {ModeOpacity, 0, 0x00FF0000, 0x000000FF, 0x000000FF},
    {ModeOpacity, -20, 0x00FF0000, 0x000000FF, 0x000000FF},
    {ModeOpacity, 128, 0x00FF0000, 0x000000FF, 0x007F007F},
    {ModeOpacity, 256, 0xAB123456, 0x000000FF, 0xAB123456},
    {ModeAdd, 0, 0x00F01010, 0x00200505, 0x00200505},
    {ModeAdd, 256, 0x00F01010, 0x00200505, 0x00FF1515},
    {ModeAdd, 128, 0x00F01010, 0x00200505, 0x00980D0D},
    {ModeAdd, 300, 0x80000000, 0x90000000, 0x10000000},
    {ModeHalfAdd, 256, 0x00404040, 0x00808080, 0x00A0A0A0},
    {ModeHalfAdd, 0, 0x00404040, 0x00808080, 0x00606060},
    {ModeSubtract, 256, 0x00100102, 0x000805FF, 0x000004FD},
    {ModeSubtract, 256, 0x01000000, 0x00000000, 0xFF000000},
    {ModeSubtract, 128, 0x00100102, 0x000805FF, 0x000005FE},
    {ModeMultiply, 0x00FF8000, 0x00FF8040, 0, 0x00FE4000},
    {ModeMultiply, 0x00808080, 0x00010101, 0x00ABCDEF, 0x00000001},
    {ModeMultiplySoft, 0x00FF0000, 0x01FF0000, 0, 0x00FD0000},
    {ModeMonoTint, 0x00C8C0C0, 0x00FFFFFF, 0, 0x00C7BFBF},
    {ModeMonoTint, 0x00C8C0C0, 0x00010101, 0, 0x00000001},
    {ModeDither, 15, 0x00123456, 0x00ABCDEF, 0x00ABCDEF},
    {ModeDither, 240, 0x00123456, 0x00ABCDEF, 0x00123456},
    {ModeDither, 16, 0x00123456, 0x00ABCDEF, 0x00ABCDEF}, // cell (0, 0) needs level 14
    {3, 0, 0x00123456, 0x00ABCDEF, 0x00ABCDEF},           // not a mode
};

// Scaling is v * param >> 8 per channel, rounded down, so FF at 128 gives 7F. ModeAdd at 128 turns
// F0 over 20 into 78 + 20 = 98, and at 256 the sum 110 is held at FF. Alpha is not held: 80 + 90
// wraps to 10, and subtracting 1 from 0 gives FF. Parameters outside 0 to 256 act as the nearer
// end, as -20 and 300 show.
TEST(BlendModes, CopyModesOfAnOpaqueOrColourKeyedSource) {
    // ModeGrey averages the channels: (255 + 128 + 1) / 3 = 128, or 80 in hex. ModeTintHalf
    // averages the destination with the parameter and ignores the source colour. ModeHalfAdd adds
    // half the source to a share of the destination: half of it at 0, 20 + 40 = 60, and all of it
    // at 256, 20 + 80 = A0.
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "colour-keyed" : "opaque");
        // The table is an array and the helper takes an initializer list, so each row is passed as
        // a list of one. ModeMultiply turns 01 * 80 >> 8 = 0 in all channels into 00000001, since
        // a result of 0 would read as an empty pixel.
        for (const PixelCase& c : copyCases)
            expectOnePixel(Copy::Blit, keyed, false, {c});
        // Source and destination are the same size here, so stretching must give the very values
        // of the plain copy.
        for (const PixelCase& c : copyCases)
            expectOnePixel(Copy::Stretch, keyed, false, {c});
    }
}

TEST(BlendModes, OpaqueAndColourKeyedSourcesDiffer) {
    // An opaque source has no empty pixels, so a source of 0 is processed like any other: copied
    // as 0, made FFFFFFFF by inversion, painted over by ModeSolid. Darkening at 128 takes 80FF8040
    // to 007F4020 and drops the alpha. Inversion flips all 32 bits, so 12345678 becomes EDCBA987.
    // Blurring a lone pixel returns it unchanged.
    expectOnePixel(Copy::Blit, false, false,
                   {
                       {ModeCopy, 0, 0, 0x00ABCDEF, 0},
                       {ModeSolid, 0x00405060, 0, 0x00ABCDEF, 0x00405060},
                       {ModeGrey, 0, 0, 0x00ABCDEF, 0},
                       {ModeDarken, 0, 0, 0x00ABCDEF, 0},
                       {ModeDarken, 0, 0x00123456, 0x00ABCDEF, 0},
                       {ModeDarken, 128, 0x80FF8040, 0, 0x007F4020},
                       {ModeDarken, 128, 0x00000001, 0x00ABCDEF, 0},
                       {ModeMultiply, 0x00808080, 0, 0x00ABCDEF, 0},
                       {ModeInvert, 0, 0x12345678, 0, 0xEDCBA987},
                       {ModeInvert, 0, 0, 0, 0xFFFFFFFF},
                       {ModeBlur, 0, 0x00102030, 0, 0x00102030},
                   });
    // A colour-keyed source leaves the destination alone under every pixel equal to 0 (black
    // with alpha 0), keeps its alpha when darkened and never darkens to 0.
    expectOnePixel(Copy::Blit, true, false,
                   {
                       {ModeCopy, 0, 0, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeCopy, 0, 0xFF000000, 0x00ABCDEF, 0xFF000000},
                       {ModeSolid, 0x00405060, 0, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeGrey, 0, 0, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeDarken, 0, 0, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeDarken, 0, 0x00123456, 0x00ABCDEF, 0},
                       {ModeDarken, 128, 0x80FF8040, 0, 0x807F4020},
                       {ModeDarken, 128, 0x00000001, 0x00ABCDEF, 0x00000001},
                       {ModeLighten, 256, 0, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeOpacity, 128, 0, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeMultiply, 0x00808080, 0, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeInvert, 0, 0x12345678, 0, 0x12CBA987},
                       {ModeInvert, 0, 0x00FFFFFF, 0, 0x00000001},
                       {ModeBlur, 0, 0x00102030, 0, 0}, // blur needs an opaque source
                   });
    // StretchBlit has no invert or blur, and multiplies softly.
    expectOnePixel(Copy::Stretch, false, false,
                   {
                       {ModeInvert, 0, 0x12345678, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeBlur, 0, 0x12345678, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeMultiply, 0x00FF0000, 0x01FF0000, 0, 0x00FD0000},
                   });
}

TEST(BlendModes, PerPixelAlphaCopies) {
    // Alpha 80 mixes source and destination half and half, while alpha 0 means fully opaque unless
    // the whole pixel is 0. Effects multiply: lightening black at 128 gives 7F, and half coverage
    // brings it to 3F. ModeShadow uses only the source's coverage, not its colour, and a parameter
    // of 1000 acts as 256, so FF8040 under alpha 80 becomes 7F4020.
    const std::initializer_list<PixelCase> both = {
        {ModeCopy, 0, 0, 0x00ABCDEF, 0x00ABCDEF},          // empty pixels are always skipped
        {ModeCopy, 0, 0x00123456, 0x00ABCDEF, 0x00123456}, // alpha 0 is opaque
        {ModeCopy, 0, 0x80FF0000, 0x000000FF, 0x007F007F},
        {ModeSolid, 0x00FFFFFF, 0x00000001, 0, 0x00FFFFFF},
        {ModeSolid, 0x00FFFFFF, 0x80000001, 0, 0x007F7F7F},
        {ModeDarken, 0, 0x00123456, 0x00ABCDEF, 0},
        {ModeDarken, 0, 0x80123456, 0x00FEFEFE, 0x007F7F7F},
        {ModeDarken, 128, 0x00FF0000, 0, 0x00FF0000}, // opaque pixels are copied as they are
        {ModeDarken, 128, 0x80FF0000, 0, 0x003F0000},
        {ModeLighten, 0, 0x80FF0000, 0x000000FF, 0x007F007F},
        {ModeLighten, 256, 0x80000001, 0, 0x007F7F7F},
        {ModeLighten, 128, 0x80000000, 0, 0x003F3F3F},
        {ModeOpacity, 0, 0x00FF0000, 0x000000FF, 0x000000FF},
        {ModeOpacity, 128, 0x00FF0000, 0, 0x007F0000},
        {ModeOpacity, 128, 0x80FF0000, 0, 0x003F0000}, // coverage (128 * 128) >> 8 = 64
        {ModeShadow, 256, 0x00123456, 0x00FF8040, 0},
        {ModeShadow, 1000, 0x80123456, 0x00FF8040, 0x007F4020},
        {ModeShadow, 128, 0, 0x00FF8040, 0x00FF8040},
        {ModeShadow, 0, 0x00123456, 0x00FF8040, 0x00FF8040},
        {ModeGrey, 0, 0, 0x00ABCDEF, 0}, // these ignore alpha and skip nothing
        {ModeAdd, 256, 0x80F01010, 0x00200505, 0x80FF1515},
    };
    // Both the plain and the stretched alpha copy must satisfy this shared list. The modes where
    // they part ways are listed separately below.
    expectOnePixel(Copy::Alpha, false, false, both);
    expectOnePixel(Copy::AlphaStretch, false, false, both);

    // Soft multiply and the mono tint change only pixels with a non-zero alpha: an opaque FF8040
    // comes through as it is. White tinted with white at alpha 80 becomes FE by the product and 7F
    // by the mix. Plain multiply acts on opaque pixels too and may give 0.
    expectOnePixel(Copy::Alpha, false, false,
                   {
                       {ModeMultiply, 0x00808080, 0x00FF8040, 0, 0x007F4020},
                       {ModeMultiply, 0x00808080, 0x00010101, 0x00ABCDEF, 0}, // no 0 -> 1 rule
                       {ModeMultiplySoft, 0x00808080, 0x00FF8040, 0, 0x00FF8040},
                       {ModeMonoTint, 0x00C8C0C0, 0x00FFFFFF, 0, 0x00FFFFFF},
                       {ModeMonoTint, 0x00FFFFFF, 0x80FFFFFF, 0, 0x007F7F7F},
                       {ModeInvert, 0, 0x00123456, 0x00ABCDEF, 0x00ABCDEF}, // not a mode here
                   });
    // The stretched alpha copy has no plain multiply, so the destination stays as it was.
    expectOnePixel(Copy::AlphaStretch, false, false,
                   {{ModeMultiply, 0x00808080, 0x00FF8040, 0x00ABCDEF, 0x00ABCDEF}});

    // Onto a surface with meaningful alpha, a blended pixel keeps the destination's alpha.
    expectOnePixel(Copy::Alpha, false, true,
                   {
                       {ModeCopy, 0, 0x80FF0000, 0x400000FF, 0x407F007F},
                       {ModeCopy, 0, 0x00123456, 0x400000FF, 0x00123456},
                       {ModeOpacity, 256, 0x80FF0000, 0x400000FF, 0x407F007F},
                   });
    // The stretched copy mixes the same colour, but the result has alpha 0 even when the
    // destination's alpha is meaningful.
    expectOnePixel(Copy::AlphaStretch, false, true,
                   {{ModeCopy, 0, 0x80FF0000, 0x400000FF, 0x007F007F}});
}

TEST(BlendModes, ThresholdCopiesChangeHighAlphaPixelsFirst) {
    // Here a is the source's alpha byte, L the parameter, and t and u are limited to 0 to 256.
    // Darkening at 128 gives t = 0 for alpha 0, hence black, and t = 128 for alpha 80, hence half
    // brightness. At 200, alpha 80 gives 128 + 400 - 256 = 272, past the top, so the source is
    // copied whole. Lightening uses the same t as its share of white. In the cross-fade u is the
    // destination's share: alpha 80 at 200 gives -16, so only the source remains.
    expectOnePixel(Copy::Threshold, false, false,
                   {
                       // from black: t = a + 2L - 256
                       {ModeDarken, 0, 0xFF123456, 0x00ABCDEF, 0},
                       {ModeDarken, 256, 0x00123456, 0x00ABCDEF, 0x00123456},
                       {ModeDarken, 128, 0x00FF8040, 0, 0},
                       {ModeDarken, 128, 0x80FF8040, 0, 0x007F4020},
                       {ModeDarken, 200, 0x80FF8040, 0, 0x80FF8040},
                       // from white
                       {ModeLighten, 0, 0xFF123456, 0, 0xFF123456},
                       {ModeLighten, 256, 0x00123456, 0, 0x00FFFFFF},
                       {ModeLighten, 128, 0x00123456, 0, 0x00123456},
                       {ModeLighten, 128, 0x80000000, 0, 0x807F7F7F},
                       {ModeLighten, 200, 0x80000000, 0, 0x00FFFFFF},
                       // cross-fade: u = 512 - a - 2L
                       {ModeOpacity, 0, 0xFF123456, 0x00ABCDEF, 0x00ABCDEF},
                       {ModeOpacity, 256, 0x00123456, 0x00ABCDEF, 0x00123456},
                       {ModeOpacity, 128, 0x00FF0000, 0x000000FF, 0x000000FF},
                       {ModeOpacity, 128, 0x80FF0000, 0x000000FF, 0x007F007F},
                       {ModeOpacity, 200, 0x80FF0000, 0x000000FF, 0x80FF0000},
                       // the other modes are the opaque copies
                       {ModeCopy, 0, 0, 0x00ABCDEF, 0},
                       {ModeHalf, 0, 0x00404040, 0x00808082, 0x00606061},
                       {ModeMultiply, 0x00808080, 0x00123456, 0x00ABCDEF, 0x00ABCDEF},
                   });
}

// Like PixelCase, but with a plain colour in place of a source pixel and two results, since
// rectangles and lines do not support the same modes.
struct FillCase {
    int mode;
    int param;
    Pixel colour, d, rectResult, lineResult;
};

TEST(BlendModes, FillsAndLines) {
    // The two results differ in three modes: only lines subtract, and only rectangles invert or
    // dither. A mode that is not supported leaves the destination as it was. Inversion takes no
    // notice of the colour, and ModeAdd again holds colours at FF while alpha 80 + 90 wraps to 10.
    constexpr FillCase cases[] = {
        {ModeCopy, 0, 0x00123456, 0x00ABCDEF, 0x00123456, 0x00123456},
        {ModeHalf, 0, 0x00000002, 0x00FF0000, 0x007F0001, 0x007F0001},
        {ModeOpacity, 0, 0x00FF0000, 0x000000FF, 0x000000FF, 0x000000FF},
        {ModeOpacity, 128, 0x00FF0000, 0x000000FF, 0x007F007F, 0x007F007F},
        {ModeOpacity, 256, 0x80FF0000, 0x000000FF, 0x80FF0000, 0x80FF0000},
        {ModeAdd, 0, 0x00F01010, 0x00200505, 0x00200505, 0x00200505},
        {ModeAdd, 128, 0x00F01010, 0x00200505, 0x00980D0D, 0x00980D0D},
        {ModeAdd, 256, 0x80F01010, 0x90200505, 0x10FF1515, 0x10FF1515},
        {ModeSubtract, 256, 0x00100102, 0x000805FF, 0x000805FF, 0x000004FD},
        {ModeSubtract, 128, 0x00100102, 0x000805FF, 0x000805FF, 0x000005FE},
        {ModeInvert, 0, 0, 0x12345678, 0xEDCBA987, 0x12345678},
        {ModeDither, 240, 0x00123456, 0x00ABCDEF, 0x00123456, 0x00ABCDEF},
        {ModeDither, 15, 0x00123456, 0x00ABCDEF, 0x00ABCDEF, 0x00ABCDEF},
        {ModeDarken, 128, 0x00123456, 0x00ABCDEF, 0x00ABCDEF, 0x00ABCDEF},
    };
    onEveryPath([&] {
        for (const FillCase& c : cases) {
            Surface rect = makeSurface(1, 1, {c.d});
            rect.FillRect(0, 0, 1, 1, c.colour, c.mode, c.param);
            EXPECT_EQ(rect.at(0, 0), c.rectResult) << "FillRect mode " << c.mode << " " << c.param;
            // Separate surfaces, so that the second line does not blend over the result of the
            // first.
            Surface hline = makeSurface(1, 1, {c.d}), vline = makeSurface(1, 1, {c.d});
            // Start and end are both 0 and one pixel is still painted, so a line includes its end
            // point.
            hline.HLine(0, 0, 0, c.colour, c.mode, c.param);
            vline.VLine(0, 0, 0, c.colour, c.mode, c.param);
            EXPECT_EQ(hline.at(0, 0), c.lineResult) << "HLine mode " << c.mode << " " << c.param;
            EXPECT_EQ(vline.at(0, 0), c.lineResult) << "VLine mode " << c.mode << " " << c.param;
        }
    });
}

} // namespace
} // namespace tavolle
