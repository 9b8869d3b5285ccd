#pragma once
// The picture of a StandInfo record: its body (the first cel of the body animation), the
// expression overlay and the mask, drawn in the colours of the scene.

#include "graphics/rect.h"
#include "screens/scene/effect_modes.h"

namespace tavolle {

class ArchiveSet;
class Surface;
struct StandRecord;

// The stage the parts are placed on: the screen, with the body standing on its bottom edge
// centred on x = 400.
inline constexpr int kStageCentreX = 400;
inline constexpr int kStageBottom = 600;

// Composes the record's picture into `picture` (replacing what it held) with `blend`, and
// gives where it stands on the stage. The body cel fills its rectangle on the stage: its hot
// spot places it horizontally, while vertically the cel's bottom row always sits on the
// stage's bottom edge, whatever the hot spot's y says. False (picture empty) when the body
// animation or its first cel is missing; a missing overlay or mask is left out.
bool ComposeStandPicture(const StandRecord& record, const ArchiveSet& set, const EffectBlend& blend,
                         Surface& picture, Rect& stageRect);

} // namespace tavolle
