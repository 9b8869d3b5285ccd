#pragma once
// A fresh, empty folder for one test, made the current directory while the test runs (the
// game resolves its relative paths against it) and removed afterwards.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

    // Writes a file below the scratch folder (host path, "/" separated), making its folders.
    static void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    static void writeFile(const std::filesystem::path& path, std::string_view text) {
        writeFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    static std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_, previous_;
};

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

} // namespace tavolle::test
