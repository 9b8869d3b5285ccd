#pragma once

// The blitter's inside: a copy or fill is first placed (graphics/blit_geometry.h), then handed
// to one of two interchangeable paths, the reference (one formula per mode, pixel by pixel,
// graphics/blit_reference.cpp) and the fast path (row kernels chosen once per call,
// graphics/blit_fast.cpp, x86 only). TAVOLLE_BLIT=reference|sse2|avx2 picks the path the
// program starts on; tests and benchmarks switch between them with setBlitPath.

#include <optional>
#include <string_view>

#include "graphics/blit_geometry.h"
#include "graphics/blit_rows.h"
#include "graphics/surface.h"

namespace tavolle::blit {

// The five copy operations; each has its own table of modes.
enum class Family { Blit, Stretch, Alpha, AlphaStretch, Threshold };
// The two kinds of fill: rectangles and lines have different mode lists.
enum class FillKind { Rect, Line };

// A placed copy: the visible destination rectangle and the source pixel of each of its pixels.
struct CopyJob {
    const Surface* source = nullptr;
    Surface* dest = nullptr;
    int x = 0, y = 0, width = 0, height = 0; // visible destination rectangle
    SourceAxis columns, rows;
};

// A blend formula: the new value of destination pixel d under source pixel s (fills pass 0).
using Formula = Pixel (*)(Pixel s, Pixel d, const PixelArgs& args);

// The formula of a mode and the same formula as a row, for the fast path of modes without a
// vectorised row.
struct Blend {
    Formula pixel = nullptr;
    SourceRow row = nullptr;
    FillRow fill = nullptr;
};

// The blend of a mode in a family for an opaque or colour-keyed source; null when the family
// does not have the mode.
const Blend* findBlend(Family family, int mode, bool keyed);
const Blend* findFillBlend(FillKind kind, int mode);

// Runs a placed copy or fill on the current path.
void drawCopy(const CopyJob& job, Family family, int mode, bool keyed, const PixelArgs& args);
void drawFill(Surface& dest, const Rect& visible, FillKind kind, int mode, const PixelArgs& args);

// The two paths, each given the blend found above.
void referenceCopy(const CopyJob& job, const Blend& blend, const PixelArgs& args);
void referenceFill(Surface& dest, const Rect& visible, const Blend& blend, const PixelArgs& args);
void fastCopy(const CopyJob& job, Family family, int mode, bool keyed, const Blend& blend,
              const PixelArgs& args);
void fastFill(Surface& dest, const Rect& visible, int mode, const Blend& blend,
              const PixelArgs& args);

// Modes with one implementation for both paths: they need neighbours or whole blocks.
// blur: sourceArea is the source rectangle cut to the source surface.
void blurCopy(const CopyJob& job, const Rect& sourceArea);
// mosaic: (originX, originY) is the unclipped destination of srcRect's top-left corner.
void mosaicCopy(const CopyJob& job, int originX, int originY, const Rect& srcRect, int mode,
                int blockLevel);

// The paths: the reference everywhere, the vectorised rows on x86 processors.
enum class BlitPath { Reference, Sse2, Avx2 };
const char* blitPathName(BlitPath path); // "reference", "sse2", "avx2"
std::optional<BlitPath> blitPathNamed(std::string_view name);
bool blitPathSupported(BlitPath path);
BlitPath fastestBlitPath();
// The path a setting of TAVOLLE_BLIT asks for: the fastest when unset or empty; a name that is
// no path or a path this processor lacks says so on standard error and gives the fastest.
BlitPath blitPathForSetting(const char* setting);
// The path the program starts on: TAVOLLE_BLIT's, read once.
BlitPath defaultBlitPath();
BlitPath blitPath();
void setBlitPath(BlitPath path); // ignored unless supported
#if TAVOLLE_BLIT_X86
const SimdRows& simdRowsOf(BlitPath path); // Sse2 or Avx2
#endif

} // namespace tavolle::blit
