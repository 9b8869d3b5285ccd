// The FreeType font service on the installed Chinese face (fonts-wqy-microhei).

#include "platform/font.h"
#include "platform/font_freetype.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/fakes/fake_font_service.h"
#include "platform/gbk.h"

using namespace tavolle::platform;

namespace {

// Two-byte codes carry the lead byte in the high half: 0xB0A1 stands for the bytes B0 A1.
constexpr std::uint16_t kAh = 0xB0A1;    // "啊"
constexpr std::uint16_t kWater = 0xCBAE; // "水"
const std::string kMicroHei = gbk("文泉驿微米黑");
const std::string kMicroHeiMono = gbk("文泉驿等宽微米黑");

// The service is built at the first call and shared by the tests of this program from then on.
FreeTypeFontService& fonts() {
    static FreeTypeFontService service;
    return service;
}

// Serves as a measure of ink. The int start value makes the total an int, wide enough for a sum
// over the small per-pixel values.
int coverageSum(const Glyph& g) {
    return std::accumulate(g.coverage.begin(), g.coverage.end(), 0);
}

} // namespace

TEST(GbkCode, NamesItsCharacter) {
    struct Case {
        std::uint16_t code;
        char32_t expected;
    };
    // Codes that name no character give 0: a lone lead byte (0x81), a trail byte that is never
    // valid (0x7F), and a two-byte code whose high byte is ASCII (0x41).
    for (Case c : {Case{kAh, U'啊'},
                   {0xA3AD, U'－'},
                   {0x82B4, U'\u505E'},
                   {'A', U'A'},
                   {0, 0},
                   {0x81, 0},
                   {0x817F, 0},
                   {0x41B0, 0}})
        EXPECT_EQ(gbkCodeToUnicode(c.code), c.expected) << std::hex << c.code;
}

TEST(FreeTypeFonts, IdeographsAdvanceByTwiceTheAverageWidthAndFitTheirCell) {
    // The widths the text uses for its cells of 20, 14 and 28 pixels.
    for (int width : {9, 6, 13}) {
        // Widths 9, 6 and 13 give the heights 20, 14 and 28.
        const int height = 2 * width + 2;
        const Glyph g = fonts().glyph({kMicroHei, height, width, kFontWeightNormal}, kAh);
        SCOPED_TRACE(width);
        EXPECT_EQ(g.advance, 2 * width);
        EXPECT_GT(g.width, width);
        EXPECT_LE(g.width, 2 * width + 1);
        EXPECT_EQ(g.stride, coverageStride(g.width));
        // Rows are padded to the stride, so the buffer is sized by the stride and not by the
        // width.
        ASSERT_EQ(g.coverage.size(), std::size_t(g.stride) * g.height);
        // The box lies inside the cell: its top below the cell's top, its bottom above the
        // cell's bottom (a pixel of rounding allowed).
        EXPECT_GE(g.ascent - g.originY, 0);
        EXPECT_LE(g.ascent - g.originY + g.height, height + 1);
        // Coverage runs up to 64. Together with the next check this pins the scale: values up to
        // 255 would fail here, and a peak below 60 would fail there.
        EXPECT_LE(*std::max_element(g.coverage.begin(), g.coverage.end()), 64);
        EXPECT_GE(*std::max_element(g.coverage.begin(), g.coverage.end()), 60);
    }
}

TEST(FreeTypeFonts, AHeavyWeightWidensStrokesByAPixel) {
    const FontRequest normal{kMicroHei, 20, 9, kFontWeightNormal};
    FontRequest heavy = normal;
    heavy.weight = kFontWeightHeavy;
    const Glyph thin = fonts().glyph(normal, kWater);
    const Glyph bold = fonts().glyph(heavy, kWater);
    EXPECT_EQ(bold.advance, thin.advance + 1);
    EXPECT_NEAR(bold.width, thin.width + 1, 1); // the edge pixels may round either way
    EXPECT_EQ(bold.height, thin.height);
    // At least a tenth more ink. The multiplication comes first, since 11 / 10 alone would be 1 in
    // integer arithmetic.
    EXPECT_GT(coverageSum(bold), coverageSum(thin) * 11 / 10);
}

