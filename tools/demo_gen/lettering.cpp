/*
 * Turns one line of text into a coverage mask. The text is converted to GBK and each character's
 * glyph is fetched and kept with its pen position, because the mask can be sized only once the
 * whole width is known. A second pass then copies the glyphs into it.
 */
#include "tools/demo_gen/lettering.h"

#include "platform/font.h"
#include "platform/gbk.h"
#include "text/text_style.h"

#include <algorithm>

namespace tavolle::demo {

Lettering letter(std::string_view utf8, const LetterStyle& style) {
    // The game's face, as its text is drawn: a font as high as the cell, half a cell wide.
    platform::FontRequest request = GlyphFont(style.size, style.size);
    request.weight = style.weight;
    const std::string gbk = platform::gbk(utf8);

    std::vector<std::pair<platform::Glyph, int>> glyphs; // and the pen x of each
    int pen = 0, ascent = style.size * 4 / 5;
    for (std::size_t at = 0; at < gbk.size();) {
        const std::size_t length = platform::gbkCharLength(gbk, at);
        std::uint16_t code = static_cast<std::uint8_t>(gbk[at]);
        // The first byte goes high: B0 A1 becomes 0xB0A1. The casts stop a negative char from
        // spreading its sign bits.
        if (length == 2) code = std::uint16_t(code << 8 | static_cast<std::uint8_t>(gbk[at + 1]));
        at += length;
        platform::Glyph glyph = platform::fontService().glyph(request, code);
        if (glyph.ascent > 0) ascent = glyph.ascent;
        const int advance = glyph.advance;
        glyphs.emplace_back(std::move(glyph), pen);
        pen += advance + style.spacing;
    }
    Lettering out;
    out.pad = std::max(4, style.size / 4);
    // Removes the spacing after the last character: three advances of 20 with spacing 2 give 66 -
    // 2 = 64.
    out.width = std::max(pen - style.spacing, 0);
    out.height = style.size;
    out.mask = Mask(out.width + 2 * out.pad, out.height + 2 * out.pad);
    for (const auto& [glyph, x] : glyphs) {
        const int left = out.pad + x + glyph.originX, top = out.pad + ascent - glyph.originY;
        for (int gy = 0; gy < glyph.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int mx = left + gx, my = top + gy;
                // Where glyphs overlap, the stronger coverage wins.
                if (mx >= 0 && my >= 0 && mx < out.mask.width() && my < out.mask.height())
                    out.mask.at(mx, my) = std::max(out.mask.at(mx, my), glyph.at(gx, gy) / 64.f);
            }
    }
    return out;
}

} // namespace tavolle::demo
