// Animations: building the per-tick cel tables, refusing damaged files, and cel geometry.

#include "graphics/animation.h"
#include "graphics/animation_writer.h"
#include "graphics/surface.h"
#include "platform/bytes.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace tavolle {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// Each record is x, y, width, height, hot spot x, hot spot y. The six 4 x 4 cels tile the 12 x 8
// sheets used below exactly, so they fit with nothing to spare.
const std::vector<CelRecord> kSixCels = {
    {0, 0, 4, 4, 0, 0}, {4, 0, 4, 4, 1, 1}, {8, 0, 4, 4, 2, 2},
    {0, 4, 4, 4, 0, 0}, {4, 4, 4, 4, 1, 1}, {8, 4, 4, 4, 2, 2},
};

TEST(AnimationTest, KeyFramesBecomeOneCelPerTick) {
    const Surface sheet(12, 8, true);
    // A key is {cel index, ticks}. Motion 0 lasts 2 + 0 + 3 = 5 ticks.
    const std::vector<MotionKeys> motions = {
        {{3, 2}, {5, 0}, {1, 3}}, // a zero-length key frame occupies no tick
        {},                       // an empty motion
        {{2, -4}, {4, 1}},        // a negative duration counts as 0
    };
    Animation a;
    ASSERT_TRUE(a.Parse(EncodeAnimation("sheet.bmp", kSixCels, motions), &sheet, "walk.ani"));
    EXPECT_EQ(a.celCount(), 6);
    ASSERT_EQ(a.motionCount(), 3);
    EXPECT_EQ(a.tickCount(0), 5);
    EXPECT_THAT(a.motion(0).tickCel, ElementsAre(3, 3, 1, 1, 1));
    // A zero-length key still keeps its place in keyStart. It starts at tick 2 and so does the key
    // after it, which is why 2 appears twice.
    EXPECT_THAT(a.motion(0).keyStart, ElementsAre(0, 2, 2));
    EXPECT_EQ(a.motion(1).keyCount(), 0);
    EXPECT_EQ(a.tickCount(1), 0);
    EXPECT_THAT(a.motion(2).tickCel, ElementsAre(4));
    EXPECT_EQ(a.name(), "walk.ani");
    // The animation and its cels hold the caller's pointer to the sheet, not a copy, so the
    // surface must outlive them.
    EXPECT_EQ(a.sheet(), &sheet);
    EXPECT_EQ(a.cel(4).Info(), kSixCels[4]);
    EXPECT_EQ(a.cel(4).sheet(), &sheet);

    // Tick 4 is the last of motion 0, and the result points at the animation's own cel.
    EXPECT_EQ(a.CelAt(0, 4), &a.cel(1));
    // Tick 5 and motion 3 are each exactly one past the end. Motion 1 exists but is empty, so even
    // its tick 0 has no cel.
    for (auto [motion, tick] : {std::pair{0, 5}, {0, -1}, {1, 0}, {3, 0}, {-1, 0}})
        EXPECT_EQ(a.CelAt(motion, tick), nullptr) << motion << "," << tick;
}

TEST(AnimationTest, DamagedFilesAreRefused) {
    const Surface sheet(12, 8, true);
    const Bytes good =
        EncodeAnimation("sheet.bmp", kSixCels, std::vector<MotionKeys>{{{1, 2}, {2, 3}}});
    // The motions follow the six cel records. A motion opens with its key count, then holds a cel
    // index and a duration for each key, so +4 and +8 reach the first key's two fields.
    const std::size_t motionsAt = kAniHeaderSize + 6 * kAniCelRecordSize;
    // Each call changes one 32-bit field in a fresh copy, so a refusal can be put down to that
    // field alone.
    auto with = [&good](std::size_t at, std::int32_t value) {
        Bytes b = good;
        platform::storeI32(&b[at], value);
        return b;
    };
    // Each index or count sits just outside what the file allows: cel 6 where 0 to 5 exist, 3 keys
    // where 2 are stored. The overlong motion has kMaxAnimationTicks in its first key and 3 more
    // ticks in its second.
    const std::pair<const char*, Bytes> cases[] = {
        {"bad magic", with(0, 0x4A4E41)}, // "ANJ"
        {"negative cel count", with(40, -1)},
        {"negative motion count", with(44, -2)},
        {"more cels than the file holds", with(40, 0x7FFFFFFF)},
        {"more motions than the file holds", with(44, 1000)},
        {"more key frames than the file holds", with(motionsAt, 3)},
        {"a key frame's cel past the last", with(motionsAt + 4, 6)},
        {"a negative cel index", with(motionsAt + 4, -1)},
        {"a motion too long to tabulate", with(motionsAt + 8, kMaxAnimationTicks)},
        {"an absurd cel coordinate", with(kAniHeaderSize, 0x7FFFFFF0)},
        {"cut short", Bytes(good.begin(), good.end() - 2)},
        {"only a header", Bytes(good.begin(), good.begin() + 40)},
    };
    Animation a;
    // The undamaged bytes must parse first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(a.Parse(good, &sheet, "good.ani"));
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        Animation bad;
        EXPECT_FALSE(bad.Parse(bytes, &sheet, "bad.ani"));
        EXPECT_EQ(bad.motionCount(), 0);
    }
    EXPECT_FALSE(a.Parse(good, nullptr, "good.ani")) << "no sheet";
    // SheetName needs only the file's bytes, so a caller can learn which sheet to load before it
    // has one to give to Parse.
    EXPECT_EQ(Animation::SheetName(good), "sheet.bmp");
    EXPECT_FALSE(Animation::SheetName(cases[0].second));
}

