#pragma once
// "Save\Config.dat": the format number 100 and the record size 4892 as little-endian int32,
// then the record compressed with HuffmanCodec. The settings utility reads and writes the same
// file.

#include "persist/config.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavolle {

inline constexpr std::string_view kConfigPath = "Save\\Config.dat";
inline constexpr std::string_view kDamagedConfigPath = "Save\\Config.dat.bad";
inline constexpr std::uint32_t kConfigFormat = 100;
// The largest file a configuration can be: its header and a stream of up to twice the record
// (what the encoder's buffer holds). Anything larger is damage, and is not read whole.
inline constexpr std::size_t kMaxConfigFileSize = 8 + 2 * kConfigSize;

// Sets the defaults, then reads the file into the record. False, with the defaults kept, when
// the file is missing, foreign (another format number or size), too large or damaged; the
// caller then writes the defaults out (SaveConfig) so that the next run finds a sound file.
// A file that is there but unusable is first renamed to "Config.dat.bad" (replacing an older
// one), and standard error says so.
[[nodiscard]] bool LoadConfig(ConfigRecord& record = config);
// Replaces the file with the record so that a failure at any moment leaves either the old
// file or the new one. False when it could not be written; the record itself is unchanged.
[[nodiscard]] bool SaveConfig(const ConfigRecord& record = config);
// SaveConfig for callers that play on either way: a failure is said on standard error (the
// old file stays as it was).
void SaveConfigOrReport(const ConfigRecord& record = config);

// The file's bytes for a record.
std::vector<std::uint8_t> encodeConfigFile(const ConfigRecord& record);
// The record in a file's bytes, its values brought into range (ClampConfig). False, with
// `record` untouched, when the bytes are not a whole configuration file.
[[nodiscard]] bool decodeConfigFile(std::span<const std::uint8_t> file, ConfigRecord& record);

// The record as the file stores it, byte for byte, with nothing interpreted: what the settings
// utility edits, so that it changes only the one value it offers.
using ConfigImage = std::array<std::uint8_t, kConfigSize>;

enum class ConfigImageRead {
    Read,
    Foreign, // not this format: too short, another format number or another record size
    Damaged, // the header is right but the compressed stream does not hold a whole record
};
[[nodiscard]] ConfigImageRead decodeConfigImage(std::span<const std::uint8_t> file,
                                                ConfigImage& image);
std::vector<std::uint8_t> encodeConfigImage(const ConfigImage& image);

} // namespace tavolle
