#pragma once
// ImageMagick as the outside reference for pictures: tests write their input files with it
// and compare our decoding with its own.

#include <gtest/gtest.h>

#include "support/run_command.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tavolle::test {

// Runs `convert` with the arguments (a shell word list); true when it succeeded.
inline bool convert(const std::string& arguments) {
    const CommandRun run = runCommand("convert " + arguments);
    if (run.status != 0) ADD_FAILURE() << "convert " << arguments << ":\n" << run.output;
    return run.status == 0;
}

// A picture as 8-bit red, green, blue, rows top to bottom.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// ImageMagick's own decoding of a file (its first frame), or nullopt when it cannot read it.
inline std::optional<RgbPicture> decodeWithImageMagick(const std::string& path,
                                                       const std::string& options = "") {
    const std::string command =
        "convert '" + path + "[0]' " + options + " -depth 8 ppm:- 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    RgbPicture picture;
    int maxValue = 0;
    const bool header =
        std::fscanf(pipe, "P6 %d %d %d", &picture.width, &picture.height, &maxValue) == 3 &&
        std::fgetc(pipe) != EOF && maxValue == 255;
    if (header) {
        picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
        picture.rgb.resize(std::fread(picture.rgb.data(), 1, picture.rgb.size(), pipe));
    }
    const int status = ::pclose(pipe);
    if (!header || status != 0 ||
        picture.rgb.size() != std::size_t(picture.width) * picture.height * 3)
        return std::nullopt;
    return picture;
}

} // namespace tavolle::test
