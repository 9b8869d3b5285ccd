#pragma once
// The demo game the build made (build/<kind>/game), for the tests that play it.

#include <gtest/gtest.h>

#include <filesystem>

namespace tavolle::test {

inline const std::filesystem::path kDemoGame = std::filesystem::path(TAVOLLE_BINARY_DIR) / "game";

// Links the demo game's archives into `folder`, which exists: the game plays from there and
// writes its Save folder and screenshots there, leaving the build's copy untouched.
inline void linkDemoGame(const std::filesystem::path& folder) {
    ASSERT_TRUE(std::filesystem::exists(kDemoGame / "System.pac")) << "the build made no demo game";
    for (const auto& file : std::filesystem::directory_iterator(kDemoGame))
        if (file.path().extension() == ".pac")
            std::filesystem::create_symlink(file.path(), folder / file.path().filename());
}

} // namespace tavolle::test
