/*
 * Moves the configuration between memory and disk in two layers. The image layer frames and
 * compresses raw bytes without interpreting them; the record layer copies an image to or from a
 * ConfigRecord and, when reading, clamps it. Loading runs defaults, capped read, header check,
 * decompression, then clamping, while saving goes straight from record to image to an atomic
 * replace.
 */
#include "persist/config_file.h"

#include "persist/whole_stream.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "resources/huffman_codec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

constexpr std::size_t kHeaderSize = 8;

} // namespace

std::vector<std::uint8_t> encodeConfigImage(const ConfigImage& image) {
    // Sized for the encoder's worst case behind the 8 header bytes, then cut below to the length
    // encode reports.
    std::vector<std::uint8_t> file(kHeaderSize + HuffmanCodec::maxEncodedSize(kConfigSize));
    platform::storeU32(file.data(), kConfigFormat);
    platform::storeU32(file.data() + 4, kConfigSize);
    const std::size_t stored = HuffmanCodec::encode(std::span(file).subspan(kHeaderSize), image);
    file.resize(kHeaderSize + stored);
    return file;
}

ConfigImageRead decodeConfigImage(std::span<const std::uint8_t> file, ConfigImage& image) {
    platform::ByteReader reader(file);
    const std::uint32_t format = reader.u32();
    const std::uint32_t size = reader.u32();
    // A file shorter than the 8 header bytes stops here, so subspan(kHeaderSize) below always has
    // a valid start.
    if (!reader.ok() || format != kConfigFormat || size != kConfigSize)
        return ConfigImageRead::Foreign;
    // Decoded into a local, so a stream that fails part way leaves the caller's image as it was.
    ConfigImage decoded;
    if (!DecodeWholeStream(decoded, file.subspan(kHeaderSize))) return ConfigImageRead::Damaged;
    image = decoded;
    return ConfigImageRead::Read;
}

std::vector<std::uint8_t> encodeConfigFile(const ConfigRecord& record) {
    ConfigImage image;
    std::memcpy(image.data(), &record, kConfigSize);
    return encodeConfigImage(image);
}

bool decodeConfigFile(std::span<const std::uint8_t> file, ConfigRecord& record) {
    ConfigImage image;
    if (decodeConfigImage(file, image) != ConfigImageRead::Read) return false;
    std::memcpy(&record, image.data(), kConfigSize);
    // The stored values can be any int32, so they are clamped before a caller sees the record.
    ClampConfig(record);
    return true;
}

bool LoadConfig(ConfigRecord& record) {
    // Must come first: a failed decode leaves the record alone, so these defaults are what every
    // false return hands back.
    SetConfigDefaults(record);
    const platform::CappedRead file = platform::readFileCapped(kConfigPath, kMaxConfigFileSize);
    if (file.data && !file.tooLarge && decodeConfigFile(*file.data, record)) return true;
    // The defaults will replace it: keep what was there, so that the player's settings and
    // unlocks can still be recovered from it.
    if (platform::pathExists(kConfigPath)) {
        if (platform::renameFile(kConfigPath, kDamagedConfigPath))
            std::fprintf(stderr,
                         "tavolle: Save/Config.dat cannot be read; the settings start from their "
                         "defaults and the old file is kept as Save/Config.dat.bad\n");
        else
            std::fprintf(stderr, "tavolle: Save/Config.dat cannot be read; the settings start "
                                 "from their defaults\n");
    }
    return false;
}

bool SaveConfig(const ConfigRecord& record) {
    return platform::writeFileAtomic(kConfigPath, encodeConfigFile(record));
}

void SaveConfigOrReport(const ConfigRecord& record) {
    if (!SaveConfig(record)) std::fputs("tavolle: cannot write Save\\Config.dat\n", stderr);
}

} // namespace tavolle
