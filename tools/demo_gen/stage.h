#pragma once
// The staging folder the generator writes: one folder per archive of the game, holding the
// files that archive will pack under their own names.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::demo {

// Files are collected first and written only when the whole run went well (commit), so that
// a run with mistakes in its recipes leaves the staging folder as it was.
class Stage {
  public:
    explicit Stage(std::filesystem::path root) : root_(std::move(root)) {}

    // Takes the file (archive folder and name in UTF-8) for the archive's folder; false with a
    // message when the archive or the name is not a plain name inside the staging folder.
    bool write(std::string_view archive, std::string_view name, std::span<const std::uint8_t> data);
    // Writes every file taken, each through the atomic writer (replacing, never following, a
    // link of that name); false with a message for each that could not be written.
    bool commit();
    const std::vector<std::string>& problems() const { return problems_; }
    std::size_t filesWritten() const { return written_; }

  private:
    struct Pending {
        std::filesystem::path path;
        std::vector<std::uint8_t> data;
    };
    std::filesystem::path root_;
    std::vector<Pending> pending_;
    std::vector<std::string> problems_;
    std::size_t written_ = 0;
};

} // namespace tavolle::demo
