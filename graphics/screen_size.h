#pragma once
// The size of the picture the whole game is composed in: the back buffer, the post effects'
// work surface and the captures of the transitions.

namespace tavolle {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

} // namespace tavolle
