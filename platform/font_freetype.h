#pragma once
// The font service on FreeType (outlines to coverage) and fontconfig (finding faces).
//
// A font is sized the way the game's text was designed for: a positive height is the cell
// (the face's Windows ascent + descent), the width is that of a half-width character, which for
// a Chinese face is half the advance of an ideograph. A weight at least 200 above the face's
// own is drawn with strokes widened horizontally (at least one pixel), as faces without a heavy
// style are widened elsewhere. Glyphs are hinted lightly (vertically only), which keeps them
// crisp without bending their shapes.
//
// Faces are opened once and kept; each request sets its size on the shared face.

#include <memory>

#include "platform/font.h"

namespace tavolle::platform {

class FreeTypeFontService final : public FontService {
  public:
    FreeTypeFontService();
    ~FreeTypeFontService() override;
    FreeTypeFontService(const FreeTypeFontService&) = delete;
    FreeTypeFontService& operator=(const FreeTypeFontService&) = delete;

    Glyph glyph(const FontRequest& request, std::uint16_t code) override;
    std::vector<FontFamily> families() override;
    std::string resolvedFace(std::string_view face) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavolle::platform
