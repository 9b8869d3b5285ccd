// Archive reading: any file handed to addArchive, then every entry it yields opened and read.

#include "resources/archive_set.h"
#include "resources/file_stream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One scratch folder per run, removed when the fuzzer exits.
struct ScratchFile {
    ScratchFile() {
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char pattern[] = "/tmp/fuzz-archive-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        folder = pattern;
        path = folder / "input.pac";
    }
    ~ScratchFile() {
        // With an error code remove_all reports failure without throwing, which would end the
        // program in a destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder, path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made on the first input and shared by later ones; each input overwrites the same file.
    static const ScratchFile scratch;
    const std::string path = scratch.path.string();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    tavolle::ArchiveSet set;
    if (!set.addArchive(path)) return 0;
    std::uint8_t buffer[256];
    for (const tavolle::ArchiveEntry& entry : set.entries()) {
        tavolle::FileStream stream;
        if (!stream.openEntry(set, entry.name)) continue;
        // A short read ends the entry: 600 bytes come as 256, 256 and 88.
        while (stream.read(buffer, sizeof buffer) == sizeof buffer) {
        }
        // Starting one byte before the end, the four-byte read has to cope with running out of
        // data.
        stream.seek(-1, tavolle::FileStream::Origin::End);
        stream.readU32();
    }
    return 0;
}
