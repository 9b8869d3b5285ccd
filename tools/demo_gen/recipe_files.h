#pragma once
// The recipe files of the demo game, read as TOML documents, each with the reporter of its
// problems (which names the file).

#include "tools/toml_reader/toml_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::demo {

struct RecipeFile {
    std::string name; // for messages
    std::string text;
};

struct RecipeDocument {
    std::unique_ptr<toml_reader::Problems> problems;
    toml::table document;
};

// The files that read as TOML; the syntax errors of the others are appended to `problems`.
std::vector<RecipeDocument> readRecipes(const std::vector<RecipeFile>& files,
                                        std::vector<std::string>& problems);

// A choice the recipe names in a word (a voice, a blend), looked up by `lookup`; a word that
// names none of them is reported with the choices there are.
template <class T>
std::optional<T> named(toml_reader::Fields& f, std::string_view key,
                       std::optional<T> (*lookup)(std::string_view), std::string_view choices) {
    const auto name = f.text(key);
    if (!name) return std::nullopt;
    if (auto v = lookup(*name)) return v;
    f.problems().at(*f.node(key),
                    std::string(key) + " '" + *name + "' is none of " + std::string(choices));
    return std::nullopt;
}

// The words a recipe repeats itself over (its "each" list), or one empty word for a recipe
// that does not repeat.
std::vector<std::string> eachWord(const toml::table& recipe, toml_reader::Problems& problems);

// Shows the maker every document twice: first for what it defines (palettes, characters,
// speakers), which every file may use, then for what it makes. False when anything was
// reported.
template <class Maker>
[[nodiscard]] bool makeFromRecipes(const std::vector<RecipeFile>& files, Maker& maker,
                                   std::vector<std::string>& problems) {
    const std::size_t before = problems.size();
    std::vector<RecipeDocument> documents = readRecipes(files, problems);
    for (RecipeDocument& d : documents)
        maker.definitions(d.document, *d.problems);
    for (RecipeDocument& d : documents)
        maker.products(d.document, *d.problems);
    return problems.size() == before;
}

} // namespace tavolle::demo
