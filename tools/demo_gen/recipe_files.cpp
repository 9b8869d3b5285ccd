/*
 * Parses recipe files into documents paired with their problem reporters, and reads the words a
 * recipe repeats over.
 */
#include "tools/demo_gen/recipe_files.h"

namespace tavolle::demo {

std::vector<RecipeDocument> readRecipes(const std::vector<RecipeFile>& files,
                                        std::vector<std::string>& problems) {
    std::vector<RecipeDocument> documents;
    for (const RecipeFile& file : files) {
        auto report = std::make_unique<toml_reader::Problems>(file.name, problems);
        if (auto doc = toml_reader::parseDocument(file.text, *report))
            documents.push_back({std::move(report), std::move(*doc)});
    }
    return documents;
}

std::vector<std::string> eachWord(const toml::table& recipe, toml_reader::Problems& problems) {
    toml_reader::Fields f(recipe, "a recipe", problems);
    // Every key is accepted first, because only `each` is looked at here.
    for (const auto& [key, value] : recipe)
        f.accept(key.str());
    if (!f.has("each")) return {std::string()};
    // An unreadable `each` gives no words, unlike a missing one.
    return f.texts("each").value_or(std::vector<std::string>{});
}

} // namespace tavolle::demo
