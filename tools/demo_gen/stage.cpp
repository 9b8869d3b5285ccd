#include "tools/demo_gen/stage.h"

#include <fstream>

namespace tavolle::demo {

bool Stage::write(std::string_view archive, std::string_view name,
                  std::span<const std::uint8_t> data) {
    const std::filesystem::path folder = root_ / std::string(archive);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / std::string(name);
    // A build intermediate, remade by every build: written plainly, without the syncing that
    // the player's own files get.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
        problems_.push_back("cannot write '" + path.string() + "'");
        return false;
    }
    ++written_;
    return true;
}

} // namespace tavolle::demo
