#pragma once
// The names of the keys that can be assigned to the function keys, and the labels of assigned
// keys and buttons on the configuration page. Texts are GBK.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavolle {

// The name of the key with this scan code; empty for a key that cannot be assigned (Esc,
// Enter, Space, the arrows, the function keys, Shift, Ctrl, Alt and the rest).
std::string_view keyName(std::uint8_t scanCode);
inline bool hasKeyName(std::uint8_t scanCode) {
    return !keyName(scanCode).empty();
}

// "BUTTON%d" for a game-controller button number.
std::string buttonLabel(int button);

} // namespace tavolle
