// The desktop's pointer shown and hidden by more than one owner: each Hide is undone by one
// Show, however the owners' calls interleave, and only the count's crossings reach the window.

#include "controls/system_pointer.h"
#include "platform/fakes/fake_window_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavolle::controls {
namespace {

TEST(SystemPointer, EachHideIsUndoneByOneShow) {
    const struct {
        const char* what;
        std::string calls; // S show, H hide
        bool shown;
    } cases[] = {
        {"the desktop's start", "", true},
        {"the game's pointer inside the window", "H", false},
        {"the cover over it", "HS", true},
        {"the cover gone again", "HSH", false},
        {"the cover while the mouse is outside", "HSS", true},
        {"and gone, the mouse still outside", "HSSH", true},
        {"two hides need two shows", "HHS", false},
        {"a show ahead of its hide", "SH", true},
    };
    for (const auto& c : cases) {
        platform::FakeWindowSystem windows;
        std::unique_ptr<platform::NativeWindow> window = windows.createWindow("", {800, 600});
        SystemPointer desktop(window.get());
        for (char call : c.calls)
            call == 'S' ? desktop.Show() : desktop.Hide();
        EXPECT_EQ(window->systemPointerShown(), c.shown) << c.what;
        EXPECT_EQ(desktop.shown(), c.shown) << c.what;
    }
}

TEST(SystemPointer, WithoutAWindowItOnlyCounts) {
    SystemPointer desktop(nullptr);
    desktop.Hide();
    desktop.Hide();
    desktop.Show();
    EXPECT_EQ(desktop.count(), -1);
    EXPECT_FALSE(desktop.shown());
}

} // namespace
} // namespace tavolle::controls
