// Glyphs of any size, weight and character code a damaged script could ask for, through the
// FreeType font service and into a glyph sprite's render surface: the boxes must hold what
// they say and nothing may be written outside the surface.

#include "graphics/surface.h"
#include "persist/config.h"
#include "platform/bytes.h"
#include "platform/font.h"
#include "text/glyph_sprite.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavolle;
    if (size < 8) return 0;
    const auto word = [&](std::size_t at) { return platform::loadI16(data + at); };
    // Sizes beyond a few hundred pixels only make the run slow; the service clamps them anyway.
    const platform::FontRequest request{"", word(0) % 300, word(2) % 300, word(4)};
    const std::uint16_t code = platform::loadU16(data + 6);

    const platform::Glyph g = platform::fontService().glyph(request, code);
    if (g.width < 0 || g.height < 0 || g.stride != platform::coverageStride(g.width) ||
        g.coverage.size() != std::size_t(g.stride) * std::size_t(g.height))
        std::abort();
    for (std::uint8_t v : g.coverage)
        if (v > 64) std::abort();

    static bool configured = (SetConfigDefaults(config), true);
    (void)configured;
    config.boldFont = data[0] & 1;
    config.gradientFont = data[1] & 1;
    Surface surface(24, 24, false);
    surface.SetHasAlpha();
    const std::string text(reinterpret_cast<const char*>(data + 6), 2);
    GlyphRecord record{.x = word(0) % 40,
                       .y = word(2) % 40,
                       .cellSize = request.width * 2 + 2,
                       .fontHeight = request.height,
                       .text = text};
    GlyphSprite glyph;
    glyph.Create(paramOf(&record));
    glyph.surface = &surface;
    glyph.Render();
    if (const Cel* cel = glyph.cel()) {
        const Rect r{cel->source().left, cel->source().top, cel->source().right,
                     cel->source().bottom};
        if (r.left < 0 || r.top < 0 || r.right > surface.width() || r.bottom > surface.height() ||
            r.right < r.left || r.bottom < r.top)
            std::abort();
    }
    return 0;
}
