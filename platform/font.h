#pragma once
// Fonts: anti-aliased glyphs of the game's text and the list of installed font families.
//
// A glyph is asked for by its GBK character code (a double-byte character is lead byte x 256 +
// trail byte) in a font given by face name, cell height, average character width and weight,
// and comes back as a box of coverage values 0..64 (65 levels, 64 = fully covered) with its
// size, its position against the pen and the baseline, and the pen's advance. Glyphs are always
// drawn from the face's outlines, never from bitmaps the face may carry.
//
// Face names are GBK, like every text of the game. A face that is not installed is replaced by
// an installed Chinese face, so text always shows.
//
// One implementation on FreeType and fontconfig (font_freetype.h), one double for tests
// (fakes/fake_font_service.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::platform {

// Weights on the usual 100..900 scale.
inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightHeavy = 900;

// Character sets a family can draw, by their customary numbers.
inline constexpr int kCharsetAnsi = 0;
inline constexpr int kCharsetShiftJis = 128;
inline constexpr int kCharsetHangul = 129;
inline constexpr int kCharsetGb2312 = 134;
inline constexpr int kCharsetBig5 = 136;

// What a caller asks the font service for: a face by name, a cell size and a weight. The
// service draws it with the installed font that matches best.
struct FontRequest {
    std::string face; // GBK family name
    // Cell height in pixels (ascent + descent); a negative value is the em height instead.
    int height = 0;
    // Average character width in pixels: the width of a half-width character, so a full-width
    // (Chinese) character is about twice as wide. 0 keeps the face's own proportions.
    int width = 0;
    int weight = kFontWeightNormal;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct Glyph {
    // The black box: the smallest rectangle holding every covered pixel.
    int width = 0;
    int height = 0;
    int stride = 0; // bytes from one row of coverage to the next: width rounded up to 4
    // The box's left edge right of the pen, and its top edge above the baseline.
    int originX = 0;
    int originY = 0;
    int advance = 0;                    // how far the pen moves on
    int ascent = 0;                     // the font's ascent: baseline below the top of the cell
    std::vector<std::uint8_t> coverage; // stride x height values 0..64, rows from the top

    std::uint8_t at(int x, int y) const { return coverage[std::size_t(y) * stride + x]; }
};

// Stride of a coverage box of that width: rows start on 4-byte boundaries.
constexpr int coverageStride(int width) {
    return (width + 3) & ~3;
}

struct FontFamily {
    std::string name;          // GBK, as a FontRequest names it
    std::vector<int> charsets; // kCharset* values the family covers, ascending
    bool fixedPitch = false;   // every character advances by the same width
    bool outline = false;      // drawn from scalable outlines

    bool supports(int charset) const;
    friend bool operator==(const FontFamily&, const FontFamily&) = default;
};

class FontService {
  public:
    virtual ~FontService() = default;

    // The glyph of the character. A character the face cannot draw (or a code that is no
    // character) gives an empty box as wide as its advance: nothing shows, the text goes on.
    virtual Glyph glyph(const FontRequest& request, std::uint16_t code) = 0;
    // The installed families, each once, sorted by name (bytes), so the list is the same on
    // every run.
    virtual std::vector<FontFamily> families() = 0;
    // The family a request for this face name is drawn with (GBK): the face itself when it is
    // installed, else the Chinese face that stands in for it; empty when there is none.
    virtual std::string resolvedFace(std::string_view face) = 0;
};

// The service the game draws text with: the FreeType one unless a test installed another.
// Process-wide because glyphs are rendered deep inside the text tasks, far from where services
// are handed down; the real service keeps only caches.
FontService& fontService();
// Installs a service (not owned; it must outlive its use), or the FreeType one again with null.
void setFontService(FontService* service);

// The character a GBK code stands for, as a Unicode code point; 0 when the code is no
// character (a lone lead byte, an unassigned pair).
char32_t gbkCodeToUnicode(std::uint16_t code);

} // namespace tavolle::platform
