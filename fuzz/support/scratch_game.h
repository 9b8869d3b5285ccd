#pragma once
// A scratch game folder with a Save folder for the fuzz targets that read the player's files,
// removed at exit. The game's paths are relative, so each run works in it (InScratch) and then
// goes back: the fuzzer's own paths may be relative too.

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tavolle::fuzzing {

struct ScratchGame {
    explicit ScratchGame(const char* name) {
        std::string pattern = std::string("/tmp/fuzz-") + name + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        std::filesystem::create_directory(folder / "Save");
    }
    ~ScratchGame() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
};

class InScratch {
  public:
    explicit InScratch(const ScratchGame& scratch)
        : previous_(::open(".", O_RDONLY | O_DIRECTORY)) {
        if (previous_ < 0 || ::chdir(scratch.folder.c_str()) != 0) std::abort();
    }
    ~InScratch() {
        if (::fchdir(previous_) != 0) std::abort();
        ::close(previous_);
    }
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

  private:
    int previous_;
};

} // namespace tavolle::fuzzing