TEST(FreeTypeFonts, WhatTheFaceCannotDrawIsAnEmptyBoxOfItsAdvance) {
    const FontRequest request{kMicroHei, 20, 9, kFontWeightHeavy};
    // The first two codes name no character at all; the third is a well-formed pair for which the
    // face has no drawing. Both kinds must end in the same blank box, as wide as the advance, so
    // text keeps its spacing.
    for (std::uint16_t code : {std::uint16_t(0x81), std::uint16_t(0x817F), std::uint16_t(0xAAA1)}) {
        const Glyph g = fonts().glyph(request, code);
        SCOPED_TRACE(code);
        EXPECT_EQ(g.width, g.advance);
        EXPECT_GT(g.width, 0);
        EXPECT_GT(g.height, 0);
        EXPECT_EQ(coverageSum(g), 0);
    }
    // A blank character has an advance and nothing to cover.
    const Glyph space = fonts().glyph(request, ' ');
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(coverageSum(space), 0);
}

TEST(FreeTypeFonts, AFaceThatIsNotInstalledIsDrawnWithTheChineseFace) {
    // Face names are passed and returned in GBK. The answer is the family's Chinese name even when
    // an English one was asked for.
    EXPECT_EQ(fonts().resolvedFace(gbk("ＭＳ ゴシック")), kMicroHei);
    EXPECT_EQ(fonts().resolvedFace("no such face"), kMicroHei);
    // Any of a family's names, in any letter case, finds it.
    EXPECT_EQ(fonts().resolvedFace("wenquanyi micro hei"), kMicroHei);
    // The fallback does not swallow related families: the monospaced one resolves to itself.
    EXPECT_EQ(fonts().resolvedFace(kMicroHeiMono), kMicroHeiMono);

    const Glyph standIn = fonts().glyph({gbk("ＭＳ ゴシック"), 20, 9, kFontWeightHeavy}, kAh);
    const Glyph real = fonts().glyph({kMicroHei, 20, 9, kFontWeightHeavy}, kAh);
    // Equal pixels show that the substitute gets the same size and weight treatment as the face
    // requested by name.
    EXPECT_EQ(standIn.coverage, real.coverage);
}

TEST(FreeTypeFonts, FamiliesAreListedOnceSortedWithCharsetsAndPitch) {
    const std::vector<FontFamily> list = fonts().families();
    EXPECT_TRUE(
        std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; }));
    // adjacent_find sees only neighbours, so it proves there are no duplicates because the order
    // was checked just before.
    EXPECT_TRUE(std::adjacent_find(list.begin(), list.end(), [](auto& a, auto& b) {
                    return a.name == b.name;
                }) == list.end());
    EXPECT_EQ(list, fonts().families());

    // The pointer leads into list and is valid as long as list is; a family that is not there
    // gives null.
    auto find = [&](const std::string& name) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& f) { return f.name == name; });
        return it == list.end() ? nullptr : &*it;
    };
    const FontFamily* hei = find(kMicroHei);
    const FontFamily* mono = find(kMicroHeiMono);
    ASSERT_TRUE(hei && mono);
    EXPECT_TRUE(hei->supports(kCharsetGb2312));
    EXPECT_TRUE(hei->supports(kCharsetAnsi));
    EXPECT_TRUE(hei->outline);
    // Neither states its spacing: the advances of "i" and "W" decide.
    EXPECT_FALSE(hei->fixedPitch);
    EXPECT_TRUE(mono->fixedPitch);
    // These fonts are optional: their checks are skipped where they are not installed, while the
    // two Chinese families above are required.
    if (const FontFamily* dejaVu = find("DejaVu Sans")) {
        EXPECT_FALSE(dejaVu->supports(kCharsetGb2312));
        EXPECT_FALSE(dejaVu->fixedPitch);
    }
    if (const FontFamily* dejaVuMono = find("DejaVu Sans Mono")) {
        EXPECT_TRUE(dejaVuMono->fixedPitch);
    }
}

TEST(FontServiceChoice, ATestCanInstallItsOwnService) {
    FakeFontService fake;
    setFontService(&fake);
    EXPECT_EQ(&fontService(), &fake);
    const Glyph g = fontService().glyph({"x", 20, 9, kFontWeightHeavy}, kAh);
    EXPECT_EQ(g.width, 18);
    // The fake records what it is asked for, which shows that the call reached it with the code
    // unchanged.
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].code, kAh);
    // Null takes the fake out again. This must happen before the test returns, because the
    // installed service is the local object itself and later callers would be left with a dangling
    // reference.
    setFontService(nullptr);
    EXPECT_NE(&fontService(), &fake);
}
