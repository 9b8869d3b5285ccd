#pragma once
// Pictures in formats other than plain bitmaps (JPEG, PNG, GIF), decoded at their own size.
// The game's image reader hands every picture that does not start with "BM" to the
// process-wide decoder; a test can install its own.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavolle::platform {

// Rows top to bottom, 4 bytes a pixel: red, green, blue, alpha (255 = opaque).
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Pictures larger than this on either side, or with more pixels in all, are refused before
// anything is allocated: no picture of the game comes near it, a damaged header easily does.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 25;

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // The picture in data, or nullopt when it is not one this decoder understands or it is
    // damaged. GIFs give their first frame.
    [[nodiscard]] virtual std::optional<DecodedPicture>
    decode(std::span<const std::uint8_t> data) = 0;
};

// The decoder on stb_image: JPEG (baseline and progressive), PNG and GIF.
class StbPictureDecoder final : public PictureDecoder {
  public:
    [[nodiscard]] std::optional<DecodedPicture> decode(std::span<const std::uint8_t> data) override;
};

// The decoder the image reader uses: the stb one unless a test installed another.
PictureDecoder& pictureDecoder();
// Installs a decoder (not owned; it must outlive its use), or the stb one again with null.
void setPictureDecoder(PictureDecoder* decoder);

// A PNG file of rgba (rows top to bottom, 4 bytes a pixel), for the authoring tools; empty
// when the size is not valid.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba);

} // namespace tavolle::platform
