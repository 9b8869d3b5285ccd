#pragma once
// The script compiler: readable story source (UTF-8) to the machine's script file.
// The language is described in docs/script-language.md.

#include "script/script_image.h"
#include "tools/scriptc/code_builder.h"
#include "tools/scriptc/diagnostics.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::scriptc {

struct CompileOptions {
    // Where `include` looks after the folder of the including file.
    std::vector<std::filesystem::path> includeDirs;
    // Reads a source file; nullopt when it cannot. Unset: from disk.
    std::function<std::optional<std::string>(const std::filesystem::path&)> readFile;
};

struct CompileResult {
    ScriptImage image;
    // Where each instruction of the image comes from (the file of an include, too).
    std::vector<SourceLine> lines;
    // The keys of the labels the author placed by name (the compiler's own are not here).
    std::set<std::int32_t> namedLabels;
    std::vector<Diagnostic> errors;
    int sceneCount = 0;
    bool ok() const { return errors.empty(); }
};

CompileResult compileFile(const std::filesystem::path& path, const CompileOptions& options = {});
// `fileName` names the source in errors and is where its includes are looked for.
CompileResult compileSource(const std::filesystem::path& fileName, std::string_view source,
                            const CompileOptions& options = {});

} // namespace tavolle::scriptc
