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

class Stage {
  public:
    explicit Stage(std::filesystem::path root) : root_(std::move(root)) {}

    // Writes the file (name in UTF-8) into the archive's folder; false with a message on failure.
    bool write(std::string_view archive, std::string_view name, std::span<const std::uint8_t> data);
    const std::vector<std::string>& problems() const { return problems_; }
    std::size_t filesWritten() const { return written_; }

  private:
    std::filesystem::path root_;
    std::vector<std::string> problems_;
    std::size_t written_ = 0;
};

} // namespace tavolle::demo