TEST(AnimationTest, DrawsTheCelOfATickAtItsHotSpotAndNothingOutOfRange) {
    Surface sheet(12, 8, false);
    // The values are distinct, since a row has fewer than 16 pixels, and the + 1 keeps them off 0,
    // the value that stands for an untouched target.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            sheet.at(x, y) = Pixel(y * 16 + x + 1);
    Animation a;
    ASSERT_TRUE(a.Parse(EncodeAnimation("sheet.bmp", kSixCels, std::vector<MotionKeys>{{{4, 2}}}),
                        &sheet, "a.ani"));
    Surface target(20, 20, false);
    auto unchanged = [&target] {
        return std::all_of(target.pixels().begin(), target.pixels().end(),
                           [](Pixel p) { return p == 0; });
    };
    // The one motion has two ticks, so tick 2 is the first past its end.
    for (auto [motion, tick] : {std::pair{0, 2}, {0, -1}, {1, 0}, {-1, 0}}) {
        a.Draw(target, 10, 10, motion, tick);
        a.DrawAlpha(target, 10, 10, motion, tick);
        a.DrawScaled(target, 10, 10, motion, tick, 512, 512);
        a.DrawScaledAlpha(target, 10, 10, motion, tick, 512, 512);
    }
    a.DrawScaled(target, 10, 10, 0, 0, 0, 256); // a zoom of 0 draws nothing either
    ASSERT_TRUE(unchanged());

    // The hot spot lands on (10, 10), so the cel starts one pixel up and left of it and covers 9
    // to 12 both ways.
    a.Draw(target, 10, 10, 0, 1); // cel 4: (4, 4) 4 x 4, hot spot (1, 1)
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 9 && x < 13 && y >= 9 && y < 13;
            ASSERT_EQ(target.at(x, y), inside ? sheet.at(x - 9 + 4, y - 9 + 4) : 0u)
                << x << "," << y;
        }
    target.Clear();
    // Left is 10 - (512 * 1 >> 8) = 8 and right is 10 + (3 * 512 >> 8) = 16, which is exclusive.
    // Pixels 8 to 15 are therefore painted and 7 and 16 are not.
    a.DrawScaled(target, 10, 10, 0, 0, 512, 512); // twice the size about the hot spot
    EXPECT_EQ(target.at(8, 8), sheet.at(4, 4));
    EXPECT_EQ(target.at(15, 15), sheet.at(7, 7));
    EXPECT_EQ(target.at(16, 16), 0u);
    EXPECT_EQ(target.at(7, 7), 0u);
}

TEST(CelTest, RectanglesFollowTheHotSpotAndZoom) {
    const Surface sheet(64, 64, true);
    const Cel cel(&sheet, {10, 20, 30, 40, 5, 8});
    // A Rect holds edges, not sizes: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(cel.source(), (Rect{10, 20, 40, 60}));
    EXPECT_EQ(cel.ScreenRect(100, 100), (Rect{95, 92, 125, 132}));
    EXPECT_EQ(cel.ScaledRect(100, 100, 256, 256), cel.ScreenRect(100, 100));
    // left = x - (zoomX * hotX >> 8), right = x + ((w - hotX) * zoomX >> 8), and so on.
    EXPECT_EQ(cel.ScaledRect(100, 100, 512, 128), (Rect{90, 96, 150, 116}));
    // The two sides are rounded down separately: 5 * 100 >> 8 = 1 to the left and 25 * 100 >> 8 =
    // 9 to the right. The width is 10, while scaling 30 in one step would give 11.
    EXPECT_EQ(cel.ScaledRect(100, 100, 100, 100), (Rect{99, 97, 109, 112}));
}

} // namespace
} // namespace tavolle
