// A line of Chinese text rendered through the real font service and the glyph sprites,
// compared with the expected picture in tests/golden.
//
// FreeType versions round coverage and hint stems a little differently, so a pixel matches
// when each of its channels is within 40 of the expected one, and the picture matches when no
// more than 2 % of its pixels do not (support/golden.h: the pictures written on a mismatch,
// re-blessing with TAVOLLE_BLESS=1).

#include "text/text_preview.h"

#include <gtest/gtest.h>

#include "persist/config.h"
#include "platform/gbk.h"
#include "support/golden.h"

namespace tavolle {
namespace {

constexpr test::GoldenTolerance kFontRounding{.channel = 40, .share = 0.02};

TEST(TextPreview, AChineseLineLooksAsExpected) {
    SetConfigDefaults(config); // the built-in face, which stands in by the installed Chinese face
    LinePreview preview;
    preview.background = 0x406080;
    preview.style = {DecorationBorder, true, false};
    const Surface picture = RenderLine(platform::gbk("春眠不觉晓，处处闻啼鸟。Ab 12"), preview);
    test::ExpectGolden("text_line", picture.width(), picture.height(), OpaqueRgba(picture),
                       kFontRounding);
}

} // namespace
} // namespace tavolle
