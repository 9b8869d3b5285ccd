#pragma once
// The sound recipes of the demo game (demo/sound/*.toml): short sounds written note by note
// (WAV), pieces of music with their loop points (Ogg Vorbis, the loop start also in the
// file's LOOPSTART comment) and the characters' voices (Ogg Vorbis).

#include "tools/demo_gen/art_recipes.h"

namespace tavolle::demo {

bool makeSounds(const std::vector<RecipeFile>& files, Stage& stage,
                std::vector<std::string>& problems);

} // namespace tavolle::demo
