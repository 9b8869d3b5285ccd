#pragma once
// A fresh, empty folder for one test, made the current directory while the test runs (the
// game resolves its relative paths against it) and removed afterwards.

#include <gtest/gtest.h>

#include "support/host_files.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tavolle::test {

class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        previous_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("tavolle-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    // Files below the scratch folder (host paths, "/" separated); writing makes the folders.
    static bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
        return test::writeFile(path, data);
    }
    static bool writeFile(const std::filesystem::path& path, std::string_view text) {
        return test::writeFile(path, text);
    }
    static std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
        return test::readFile(path);
    }

    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_, previous_;
};

} // namespace tavolle::test
