// A line of Chinese text rendered through the real font service and the glyph sprites,
// compared with the expected picture in tests/golden.
//
// FreeType versions round coverage and hint stems a little differently, so a pixel matches
// when each of its channels is within kChannelTolerance of the expected one, and the picture
// matches when no more than kMismatchShare of its pixels do not. On a mismatch the actual
// picture and a difference picture are written beside the build. Re-blessing the expected
// picture is an explicit step: run the test with TAVOLLE_BLESS=1.

#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "persist/config.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/picture_decoder.h"

namespace tavolle {
namespace {

constexpr int kChannelTolerance = 40;
constexpr double kMismatchShare = 0.02;

const std::filesystem::path kGolden =
    std::filesystem::path(TAVOLLE_SOURCE_DIR) / "tests/golden/text_line.png";

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    ASSERT_TRUE(platform::writeFileAtomicHost(path, platform::encodePng(width, height, rgba)))
        << path;
}

TEST(TextPreview, AChineseLineLooksAsExpected) {
    SetConfigDefaults(config); // the built-in face, which stands in by the installed Chinese face
    LinePreview preview;
    preview.background = 0x406080;
    preview.style = {DecorationBorder, true, false};
    const Surface picture = RenderLine(platform::gbk("春眠不觉晓，处处闻啼鸟。Ab 12"), preview);
    const std::vector<std::uint8_t> actual = OpaqueRgba(picture);

    if (const char* bless = std::getenv("TAVOLLE_BLESS"); bless && std::string(bless) == "1") {
        writePng(kGolden, picture.width(), picture.height(), actual);
        GTEST_SKIP() << "blessed " << kGolden;
    }

    const std::optional<platform::DecodedPicture> expected =
        platform::pictureDecoder().decode(readFile(kGolden));
    ASSERT_TRUE(expected) << "no expected picture at " << kGolden;
    ASSERT_EQ(expected->width, picture.width());
    ASSERT_EQ(expected->height, picture.height());

    std::vector<std::uint8_t> difference(actual.size(), 0);
    int mismatches = 0, largest = 0;
    for (std::size_t p = 0; p < actual.size(); p += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual[p + c]) - int(expected->rgba[p + c])));
        largest = std::max(largest, worst);
        mismatches += worst > kChannelTolerance;
        difference[p] = difference[p + 1] = difference[p + 2] = static_cast<std::uint8_t>(worst);
        difference[p + 3] = 0xFF;
    }
    const int allowed = static_cast<int>(kMismatchShare * picture.width() * picture.height());
    if (mismatches > allowed) {
        const std::filesystem::path build(TAVOLLE_BINARY_DIR);
        writePng(build / "text_line-actual.png", picture.width(), picture.height(), actual);
        writePng(build / "text_line-difference.png", picture.width(), picture.height(), difference);
    }
    EXPECT_LE(mismatches, allowed) << mismatches << " pixels differ by more than "
                                   << kChannelTolerance << " (largest " << largest
                                   << "); actual and difference written to " TAVOLLE_BINARY_DIR;
}

} // namespace
} // namespace tavolle
