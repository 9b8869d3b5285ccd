#pragma once
// Expected pictures: a picture a test made is compared with tests/golden/<name>.png.
//
// A pixel matches when each of its channels is within the tolerance's `channel` of the
// expected one, and the picture matches when no more than its `share` of pixels do not; both
// are 0 unless a font library's rounding makes a tolerance necessary. On a mismatch the actual
// picture and a difference picture (the largest channel difference of each pixel, as grey) are
// written beside the build as <name>-actual.png and <name>-difference.png, and the test says
// how many pixels differ and by how much. Re-blessing is an explicit step: run the test with
// TAVOLLE_BLESS=1, which writes the expected picture instead and skips the comparison.
//
// Pictures are opaque RGBA bytes, rows from the top (text/text_preview.h: OpaqueRgba).

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/picture_decoder.h"
#include "support/host_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tavolle::test {

struct GoldenTolerance {
    int channel = 0;
    double share = 0.0;
};

inline bool Blessing() {
    const char* bless = std::getenv("TAVOLLE_BLESS");
    return bless && std::string(bless) == "1";
}

inline void ExpectGolden(const std::string& name, int width, int height,
                         const std::vector<std::uint8_t>& actual, GoldenTolerance tolerance = {}) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(TAVOLLE_SOURCE_DIR) / "tests/golden" / (name + ".png");
    const auto writePng = [&](const fs::path& path, const std::vector<std::uint8_t>& rgba) {
        ASSERT_TRUE(platform::writeFileAtomicHost(path, platform::encodePng(width, height, rgba)))
            << path;
    };
    if (Blessing()) {
        writePng(golden, actual);
        GTEST_SKIP() << "blessed " << golden;
    }

    const std::optional<platform::DecodedPicture> expected =
        platform::pictureDecoder().decode(readFile(golden));
    ASSERT_TRUE(expected) << "no expected picture at " << golden << " (TAVOLLE_BLESS=1 makes it)";
    ASSERT_EQ(expected->width, width) << golden;
    ASSERT_EQ(expected->height, height) << golden;

    std::vector<std::uint8_t> difference(actual.size(), 0);
    int mismatches = 0, largest = 0;
    for (std::size_t p = 0; p + 3 < actual.size(); p += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual[p + c]) - int(expected->rgba[p + c])));
        largest = std::max(largest, worst);
        mismatches += worst > tolerance.channel;
        difference[p] = difference[p + 1] = difference[p + 2] = static_cast<std::uint8_t>(worst);
        difference[p + 3] = 0xFF;
    }
    const int allowed = static_cast<int>(tolerance.share * width * height);
    if (mismatches > allowed) {
        const fs::path build(TAVOLLE_BINARY_DIR);
        writePng(build / (name + "-actual.png"), actual);
        writePng(build / (name + "-difference.png"), difference);
    }
    EXPECT_LE(mismatches, allowed)
        << name << ": " << mismatches << " of " << width * height << " pixels differ by more than "
        << tolerance.channel << " (largest " << largest << "); actual and difference "
        << "written to " TAVOLLE_BINARY_DIR;
}

} // namespace tavolle::test
