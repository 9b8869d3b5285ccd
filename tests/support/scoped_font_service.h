#pragma once
// A font service (usually the font double) installed for the life of the object; the
// FreeType one comes back afterwards, also when a test ends early on a failed assertion.

#include "platform/font.h"

namespace tavolle::test {

class ScopedFontService {
  public:
    explicit ScopedFontService(platform::FontService& service) {
        platform::setFontService(&service);
    }
    ~ScopedFontService() { platform::setFontService(nullptr); }
    ScopedFontService(const ScopedFontService&) = delete;
    ScopedFontService& operator=(const ScopedFontService&) = delete;
};

} // namespace tavolle::test
