/*
 * Changes the count first, then lets Apply compare the result with the window's actual state and
 * switch only on a difference.
 */
#include "controls/system_pointer.h"

#include "platform/window_system.h"

namespace tavolle::controls {

void SystemPointer::Show() {
    ++count_;
    Apply();
}

void SystemPointer::Hide() {
    --count_;
    Apply();
}

void SystemPointer::Apply() {
    if (window_ && window_->systemPointerShown() != shown()) window_->showSystemPointer(shown());
}

} // namespace tavolle::controls
