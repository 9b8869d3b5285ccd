/*
 * Chooses the blitter path and sends placed copies and fills down it. The first call that reads or
 * changes the current path settles the starting one from the environment, and a later change
 * applies to the draws that follow, since the whole process shares one variable. Both draw
 * functions look up the blend before testing the path, so a mode that the family or fill kind
 * lacks draws nothing on either path.
 */
#include "graphics/blit_internal.h"

#include <cstdio>
#include <cstdlib>

namespace tavolle::blit {
namespace {

bool hasAvx2() {
#if TAVOLLE_BLIT_X86
    // The comma expression runs the CPU detection before the query that depends on it, and the
    // static keeps the answer, so later calls cost no detection.
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
#else
    return false;
#endif
}

// The path every copy and fill takes: the one TAVOLLE_BLIT names, else the fastest one the
// processor has, unless a test or benchmark asks for another.
BlitPath& currentPath() {
    // Starts as a copy of the default, so switching paths leaves defaultBlitPath's answer
    // unchanged.
    static BlitPath path = defaultBlitPath();
    return path;
}

} // namespace

const char* blitPathName(BlitPath path) {
    switch (path) {
    case BlitPath::Reference:
        return "reference";
    case BlitPath::Sse2:
        return "sse2";
    case BlitPath::Avx2:
        return "avx2";
    }
    return "reference";
}

std::optional<BlitPath> blitPathNamed(std::string_view name) {
    // The match is exact and case-sensitive: "avx2" is found, "AVX2" gives nullopt.
    for (BlitPath path : {BlitPath::Reference, BlitPath::Sse2, BlitPath::Avx2})
        if (name == blitPathName(path)) return path;
    return std::nullopt;
}

bool blitPathSupported(BlitPath path) {
    switch (path) {
    case BlitPath::Reference:
        return true;
    case BlitPath::Sse2:
        // Used as an expression here, so the macro must be defined as a number on non-x86 builds
        // too.
        return TAVOLLE_BLIT_X86 != 0;
    case BlitPath::Avx2:
        return hasAvx2();
    }
    return false;
}

BlitPath fastestBlitPath() {
    return hasAvx2()                           ? BlitPath::Avx2
           : blitPathSupported(BlitPath::Sse2) ? BlitPath::Sse2
                                               : BlitPath::Reference;
}

BlitPath blitPathForSetting(const char* setting) {
    if (!setting || !*setting) return fastestBlitPath();
    const std::optional<BlitPath> named = blitPathNamed(setting);
    if (!named) {
        std::fprintf(stderr,
                     "TAVOLLE_BLIT=%s is not a blitter path (reference, sse2 or avx2); using %s\n",
                     setting, blitPathName(fastestBlitPath()));
        return fastestBlitPath();
    }
    if (!blitPathSupported(*named)) {
        std::fprintf(stderr, "TAVOLLE_BLIT=%s: this processor has no %s path; using %s\n", setting,
                     setting, blitPathName(fastestBlitPath()));
        return fastestBlitPath();
    }
    return *named;
}

BlitPath defaultBlitPath() {
    static const BlitPath path = blitPathForSetting(std::getenv("TAVOLLE_BLIT"));
    return path;
}

BlitPath blitPath() {
    return currentPath();
}

void setBlitPath(BlitPath path) {
    if (blitPathSupported(path)) currentPath() = path;
}

#if TAVOLLE_BLIT_X86
const SimdRows& simdRowsOf(BlitPath path) {
    // Anything but a supported Avx2 gets the SSE2 rows, Reference included.
    return path == BlitPath::Avx2 && hasAvx2() ? avx2Rows() : sse2Rows();
}
#endif

void drawCopy(const CopyJob& job, Family family, int mode, bool keyed, const PixelArgs& args) {
    const Blend* blend = findBlend(family, mode, keyed);
    if (!blend) return;
#if TAVOLLE_BLIT_X86
    if (blitPath() != BlitPath::Reference) return fastCopy(job, family, mode, keyed, *blend, args);
#endif
    referenceCopy(job, *blend, args);
}

void drawFill(Surface& dest, const Rect& visible, FillKind kind, int mode, const PixelArgs& args) {
    const Blend* blend = findFillBlend(kind, mode);
    if (!blend || visible.empty()) return;
#if TAVOLLE_BLIT_X86
    if (blitPath() != BlitPath::Reference) return fastFill(dest, visible, mode, *blend, args);
#endif
    referenceFill(dest, visible, *blend, args);
}

} // namespace tavolle::blit
