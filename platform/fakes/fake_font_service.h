#pragma once
// A font service driven by a test: every glyph request is recorded, and glyphs are boxes of
// known coverage unless the test sets one for a code.

#include <map>
#include <vector>

#include "platform/font.h"

namespace tavolle::platform {

class FakeFontService final : public FontService {
  public:
    struct Request {
        FontRequest request;
        std::uint16_t code = 0;
    };

    // Unless set here, a glyph is a box of full coverage (64), request.width x 2 wide for a
    // double-byte code and request.width for a single byte (request.height when width is 0),
    // request.height high, at origin (0, ascent) with ascent = request.height * 4 / 5, advancing
    // by its width.
    std::map<std::uint16_t, Glyph> glyphs;
    std::vector<FontFamily> familyList;
    // What resolvedFace answers; the face asked for when empty.
    std::string standIn;
    std::vector<Request> requests;

    Glyph glyph(const FontRequest& request, std::uint16_t code) override;
    std::vector<FontFamily> families() override { return familyList; }
    std::string resolvedFace(std::string_view face) override {
        return standIn.empty() ? std::string(face) : standIn;
    }
};

// A glyph of that size whose coverage at (x, y) is value(x, y).
template <class F> Glyph makeGlyph(int width, int height, F value) {
    Glyph g;
    g.width = width;
    g.height = height;
    g.stride = coverageStride(width);
    g.advance = width;
    g.coverage.assign(std::size_t(g.stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            g.coverage[std::size_t(y) * g.stride + x] = static_cast<std::uint8_t>(value(x, y));
    return g;
}

} // namespace tavolle::platform
