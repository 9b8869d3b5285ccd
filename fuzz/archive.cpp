// Archive reading: any file handed to addArchive, then every entry it yields opened and read.

#include "resources/archive_set.h"
#include "resources/file_stream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& archivePath() {
    static const std::string path = [] {
        char folder[] = "/tmp/fuzz-archive-XXXXXX";
        if (!::mkdtemp(folder)) std::abort();
        return std::string(folder) + "/input.pac";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = archivePath();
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
        while (stream.read(buffer, sizeof buffer) == sizeof buffer) {
        }
        stream.seek(-1, tavolle::FileStream::Origin::End);
        stream.readU32();
    }
    return 0;
}
