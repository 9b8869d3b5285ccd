/*
 * Turns pictures into coverage maps once and then serves them by character and cell size. Load
 * fills the maps set by set and Find reads them, both through the same index formula, so the two
 * must change together. Numbers count from 1 with 0 for no gaiji, while sets count from 0 with -1
 * for none.
 */
#include "text/gaiji.h"

#include <algorithm>
#include <cstdio>

#include "graphics/surface.h"
#include "graphics/surface_load.h"

namespace tavolle {
namespace {

// The characters in gaiji order, GBK.
constexpr std::array<std::string_view, kGaijiNumbers> kGaijiCharacters = {"\xA3\xAD", "\x82\xB4",
                                                                          "\x82\xED"};

// Coverage from a picture's red channel: 0..255 to 0..64.
std::uint8_t coverageOfRed(Pixel p) {
    // Rounds up, so even a red of 1 leaves a coverage of 1; 255 gives 258 >> 2 = 64.
    return static_cast<std::uint8_t>((((p >> 16) & 0xFF) + 3) >> 2);
}

} // namespace

GaijiGlyphs gaijiGlyphs;

int GaijiNumber(std::string_view character) {
    for (int i = 0; i < kGaijiNumbers; ++i)
        if (character == kGaijiCharacters[i]) return i + 1;
    return 0;
}

int GaijiSet(int cellSize) {
    for (int i = 0; i < kGaijiSets; ++i)
        if (kGaijiCellSizes[i] == cellSize) return i;
    return -1;
}

std::string GaijiFileName(int set, int number) {
    char name[32];
    // Set 1 with number 2 gives "GaijiFont02B.bmp".
    std::snprintf(name, sizeof name, "GaijiFont%02d%c.bmp", number, 'A' + set);
    return name;
}

bool GaijiGlyphs::Load(const ArchiveSet& archives, std::string* failedName) {
    for (int set = 0; set < kGaijiSets; ++set) {
        for (int number = 1; number <= kGaijiNumbers; ++number) {
            Surface picture;
            const std::string name = GaijiFileName(set, number);
            // A picture narrower or wider than its cell would be read past its rows.
            if (!tavolle::Load(picture, archives, name, false) ||
                picture.width() != kGaijiCellSizes[set]) {
                // Drops the maps already filled, so that a failed load leaves no partial set
                // behind.
                maps = {};
                if (failedName) *failedName = name;
                return false;
            }
            // The last picture, set 2 with number 3, goes to index 3 * 2 + 3 - 1 = 8.
            Map& map = maps[kGaijiNumbers * set + number - 1];
            map.width = picture.width();
            map.height = picture.height();
            map.values.resize(picture.pixels().size());
            std::transform(picture.pixels().begin(), picture.pixels().end(), map.values.begin(),
                           coverageOfRed);
        }
    }
    return true;
}

CoverageMap GaijiGlyphs::Find(int cellSize, int fontHeight, std::string_view character) const {
    const int set = GaijiSet(cellSize);
    const int number = GaijiNumber(character);
    if (set < 0 || number == 0) return {};
    const Map& map = maps[kGaijiNumbers * set + number - 1];
    if (map.values.empty()) return {};
    // The result only views the stored values, so it must not be used after the maps are loaded
    // again.
    return {map.values, map.width, std::clamp(fontHeight, 0, map.height), map.width};
}

} // namespace tavolle
