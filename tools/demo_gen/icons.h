#pragma once
// The small pictures of the interface drawn as shapes: arrows, play and stop, a tick, a pin,
// a speaker, a heart, a note, stars.

#include "tools/demo_gen/shapes.h"

#include <optional>
#include <string_view>

namespace tavolle::demo {

// The icon of that name centred on `centre`, about `size` pixels across; nullopt for a name
// that is not an icon.
std::optional<ShapePtr> icon(std::string_view name, Point centre, float size);

// The names, for messages.
std::string_view iconNames();

} // namespace tavolle::demo
