/*
 * Loads title pictures and merges in their masks, reporting failure for the picture or animation
 * itself but not for a mask.
 */
#include "screens/title/title_pictures.h"

#include "graphics/surface_load.h"

#include <optional>
#include <vector>

namespace tavolle {

std::string MaskNameOf(std::string_view picture) {
    // "TitleLogo.bmp" gives "TitleLogo-msk.fil"; a name without a dot is kept whole.
    const std::size_t dot = picture.rfind('.');
    return std::string(picture.substr(0, dot)) + "-msk.fil";
}

bool MaskedPicture::Load(const ArchiveSet& set, std::string_view name, bool masked) {
    if (!tavolle::Load(surface, set, name, false)) return false;
    if (masked) (void)LoadMask(surface, set, MaskNameOf(name), false, false, false);
    return true;
}

bool MaskedAnimation::Load(const ArchiveSet& set, std::string_view name) {
    // Cleared first, so an early return cannot leave an older success standing.
    valid = false;
    const std::optional<std::vector<std::uint8_t>> file = Animation::ReadFile(set, name);
    if (!file) return false;
    const std::optional<std::string> sheetName = Animation::SheetName(*file);
    if (!sheetName || !tavolle::Load(sheet, set, *sheetName, false)) return false;
    (void)LoadMask(sheet, set, MaskNameOf(name), false, false, false);
    valid = animation.Parse(*file, &sheet, name);
    return valid;
}

} // namespace tavolle
