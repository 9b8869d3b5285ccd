#pragma once
// A folder with the demo game's archives linked in, the current directory while it lives: the
// benchmarks that start the game run it there, as a player's game folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tavolle::bench {

class DemoFolder {
  public:
    explicit DemoFolder(std::string_view name) : previous_(std::filesystem::current_path()) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() /
               ("tavolle-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path game = fs::path(TAVOLLE_BINARY_DIR) / "game";
        for (const auto& file : fs::directory_iterator(game))
            if (file.path().extension() == ".pac")
                fs::create_symlink(file.path(), dir_ / file.path().filename());
        fs::current_path(dir_);
    }
    ~DemoFolder() {
        std::filesystem::current_path(previous_);
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

  private:
    std::filesystem::path previous_, dir_;
};

} // namespace tavolle::bench
