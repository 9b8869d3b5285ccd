/*
 * Renders one line of GBK text into a picture in memory. RenderLine puts the preview's styles into
 * the global configuration, walks the characters to fix their cells, and makes a glyph sprite for
 * each, all sharing one render surface and drawing into the picture. RenderedLineSize repeats the
 * same walk without making surfaces, so a change to the layout must be made in both. OpaqueRgba
 * turns the finished picture into bytes for export.
 */
#include "text/text_preview.h"

#include <memory>
#include <vector>

#include "graphics/target_scope.h"
#include "persist/config.h"
#include "platform/gbk.h"
#include "text/glyph_sprite.h"

namespace tavolle {
namespace {

// The margin a text's render surface has around its text.
constexpr int kMargin = 8;

// Puts the configuration's styles back when the preview is done.
class StyleScope {
  public:
    // The initialisers save the old settings before the body overwrites them, and the destructor
    // restores them on every way out of the scope.
    explicit StyleScope(const TextStyle& style)
        : effect_(config.fontEffect), gradient_(config.gradientFont), bold_(config.boldFont) {
        config.fontEffect = style.decoration;
        config.gradientFont = style.gradient;
        config.boldFont = style.bold;
    }
    ~StyleScope() {
        config.fontEffect = effect_;
        config.gradientFont = gradient_;
        config.boldFont = bold_;
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

  private:
    std::int32_t effect_, gradient_, bold_;
};

} // namespace

LineSize RenderedLineSize(std::string_view gbk, const LinePreview& preview) {
    // A cell is at least 2 pixels, so that a single byte's half cell still advances the pen by
    // one.
    const int cell = std::max(2, preview.cellSize);
    // Counts in 64 bits, while RenderLine lays out in int. With cell 20, one double-byte and one
    // single-byte character give 8 + 20 + 10 + 8 = 46.
    std::int64_t pen = kMargin;
    for (std::size_t at = 0; at < gbk.size();) {
        const std::size_t length = platform::gbkCharLength(gbk, at);
        pen += length == 2 ? cell : cell / 2;
        at += length;
    }
    return {pen + kMargin, std::max(cell, preview.fontHeight) + 2 * kMargin};
}

Surface RenderLine(std::string_view gbk, const LinePreview& preview) {
    const StyleScope styles(preview.style);
    const int cell = std::max(2, preview.cellSize);
    // Lay the characters out cell by cell, as a text block places them.
    struct Placed {
        std::size_t at, length;
        int x;
    };
    std::vector<Placed> placed;
    int pen = kMargin;
    for (std::size_t at = 0; at < gbk.size();) {
        const std::size_t length = platform::gbkCharLength(gbk, at);
        placed.push_back({at, length, pen});
        pen += length == 2 ? cell : cell / 2;
        at += length;
    }
    const int width = pen + kMargin;
    const int height = std::max(cell, preview.fontHeight) + 2 * kMargin;

    Surface renderSurface(width, height, false);
    renderSurface.SetHasAlpha();
    Surface picture(width, height, false);
    picture.Fill(nullptr, preview.background);
    const TargetScope target(picture);

    // Declared before the glyphs, whose records point to it, so that it is destroyed after them.
    Task owner; // the text block, at the picture's corner
    std::vector<std::unique_ptr<GlyphSprite>> glyphs;
    for (const Placed& p : placed) {
        GlyphRecord record{.x = p.x,
                           .y = kMargin,
                           .cellSize = cell,
                           .fontHeight = preview.fontHeight,
                           .colour = preview.colour,
                           .text = gbk.substr(p.at, p.length),
                           .owner = &owner};
        auto glyph = std::make_unique<GlyphSprite>();
        glyph->Create(paramOf(&record));
        glyph->surface = &renderSurface;
        glyph->ShowNow();
        glyphs.push_back(std::move(glyph));
    }
    // All decorations come before any body; otherwise a glyph's border could cover the edge of its
    // left neighbour.
    for (auto& glyph : glyphs)
        glyph->DrawDecoration();
    for (auto& glyph : glyphs)
        glyph->Draw();
    return picture;
}

std::vector<std::uint8_t> OpaqueRgba(const Surface& picture) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(picture.pixels().size() * 4);
    for (Pixel p : picture.pixels()) {
        // The casts keep the low byte of each shift: 0x123456 becomes 12 34 56 FF, and the pixel's
        // own top byte is dropped.
        rgba.push_back(static_cast<std::uint8_t>(p >> 16));
        rgba.push_back(static_cast<std::uint8_t>(p >> 8));
        rgba.push_back(static_cast<std::uint8_t>(p));
        rgba.push_back(0xFF);
    }
    return rgba;
}

} // namespace tavolle
