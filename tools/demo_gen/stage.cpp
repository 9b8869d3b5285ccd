/*
 * Collects generated files in memory under validated paths, then writes them in one pass, noting a
 * message for each refused name or failed write.
 */
#include "tools/demo_gen/stage.h"

#include "platform/files.h"

namespace tavolle::demo {

bool Stage::write(std::string_view archive, std::string_view name,
                  std::span<const std::uint8_t> data) {
    // Names come from the recipes: each must stay one plain name inside the staging folder.
    for (const std::string_view part : {archive, name})
        if (!platform::isPlainFileName(part)) {
            std::string problem = "'";
            problem.append(archive).append("/").append(name);
            problem += "' is not a file inside the staging folder: the archive and the name "
                       "must each be a plain name";
            // One bad part refuses the file, but earlier files stay pending.
            problems_.push_back(std::move(problem));
            return false;
        }
    // The bytes are copied, so the caller may reuse its buffer.
    pending_.push_back(
        {root_ / std::string(archive) / std::string(name), {data.begin(), data.end()}});
    return true;
}

bool Stage::commit() {
    bool ok = true;
    for (const Pending& file : pending_) {
        std::error_code error;
        // The error is not read here; the write below decides whether the file counts.
        std::filesystem::create_directories(file.path.parent_path(), error);
        if (!platform::writeFileAtomicHost(file.path, file.data)) {
            problems_.push_back("cannot write '" + file.path.string() + "'");
            ok = false;
            continue;
        }
        ++written_;
    }
    // Failed files are dropped too, so a second commit does not retry them.
    pending_.clear();
    return ok;
}

} // namespace tavolle::demo
