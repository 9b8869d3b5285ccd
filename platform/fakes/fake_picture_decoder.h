#pragma once
// A picture decoder driven by a test: it hands out the picture it was given (or nothing) and
// counts the calls. Installed with setPictureDecoder for as long as it lives.

#include "platform/picture_decoder.h"

namespace tavolle::platform {

class FakePictureDecoder final : public PictureDecoder {
  public:
    FakePictureDecoder() { setPictureDecoder(this); }
    ~FakePictureDecoder() override { setPictureDecoder(nullptr); }
    FakePictureDecoder(const FakePictureDecoder&) = delete;
    FakePictureDecoder& operator=(const FakePictureDecoder&) = delete;

    std::optional<DecodedPicture> decode(std::span<const std::uint8_t> data) override {
        ++calls;
        lastSize = data.size();
        return picture;
    }

    std::optional<DecodedPicture> picture;
    int calls = 0;
    std::size_t lastSize = 0;
};

} // namespace tavolle::platform
