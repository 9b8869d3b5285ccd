// The picture reader on arbitrary bytes: bitmap headers, palettes and pixel data of any size,
// converted to a surface. Pictures that are not bitmaps are refused here rather than handed to
// the outside decoder, which is not ours to fuzz.

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/picture_decoder.h"
#include "resources/file_stream.h"

namespace {

class NoDecoder final : public tavolle::platform::PictureDecoder {
  public:
    std::optional<tavolle::platform::DecodedPicture>
    decode(std::span<const std::uint8_t>) override {
        return std::nullopt;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NoDecoder noDecoder;
    tavolle::platform::setPictureDecoder(&noDecoder);
    tavolle::FileStream stream;
    if (!stream.openBytes({data, size})) return 0;
    tavolle::ImageFile image;
    if (image.ReadStream(stream)) {
        tavolle::Surface surface;
        if (tavolle::ConvertImage(image, surface, false) &&
            (surface.width() != image.imageWidth() || surface.height() != image.imageHeight()))
            std::abort();
        (void)image.FileBytes();
    }
    return 0;
}
