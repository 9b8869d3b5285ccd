#pragma once
// Gaiji: three characters that are drawn from pictures instead of the font, in one set of
// pictures per cell size. Each picture becomes a grey map of coverage values 0..64.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/glyph_raster.h"

namespace tavolle {

class ArchiveSet;

inline constexpr int kGaijiNumbers = 3; // characters
inline constexpr int kGaijiSets = 3;    // cell sizes
// The cell sizes of the sets A, B and C.
inline constexpr std::array<int, kGaijiSets> kGaijiCellSizes = {20, 14, 28};
// Shown when the pictures cannot be read; start-up then ends.
inline constexpr std::string_view kGaijiMessage = "外文字体";

// Which gaiji (1..3) the GBK character is: "－" (A3 AD), 82 B4 and 82 ED; 0 for any other.
int GaijiNumber(std::string_view character);
// Which set (0..2) draws a cell size; -1 for a size without one.
int GaijiSet(int cellSize);
// The picture of a set and number: "GaijiFont%02d%c.bmp", letters A..C.
std::string GaijiFileName(int set, int number);

class GaijiGlyphs {
  public:
    // Reads the nine pictures through the archive set. False when any is missing, unreadable
    // or not as wide as its set's cell size; the maps are then all empty and `failedName`, when
    // given, names the first such picture.
    [[nodiscard]] bool Load(const ArchiveSet& set, std::string* failedName = nullptr);
    // The map for a character at a cell size: width `cellSize`, at most `fontHeight` rows (the
    // picture's rows, if it has fewer). Empty values when there is none.
    CoverageMap Find(int cellSize, int fontHeight, std::string_view character) const;

    struct Map {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> values; // width x height, rows from the top
    };
    // Index 3 x set + number - 1.
    std::array<Map, kGaijiSets * kGaijiNumbers> maps;
};

// The program's gaiji, loaded at start-up. Process-wide because every glyph of every text
// reads them.
extern GaijiGlyphs gaijiGlyphs;

} // namespace tavolle
