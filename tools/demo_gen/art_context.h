#pragma once
// What the art recipes share while they are painted: the palette, the pictures made so far
// (a recipe may draw another picture, such as a thumbnail of a scene), the characters, and
// where problems are reported.

#include "tools/demo_gen/canvas.h"
#include "tools/demo_gen/figure.h"
#include "tools/toml_reader/toml_reader.h"

#include <map>
#include <string>

namespace tavolle::demo {

struct ArtContext {
    std::map<std::string, Rgba, std::less<>> palette;
    std::map<std::string, Canvas, std::less<>> pictures; // by game file name
    std::map<std::string, FigureStyle, std::less<>> figures;
};

// A colour of a recipe: "#RRGGBB", "#RRGGBBAA" or "@name" from the palette; reported and
// nullopt when it is neither.
std::optional<Rgba> colourOf(toml_reader::Fields& fields, std::string_view key,
                             const ArtContext& context);
std::optional<Rgba> colourFrom(const std::string& text, const toml::node& where,
                               toml_reader::Problems& problems, const ArtContext& context);

// Paints a list of layers (the "layers" key of a recipe) onto the canvas.
void paintLayers(Canvas& canvas, toml_reader::Fields& recipe, ArtContext& context);

} // namespace tavolle::demo
