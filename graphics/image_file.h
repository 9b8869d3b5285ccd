#pragma once
// ImageFile: a picture in device-independent bitmap form — an info header, room for a
// 256-entry palette, and the pixel rows as a bitmap file stores them. Plain bitmap files are
// read by our own reader; any other picture (JPEG, PNG, GIF) goes through the platform's
// picture decoder and arrives as a bottom-up 24-bit image of its own size.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavolle {

class ArchiveSet;
class FileStream;

// The 40-byte info header of a bitmap file, field for field.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows are stored top to bottom
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

inline constexpr std::uint32_t kBitmapRgb = 0;       // uncompressed
inline constexpr std::uint32_t kBitmapBitFields = 3; // uncompressed, with three colour masks
inline constexpr int kBitmapFileHeaderSize = 14;
inline constexpr int kBitmapInfoHeaderSize = 40;
inline constexpr int kPaletteEntries = 256;

class ImageFile {
  public:
    // The picture of that name in the archive set.
    [[nodiscard]] bool Read(const ArchiveSet& set, std::string_view name);
    // The picture from the stream's current position; a stream that does not start with "BM"
    // is decoded whole by the platform's picture decoder. False for a damaged or unsupported
    // bitmap (a size <= 0 or beyond the largest picture, a compressed one, too short to hold
    // its headers); pixel data that ends early leaves the missing rows zero.
    [[nodiscard]] bool ReadStream(FileStream& stream);
    // A zeroed bottom-up image; bits 8, 16, 24 or 32.
    [[nodiscard]] bool CreateBlank(int width, int height, int bits);
    // A bitmap file at the game path (file header, info header, palette, pixels), written
    // through a temporary file so that a failed write leaves no half file behind.
    [[nodiscard]] bool Write(std::string_view path) const;
    // The same bytes, in memory.
    std::vector<std::uint8_t> FileBytes() const;

    const BitmapInfoHeader& header() const { return header_; }
    int imageWidth() const { return header_.width; }
    // Rows of the picture, whichever order they are stored in.
    int imageHeight() const { return header_.height < 0 ? -header_.height : header_.height; }
    int stride() const { return stride_; }
    int bits() const { return header_.bitCount; }
    bool topDown() const { return header_.height < 0; }
    // Entries as little-endian words 0x00RRGGBB (bytes blue, green, red, reserved); the
    // entries a file does not give are 0.
    const std::array<std::uint32_t, kPaletteEntries>& palette() const { return palette_; }
    std::span<std::uint32_t, kPaletteEntries> palette() { return palette_; }
    // Red, green and blue masks of a bit-field bitmap (read, not used in decoding).
    const std::array<std::uint32_t, 3>& bitFields() const { return bitFields_; }

    std::span<const std::uint8_t> pixels() const { return pixels_; }
    std::span<std::uint8_t> pixels() { return pixels_; }
    // The stored bytes of picture row y counted from the top, stride() bytes long.
    const std::uint8_t* pictureRow(int y) const { return pixels_.data() + storedRowOffset(y); }
    std::uint8_t* pictureRow(int y) { return pixels_.data() + storedRowOffset(y); }

  private:
    [[nodiscard]] bool readBitmap(FileStream& stream);
    [[nodiscard]] bool readPicture(FileStream& stream);
    bool allocate(int width, int height, int bits);
    std::size_t storedRowOffset(int y) const {
        const int stored = topDown() ? y : imageHeight() - 1 - y;
        return std::size_t(stored) * std::size_t(stride_);
    }

    BitmapInfoHeader header_;
    std::array<std::uint32_t, kPaletteEntries> palette_{};
    std::array<std::uint32_t, 3> bitFields_{};
    std::vector<std::uint8_t> pixels_;
    int stride_ = 0;
};

// Bytes per stored row of a bitmap: rows are padded to a multiple of 4 bytes.
constexpr int bitmapStride(int width, int bits) {
    return (bits * width / 8 + 3) / 4 * 4;
}

} // namespace tavolle
