/*
 * Looks a requested code up in the test's table first and builds a box when it is not there; both
 * kinds are logged.
 */
#include "platform/fakes/fake_font_service.h"

#include <algorithm>

namespace tavolle::platform {

Glyph FakeFontService::glyph(const FontRequest& request, std::uint16_t code) {
    requests.push_back({request, code});
    if (auto it = glyphs.find(code); it != glyphs.end()) return it->second;
    const int height = std::max(1, request.height);
    // With height 16 and width 0, code 0x41 gives a box 16 wide and 0x100 one 32 wide, both with
    // ascent 12.
    const int unit = request.width > 0 ? request.width : height;
    Glyph g = makeGlyph(code > 0xFF ? 2 * unit : unit, height, [](int, int) { return 64; });
    g.ascent = height * 4 / 5;
    g.originY = g.ascent;
    return g;
}

} // namespace tavolle::platform
