#pragma once
// The art recipes of the demo game (demo/art/*.toml): pictures, animations with their
// sheets and masks, standing pictures and faces of the characters, thumbnails and the
// gaiji glyphs, all painted from their descriptions into the staging folder.

#include "tools/demo_gen/recipe_files.h"
#include "tools/demo_gen/stage.h"

#include <string>
#include <vector>

namespace tavolle::demo {

// Paints everything the files describe. The palettes and figures of all files are known to
// every file; the rest is made file by file, in the order given. False when a recipe has
// problems (they are appended) or a file cannot be written.
bool makeArt(const std::vector<RecipeFile>& files, Stage& stage,
             std::vector<std::string>& problems);

} // namespace tavolle::demo
