#pragma once
// The title screen's own pictures: each still picture or animation sheet is loaded once for
// the title screen and its mask merged into it, so that the parts draw it with its soft edges.
// A missing picture or mask leaves the part drawing nothing (or the picture without its
// mask): the title stays usable.

#include "graphics/animation.h"
#include "graphics/surface.h"

#include <string>
#include <string_view>

namespace tavolle {

class ArchiveSet;

// A picture's mask: its base name followed by "-msk.fil".
std::string MaskNameOf(std::string_view picture);

struct MaskedPicture {
    Surface surface;
    // False when the picture cannot be read; a mask that is missing only leaves it plain.
    bool Load(const ArchiveSet& set, std::string_view name, bool masked);
    bool loaded() const { return !surface.empty(); }
};

struct MaskedAnimation {
    Surface sheet;
    Animation animation;
    bool valid = false;
    // The animation, its sheet and the sheet's mask "<animation base>-msk.fil".
    bool Load(const ArchiveSet& set, std::string_view name);
};

} // namespace tavolle
