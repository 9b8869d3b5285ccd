#include "graphics/blit_internal.h"

namespace tavolle::blit {
namespace {

bool hasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}

// The path every copy and fill takes; the fastest one the processor has unless a test or
// benchmark asks for another.
BlitPath& currentPath() {
    static BlitPath path = fastestBlitPath();
    return path;
}

} // namespace

bool blitPathSupported(BlitPath path) {
    return path != BlitPath::Avx2 || hasAvx2();
}

BlitPath fastestBlitPath() {
    return hasAvx2() ? BlitPath::Avx2 : BlitPath::Sse2;
}

BlitPath blitPath() {
    return currentPath();
}

void setBlitPath(BlitPath path) {
    if (blitPathSupported(path)) currentPath() = path;
}

const SimdRows& simdRowsOf(BlitPath path) {
    return path == BlitPath::Avx2 && hasAvx2() ? avx2Rows() : sse2Rows();
}

void drawCopy(const CopyJob& job, Family family, int mode, bool keyed, const PixelArgs& args) {
    const Blend* blend = findBlend(family, mode, keyed);
    if (!blend) return;
    if (blitPath() == BlitPath::Reference)
        referenceCopy(job, *blend, args);
    else
        fastCopy(job, family, mode, keyed, *blend, args);
}

void drawFill(Surface& dest, const Rect& visible, FillKind kind, int mode, const PixelArgs& args) {
    const Blend* blend = findFillBlend(kind, mode);
    if (!blend || visible.empty()) return;
    if (blitPath() == BlitPath::Reference)
        referenceFill(dest, visible, *blend, args);
    else
        fastFill(dest, visible, mode, *blend, args);
}

} // namespace tavolle::blit
