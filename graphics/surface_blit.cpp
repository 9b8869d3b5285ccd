#include "graphics/surface.h"

namespace tavolle {

void Surface::Blit(Surface&, int, int, const Rect&, int, int) const {}
void Surface::StretchBlit(Surface&, const Rect&, const Rect&, int, int) const {}
void Surface::AlphaBlit(Surface&, int, int, const Rect&, int, int) const {}
void Surface::AlphaStretchBlit(Surface&, const Rect&, const Rect&, int, int) const {}
void Surface::ThresholdBlit(Surface&, int, int, const Rect&, int, int) const {}

} // namespace tavolle
