// Where copies, fills and lines land: clipping, mirroring, flipping, stretching, source
// rectangles outside their surface, frames, mosaic blocks and blur borders.

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/pixel_math.h"
#include "graphics/surface.h"
#include "surface_helpers.h"

namespace tavolle {
namespace {

using testing_support::makeSurface;
using testing_support::onEveryPath;
using testing_support::pixelsOf;
using Row = std::vector<Pixel>;

// A row of pixels 1, 2, 3, ... n, and a destination row of n zeros.
Surface countingRow(int n) {
    // Counting starts at 1 so that 0 in a result can only mean a pixel that was not drawn.
    Surface s(n, 1, false);
    for (int i = 0; i < n; ++i)
        s.at(i, 0) = Pixel(i + 1);
    return s;
}

using testing_support::CopyOp;

// The row that each copy leaves in a 6 x 1 destination, both as a plain copy and as a
// vectorised blend (opacity 256, which copies too).
void expectRow(std::initializer_list<CopyOp> ops, const Surface& src, const Rect& srcRect,
               const Rect& destRect, int flags, const Rect& clip, const Row& expected,
               const char* what) {
    // Each copy and mode gets a new destination, so the whole row is compared and the zeros in
    // expected prove that nothing was drawn there.
    for (CopyOp op : ops)
        for (int mode : {ModeCopy, ModeOpacity}) {
            Surface dest(6, 1, false);
            dest.SetClipRect(clip);
            testing_support::runCopy(op, src, dest, srcRect, destRect, flags | mode, 256);
            EXPECT_EQ(pixelsOf(dest), expected)
                << what << ", copy " << int(op) << ", mode " << mode;
        }
}

// One placement on the 6 x 1 destination. x is where the left edge of the whole source rectangle
// goes, before anything is clipped.
struct RowCase {
    const char* what;
    Rect srcRect;
    int x;
    int flags;
    Rect clip;
    Row expected;
};

// Clipping and cutting must not move what remains. Unmirrored, source column c lands at x + c -
// srcRect.left; mirrored, at x + srcRect.right - 1 - c. For "source reaches right, mirrored" that
// is 6 - c, which puts column 3 (value 4) at 3 and column 2 (value 3) at 4.
TEST(BlitPlacement, ClipsMirrorsAndCutsTheSourceOnOneRow) {
    const Surface src = countingRow(4); // 1 2 3 4
    const Rect all{0, 0, 4, 1};
    const Rect wide{0, 0, 6, 1};
    const RowCase cases[] = {
        {"plain", all, 1, 0, wide, {0, 1, 2, 3, 4, 0}},
        {"clipped left", all, -2, 0, wide, {3, 4, 0, 0, 0, 0}},
        {"clipped right", all, 4, 0, wide, {0, 0, 0, 0, 1, 2}},
        {"clip rectangle", all, 0, 0, {1, 0, 3, 1}, {0, 2, 3, 0, 0, 0}},
        {"mirrored", all, 1, FlagMirror, wide, {0, 4, 3, 2, 1, 0}},
        // the right-hand part of the mirrored picture stays visible
        {"mirrored, clipped left", all, -2, FlagMirror, wide, {2, 1, 0, 0, 0, 0}},
        {"mirrored, clipped right", all, 4, FlagMirror, wide, {0, 0, 0, 0, 4, 3}},
        {"part of the source", {1, 0, 3, 1}, 0, 0, wide, {2, 3, 0, 0, 0, 0}},
        {"part, mirrored", {1, 0, 3, 1}, 0, FlagMirror, wide, {3, 2, 0, 0, 0, 0}},
        // columns the source does not have are cut, the rest keep their places
        {"source reaches left", {-2, 0, 3, 1}, 0, 0, wide, {0, 0, 1, 2, 3, 0}},
        {"source reaches left, mirrored", {-2, 0, 3, 1}, 0, FlagMirror, wide, {3, 2, 1, 0, 0, 0}},
        {"source reaches right", {2, 0, 7, 1}, 0, 0, wide, {3, 4, 0, 0, 0, 0}},
        {"source reaches right, mirrored", {2, 0, 7, 1}, 0, FlagMirror, wide, {0, 0, 0, 4, 3, 0}},
        {"source far outside", {100, 0, 200, 1}, 0, 0, wide, {0, 0, 0, 0, 0, 0}},
        {"left of the clip", all, -4, 0, wide, {0, 0, 0, 0, 0, 0}},
        {"right of the clip", all, 6, 0, wide, {0, 0, 0, 0, 0, 0}},
        {"empty source rectangle", {3, 0, 3, 1}, 0, 0, wide, {0, 0, 0, 0, 0, 0}},
        {"inverted source rectangle", {3, 0, 1, 1}, 0, 0, wide, {0, 0, 0, 0, 0, 0}},
        {"empty clip", all, 0, 0, {3, 0, 2, 1}, {0, 0, 0, 0, 0, 0}},
    };
    onEveryPath([&] {
        // The destination rectangle is zero pixels wide on purpose: these three copies take only
        // the position from it and the size from the source rectangle.
        for (const RowCase& c : cases)
            expectRow({CopyOp::Blit, CopyOp::Alpha, CopyOp::Threshold}, src, c.srcRect,
                      {c.x, 0, c.x, 1}, c.flags, c.clip, c.expected, c.what);
    });
}

TEST(BlitPlacement, FlipReadsRowsBottomUpRelativeToTheWholeRectangle) {
    const Surface src = makeSurface(1, 4, {1, 2, 3, 4});
    onEveryPath([&] {
        Surface dest(1, 3, false);
        // Flipped, the column reads 4 3 2 1. Placed at row -2 it loses 4 and 3, so rows 0 and 1
        // show 2 and 1 and row 2 stays empty. Flipping only the visible part would give another
        // result.
        src.Blit(dest, 0, -2, {0, 0, 1, 4}, FlagFlip);
        EXPECT_EQ(pixelsOf(dest), (Row{2, 1, 0}));
        // With both flags the rows and the columns are reversed, which for 2 x 2 turns 1 2 3 4
        // into 4 3 2 1.
        Surface both(2, 2, false);
        makeSurface(2, 2, {1, 2, 3, 4})
            .ThresholdBlit(both, 0, 0, {0, 0, 2, 2}, FlagFlip | FlagMirror);
        EXPECT_EQ(pixelsOf(both), (Row{4, 3, 2, 1}));
    });
}

// Destination column i shows source column floor(i * source width / destination width). From 2 to
// 5 that is 0, 0.4, 0.8, 1.2 and 1.6, so columns 0 0 0 1 1 and values 1 1 1 2 2.
TEST(BlitPlacement, StretchSamplesFloorOfIndexTimesRatio) {
    const Surface src = countingRow(5); // 1 2 3 4 5
    const Rect wide{0, 0, 6, 1};
    const int mirror = FlagMirror;
    // Mirroring turns the sampled source column round, not the finished row: 2 to 5 mirrored is 2
    // 2 2 1 1, whereas reversing 1 1 1 2 2 would give 2 2 1 1 1. When clipped at -2, the first
    // visible column is still i = 2, so the values are 1 2 2.
    const struct {
        const char* what;
        Rect srcRect, destRect;
        int flags;
        Rect clip;
        Row expected;
    } cases[] = {
        {"2 to 5", {0, 0, 2, 1}, {0, 0, 5, 1}, 0, wide, {1, 1, 1, 2, 2, 0}},
        {"2 to 5 mirrored", {0, 0, 2, 1}, {0, 0, 5, 1}, mirror, wide, {2, 2, 2, 1, 1, 0}},
        {"5 to 2", {0, 0, 5, 1}, {1, 0, 3, 1}, 0, wide, {0, 1, 3, 0, 0, 0}},
        {"3 to 6", {2, 0, 5, 1}, {0, 0, 6, 1}, 0, wide, {3, 3, 4, 4, 5, 5}},
        // clipped on the left by e columns: the grid stays that of the whole rectangle
        {"clipped left", {0, 0, 2, 1}, {-2, 0, 3, 1}, 0, wide, {1, 2, 2, 0, 0, 0}},
        {"clip rectangle", {0, 0, 2, 1}, {0, 0, 5, 1}, 0, {2, 0, 4, 1}, {0, 0, 1, 2, 0, 0}},
        {"clipped left, mirrored", {0, 0, 2, 1}, {-2, 0, 3, 1}, mirror, wide, {2, 1, 1, 0, 0, 0}},
        // source columns outside the surface are cut without moving the rest
        {"source reaches left", {-1, 0, 2, 1}, {0, 0, 6, 1}, 0, wide, {0, 0, 1, 1, 2, 2}},
        {"source reaches right, mirrored",
         {4, 0, 7, 1},
         {0, 0, 6, 1},
         mirror,
         wide,
         {0, 0, 0, 0, 5, 5}},
        {"empty destination", {0, 0, 2, 1}, {3, 0, 3, 1}, 0, wide, {0, 0, 0, 0, 0, 0}},
        {"empty source", {2, 0, 2, 1}, {0, 0, 5, 1}, 0, wide, {0, 0, 0, 0, 0, 0}},
        {"outside the clip", {0, 0, 2, 1}, {6, 0, 9, 1}, 0, wide, {0, 0, 0, 0, 0, 0}},
    };
    // Both stretches are held to one table, so a change to the sampling of one must be made to the
    // other as well.
    onEveryPath([&] {
        for (const auto& c : cases)
            expectRow({CopyOp::Stretch, CopyOp::AlphaStretch}, src, c.srcRect, c.destRect, c.flags,
                      c.clip, c.expected, c.what);
    });
}

TEST(BlitPlacement, StretchRowsFollowTheSameGridAsColumns) {
    const Surface src = makeSurface(1, 2, {1, 2});
    onEveryPath([&] {
        Surface dest(1, 5, false);
        // The destination rectangle comes before the source rectangle. Flipped, the rows sample 1
        // 1 1 0 0, the same rounding as for mirrored columns.
        src.StretchBlit(dest, {0, 0, 1, 5}, {0, 0, 1, 2}, FlagFlip);
        EXPECT_EQ(pixelsOf(dest), (Row{2, 2, 2, 1, 1}));
    });
}

// The edges are chosen so that widths and end positions do not fit an int. The results hold only
// if these sums are made in a wider type or avoided.
TEST(BlitPlacement, HostileRectanglesDrawNothingOrOnlyWhatIsInside) {
    const Surface src = countingRow(4);
    Surface dest(3, 1, false);
    // The right edge would be INT_MAX + 3, past the range of int; nothing may be drawn.
    src.Blit(dest, INT_MAX - 1, 0, {0, 0, 4, 1});
    // Source column c lands at INT_MIN + (c - INT_MIN) = c, so the real columns 0 to 2 arrive at 0
    // to 2 although the rectangle is 2^32 - 1 wide.
    src.Blit(dest, INT_MIN, 0, {INT_MIN, 0, INT_MAX, 1});
    // Equal rectangles stretch one to one, so this writes 1 2 3 over the same 1 2 3.
    src.StretchBlit(dest, {INT_MIN, 0, INT_MAX, 1}, {INT_MIN, 0, INT_MAX, 1});
    // Three samples are spread over two million columns. Mirrored, they fall on 999999, 333333 and
    // -333334, all outside the four real columns, so the row stays as it was.
    src.AlphaStretchBlit(dest, {0, 0, 3, 1}, {-1000000, 0, 1000000, 1}, FlagMirror);
    EXPECT_EQ(pixelsOf(dest), (Row{1, 2, 3}));
    // An empty rectangle at the lowest int: working out right - 1 or bottom - 1 before the test
    // for emptiness would overflow.
    dest.FrameRect(INT_MIN, INT_MIN, INT_MIN, INT_MIN, 7);
    // The right end of a line is included, so its exclusive end would be INT_MAX + 1. Clamping to
    // the clip has to come first.
    dest.HLine(INT_MIN, INT_MAX, 0, 9, ModeCopy);
    EXPECT_EQ(pixelsOf(dest), (Row{9, 9, 9}));
}

TEST(BlitPlacement, CopyOntoItselfReadsThePictureAsItWas) {
    onEveryPath([] {
        Surface s = countingRow(5);
        // Source and destination overlap by three pixels. A plain loop from left to right would
        // read back what it had just written and give 1 1 1 1 1.
        s.Blit(s, 1, 0, {0, 0, 4, 1});
        EXPECT_EQ(pixelsOf(s), (Row{1, 1, 2, 3, 4}));
        Surface t = countingRow(5);
        // Columns 3 and 4 are both the whole source and part of the destination, so the values 4
        // and 5 must be read before they are overwritten.
        t.StretchBlit(t, {0, 0, 5, 1}, {3, 0, 5, 1});
        EXPECT_EQ(pixelsOf(t), (Row{4, 4, 4, 5, 5}));
    });
}

// With an empty destination there is nothing to compare, so those calls only have to return. With
// an empty source, full must keep its pixels.
TEST(BlitPlacement, EmptySurfacesTakePartInNothing) {
    Surface empty;
    Surface full = countingRow(3);
    const Row before = pixelsOf(full);
    empty.BlitAll(full, 0, 0);
    empty.StretchBlit(full, {0, 0, 3, 1}, {0, 0, 3, 1});
    empty.AlphaBlitAll(full, 0, 0);
    empty.ThresholdBlitAll(full, 0, 0, ModeOpacity, 128);
    full.BlitAll(empty, 0, 0);
    full.AlphaStretchBlit(empty, {0, 0, 3, 1}, {0, 0, 3, 1});
    // Mosaic and blur are asked for by name as well, besides the plain copies above.
    full.BlitAll(empty, 0, 0, FlagMosaic, 100);
    full.BlitAll(empty, 0, 0, ModeBlur);
    empty.FillRect(0, 0, 10, 10, 1);
    empty.FrameRect(0, 0, 10, 10, 1);
    empty.Clear();
    // Copying alpha from an empty surface reports failure through its return value.
    EXPECT_FALSE(empty.CopyAlphaTo(full));
    EXPECT_EQ(pixelsOf(full), before);
}

// Every line drawn with ModeAdd of 1, so that a pixel shows how often it was drawn.
TEST(Lines, FrameRectDrawsTopBottomThenSidesBetween) {
    // A 2 marks a pixel drawn twice. In a frame one pixel high, top and bottom are the same row;
    // in one a pixel wide, left and right meet in the middle row, while its ends are drawn once
    // each by top and bottom. Corners of larger frames must stay at 1, which is why the sides run
    // only between the two rows.
    const struct {
        const char* what;
        Rect r;
        Row expected; // 4 x 3 destination
    } cases[] = {
        {"4 x 3", {0, 0, 4, 3}, {1, 1, 1, 1, /**/ 1, 0, 0, 1, /**/ 1, 1, 1, 1}},
        {"one pixel high", {1, 1, 4, 2}, {0, 0, 0, 0, /**/ 0, 2, 2, 2, /**/ 0, 0, 0, 0}},
        {"one pixel wide", {2, 0, 3, 3}, {0, 0, 1, 0, /**/ 0, 0, 2, 0, /**/ 0, 0, 1, 0}},
        {"one pixel", {3, 2, 4, 3}, {0, 0, 0, 0, /**/ 0, 0, 0, 0, /**/ 0, 0, 0, 2}},
        {"clipped", {-1, -1, 3, 2}, {0, 0, 1, 0, /**/ 1, 1, 1, 0, /**/ 0, 0, 0, 0}},
        {"empty", {2, 2, 2, 2}, {0, 0, 0, 0, /**/ 0, 0, 0, 0, /**/ 0, 0, 0, 0}},
    };
    onEveryPath([&] {
        for (const auto& c : cases) {
            Surface dest(4, 3, false);
            // The right and bottom edges are exclusive here, unlike the ends of HLine and VLine.
            dest.FrameRect(c.r.left, c.r.top, c.r.right, c.r.bottom, 1, ModeAdd, 256);
            EXPECT_EQ(pixelsOf(dest), c.expected) << c.what;
        }
    });
}

// Ends in the wrong order are not swapped; they draw nothing. The same happens when clamping puts
// them in the wrong order: -5 to 0 becomes 1 to 0 at a clip that starts at 1.
TEST(Lines, LinesAreInclusiveAndClampedToTheClip) {
    const struct {
        const char* what;
        int a, b, at;
        Row horizontal, vertical; // 5 x 1 and 1 x 5 destinations, clip 1..3
    } cases[] = {
        {"within", 1, 3, 0, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}},
        {"one pixel", 2, 2, 0, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},
        {"clamped both ends", -10, 10, 0, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}},
        {"reversed", 3, 1, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"reversed after clamping", 3, 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"left of the clip", -5, 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"right of the clip", 4, 9, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"outside across", 1, 3, 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    onEveryPath([&] {
        for (const auto& c : cases) {
            Surface h(5, 1, false), v(1, 5, false);
            // The right edge 4 of the clip is exclusive, so columns 1 to 3 remain; the vertical
            // surface has the same clip in rows.
            h.SetClipRect(1, 0, 4, 1);
            v.SetClipRect(0, 1, 1, 4);
            // HLine takes its two ends first and then the row, VLine the column first and then its
            // ends.
            h.HLine(c.a, c.b, c.at, 1);
            v.VLine(c.at, c.a, c.b, 1);
            EXPECT_EQ(pixelsOf(h), c.horizontal) << c.what;
            EXPECT_EQ(pixelsOf(v), c.vertical) << c.what;
        }
    });
}

// The copy and the fill must light the same cells. The area starts at (2, 1), so a pattern counted
// from the corner of the source or of the rectangle would be shifted and fail.
TEST(Dither, LevelsLightTheirCellsInDestinationCoordinates) {
    onEveryPath([&] {
        for (int level = 0; level <= 16; ++level) {
            // The background 9 shows that unlit cells of the copy keep the destination, rather
            // than becoming 0.
            Surface copied = makeSurface(6, 6);
            copied.FillRect(0, 0, 6, 6, 9);
            Surface source(4, 4, false);
            source.FillRect(0, 0, 4, 4, 1);
            // The level sits above the low four bits of the parameter, so 0 to 16 is passed as 0
            // to 256.
            source.BlitAll(copied, 2, 1, ModeDither, level << 4);
            Surface filled(6, 6, false);
            filled.FillRect(2, 1, 6, 5, 1, ModeDither, level << 4);
            int on = 0;
            for (int y = 1; y < 5; ++y)
                for (int x = 2; x < 6; ++x) {
                    // Levels 15 and 16 light everything and level 0 nothing, so ditherOn() is
                    // consulted only for 1 to 14.
                    const bool expectOn =
                        level >= 15 || (level > 0 && pixel::ditherOn(x, y, level));
                    EXPECT_EQ(copied.at(x, y), expectOn ? 1u : 9u) << level << " " << x << "," << y;
                    EXPECT_EQ(filled.at(x, y), expectOn ? 1u : 0u) << level << " " << x << "," << y;
                    on += expectOn;
                }
            // The count is taken from expectOn, so this line checks ditherOn() itself: a 4 x 4
            // area has exactly level lit cells up to 14, then jumps to 16.
            EXPECT_EQ(on, level >= 15 ? 16 : level);
        }
    });
}

TEST(Mosaic, BlockSizeAndOffsetFollowTheLevel) {
    // An 8 x 2 source copied at (1, 0) into a 10 x 2 destination; v(x, y) is its pixel.
    auto v = [](int x, int y) { return Pixel(x + 1 + 10 * y) * 0x010101u; };
    // All source pixels differ and none is 0, so each result names the one pixel that a block was
    // taken from.
    Surface src(8, 2, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            src.at(x, y) = v(x, y);
    auto mosaic = [&](int flags, int b) {
        Surface dest(10, 2, false);
        src.BlitAll(dest, 1, 0, flags | FlagMosaic, b);
        return pixelsOf(dest);
    };
    // Both rows of the expected picture from the source columns shown in destination 1..8.
    auto blocks = [](std::initializer_list<Pixel> row) {
        // Columns 0 and 9 lie outside the copy and stay 0. Both rows are alike because the block
        // that covers them starts above the picture and takes its colour from row 0.
        Row line(1, 0);
        line.insert(line.end(), row);
        line.push_back(0);
        Row out = line;
        out.insert(out.end(), line.begin(), line.end());
        return out;
    };
    using pixel::lighten;
    using pixel::scale;
    onEveryPath([&] {
        // b = 255: blocks of 1 pixel at offset 0, a plain copy
        Row copy(20, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x)
                copy[std::size_t(y * 10 + x + 1)] = v(x, y);
        EXPECT_EQ(mosaic(ModeCopy, 255), copy);
        // b = 243: blocks of 4 starting at -2, each showing its top-left pixel clamped to 0
        const Pixel a = v(0, 0), b = v(2, 0), c = v(6, 0);
        // The blocks cover source columns -2 to 1, 2 to 5 and 6 to 9, so two, four and two columns
        // are seen. The four sizes used without ModeLighten fit (256 - b + 3) / 4, here 16 / 4 =
        // 4.
        EXPECT_EQ(mosaic(ModeCopy, 243), blocks({a, a, b, b, b, b, c, c}));
        // b = 1: blocks of 64 starting at -32
        EXPECT_EQ(mosaic(ModeCopy, 1), blocks({a, a, a, a, a, a, a, a}));
        // mode 16, b = 128: blocks of 32 at -16, darkened
        const Pixel d = scale(a, 128);
        // The one block covers columns -16 to 15 and so the whole picture. Its colour is picked
        // first and darkened by the same b that sets the size.
        EXPECT_EQ(mosaic(ModeDarken, 128), blocks({d, d, d, d, d, d, d, d}));
        // mode 32: blocks of (b + 3) / 4 = 4 at -2 for b = 13, whitened
        const Pixel la = lighten(a, 13), lb = lighten(b, 13), lc = lighten(c, 13);
        EXPECT_EQ(mosaic(ModeLighten, 13), blocks({la, la, lb, lb, lb, lb, lc, lc}));
        // b >= 256 copies; b <= 0, and modes other than 0, 16 and 32, draw nothing
        EXPECT_EQ(mosaic(ModeDarken, 256), copy);
        // The expected row of twenty zeros is the untouched destination.
        EXPECT_EQ(mosaic(ModeCopy, 0), Row(20, 0));
        EXPECT_EQ(mosaic(ModeOpacity, 100), Row(20, 0));
    });
}

TEST(Mosaic, ClippingCutsBlocksWithoutMovingThem) {
    Surface src(8, 1, false);
    for (int x = 0; x < 8; ++x)
        src.at(x, 0) = Pixel(x + 1);
    Surface dest(6, 1, false);
    src.BlitAll(dest, -2, 0, ModeCopy | FlagMosaic, 243); // blocks at -4, 0, 4 on the screen
    // Destination columns 0 to 3 are source columns 2 to 5, whose block takes column 2, value 3;
    // columns 4 and 5 belong to the block at source column 6, value 7. Blocks counted from the
    // clipped edge would show other pixels.
    EXPECT_EQ(pixelsOf(dest), (Row{3, 3, 3, 3, 7, 7}));
}

TEST(Blur, FourTimesTheCentrePlusNeighboursOverEight) {
    // One channel is enough: every byte is blurred alike.
    const Surface src = makeSurface(3, 3, {8, 16, 24, /**/ 32, 40, 48, /**/ 56, 64, 72});
    onEveryPath([&] {
        Surface dest(3, 3, false);
        src.BlitAll(dest, 0, 0, ModeBlur);
        // centre: (160 + 16 + 64 + 32 + 48) / 8; a corner doubles its only neighbours
        EXPECT_EQ(dest.at(1, 1), 40u);
        // A neighbour missing on one side is replaced by the one opposite: the corner takes 32
        // from below and 16 from the right twice each, (32 + 64 + 32) / 8 = 16.
        EXPECT_EQ(dest.at(0, 0), (4 * 8 + 2 * 32 + 2 * 16) / 8u);
        EXPECT_EQ(dest.at(2, 1), (4 * 48 + 24 + 72 + 2 * 40) / 8u);
        // the source rectangle, not the surface, bounds the neighbours
        Surface part(3, 3, false);
        // Pixel (1, 1) has neighbours in the surface to its right and below, but they lie outside
        // the rectangle. The left 32 and the upper 16 count twice instead, which gives 32 and not
        // 40.
        src.Blit(part, 0, 0, {0, 0, 2, 2}, ModeBlur);
        EXPECT_EQ(part.at(1, 1), (4 * 40 + 2 * 16 + 2 * 32) / 8u);
    });
}

// With no neighbour on either side there is no opposite one to take, so the centre stands in for
// both and its weight rises from 4 to 6. For the middle pixel of the column that is (96 + 8 + 32)
// / 8 = 17.
TEST(Blur, ASourceOnePixelAcrossUsesTheCentreForMissingNeighbours) {
    const Surface column = makeSurface(1, 3, {0x08, 0x10, 0x20});
    const Surface row = makeSurface(3, 1, {0x08, 0x10, 0x20});
    const Surface dot = makeSurface(1, 1, {0x01020304});
    Surface down(1, 3, false), across(3, 1, false), one(1, 1, false);
    column.BlitAll(down, 0, 0, ModeBlur);
    row.BlitAll(across, 0, 0, ModeBlur);
    dot.BlitAll(one, 0, 0, ModeBlur);
    EXPECT_EQ(pixelsOf(down), (Row{(6 * 0x08 + 2 * 0x10) / 8, (6 * 0x10 + 0x08 + 0x20) / 8,
                                   (6 * 0x20 + 2 * 0x10) / 8}));
    EXPECT_EQ(pixelsOf(across), pixelsOf(down));
    // All four neighbours are the centre, so the weights add up to 8 and every byte, the top one
    // included, comes back unchanged.
    EXPECT_EQ(one.at(0, 0), 0x01020304u);
}

} // namespace
} // namespace tavolle
