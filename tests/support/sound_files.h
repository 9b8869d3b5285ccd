#pragma once
// Sound files for tests, written at test time by other programs (sox, ffmpeg, oggenc) into
// the test's scratch folder, and what those programs decode them to.

#include "support/run_command.h"
#include "support/scratch_dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavolle::test {

class SoundFiles : public ScratchDir {
  protected:
    // Runs a shell command in the scratch folder, quietly; fails the test, with what the
    // command printed, if it fails.
    static void run(const std::string& command) {
        const CommandRun ran = runCommand(command);
        ASSERT_EQ(ran.status, 0) << command << "\n" << ran.output;
    }
    // Decodes with sox into raw samples: 16-bit signed little-endian, or the file's own
    // encoding when `keepEncoding` (8-bit WAVs stay unsigned 8-bit). No dither.
    static std::vector<std::uint8_t> soxDecode(const std::string& file, bool keepEncoding = false) {
        run("sox -D " + file + " -t raw " + (keepEncoding ? "" : "-e signed -b 16 -L ") +
            "reference.raw");
        return readFile("reference.raw");
    }
};

} // namespace tavolle::test
