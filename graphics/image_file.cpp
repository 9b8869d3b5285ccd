#include "graphics/image_file.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/picture_decoder.h"
#include "resources/file_stream.h"

namespace tavolle {
namespace {

using platform::loadI32;
using platform::loadU16;
using platform::loadU32;

// The largest info header we know (version 5); its fields past the first 40 bytes are skipped,
// except the colour masks, which versions 2 and later keep inside the header.
constexpr std::uint32_t kLargestInfoHeader = 124;
constexpr std::uint32_t kMasksInHeader = 52;
// A picture file handed to the platform decoder is read whole; none of the game's comes near.
constexpr std::uint64_t kMaxPictureFile = std::uint64_t(256) << 20;

bool plausibleSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= platform::kMaxPictureSide &&
           height <= platform::kMaxPictureSide && width * height <= platform::kMaxPicturePixels;
}

BitmapInfoHeader parseInfoHeader(const std::uint8_t* p) {
    BitmapInfoHeader h;
    h.size = loadU32(p);
    h.width = loadI32(p + 4);
    h.height = loadI32(p + 8);
    h.planes = loadU16(p + 12);
    h.bitCount = loadU16(p + 14);
    h.compression = loadU32(p + 16);
    h.sizeImage = loadU32(p + 20);
    h.xPelsPerMeter = loadI32(p + 24);
    h.yPelsPerMeter = loadI32(p + 28);
    h.clrUsed = loadU32(p + 32);
    h.clrImportant = loadU32(p + 36);
    return h;
}

void storeInfoHeader(std::uint8_t* p, const BitmapInfoHeader& h) {
    using platform::storeI32;
    using platform::storeU16;
    using platform::storeU32;
    storeU32(p, kBitmapInfoHeaderSize);
    storeI32(p + 4, h.width);
    storeI32(p + 8, h.height);
    storeU16(p + 12, h.planes);
    storeU16(p + 14, h.bitCount);
    storeU32(p + 16, h.compression);
    storeU32(p + 20, h.sizeImage);
    storeI32(p + 24, h.xPelsPerMeter);
    storeI32(p + 28, h.yPelsPerMeter);
    storeU32(p + 32, h.clrUsed);
    storeU32(p + 36, h.clrImportant);
}

// Moves the stream on by count bytes, or to its end when fewer are left.
void skip(FileStream& stream, std::uint64_t count) {
    const std::uint64_t left = stream.remaining();
    stream.seek(static_cast<std::int64_t>(std::min(count, left)), FileStream::Origin::Current);
}

bool readExactly(FileStream& stream, void* out, std::size_t count) {
    return stream.read(out, count) == count;
}

// Palette entries a bitmap of this header carries: the used count, or all 256 for the
// palette depths when it says 0.
std::uint32_t paletteCount(const BitmapInfoHeader& h) {
    return h.bitCount < 16 && h.clrUsed == 0 ? kPaletteEntries : h.clrUsed;
}

} // namespace

bool ImageFile::Read(const ArchiveSet& set, std::string_view name) {
    FileStream stream;
    return stream.openEntry(set, name) && ReadStream(stream);
}

bool ImageFile::ReadStream(FileStream& stream) {
    std::uint8_t magic[2] = {};
    const std::uint64_t start = stream.tell();
    if (stream.read(magic, 2) == 2 && magic[0] == 'B' && magic[1] == 'M') return readBitmap(stream);
    return stream.seek(static_cast<std::int64_t>(start), FileStream::Origin::Start) &&
           readPicture(stream);
}

bool ImageFile::readBitmap(FileStream& stream) {
    std::uint8_t fileHeader[kBitmapFileHeaderSize - 2];
    std::uint8_t info[kBitmapInfoHeaderSize];
    if (!readExactly(stream, fileHeader, sizeof fileHeader) ||
        !readExactly(stream, info, sizeof info))
        return false;
    const std::uint32_t fileSize = loadU32(fileHeader);
    const std::uint32_t pixelOffset = loadU32(fileHeader + 8);
    BitmapInfoHeader h = parseInfoHeader(info);

    const std::int64_t rows = h.height < 0 ? -std::int64_t(h.height) : h.height;
    if (h.size < kBitmapInfoHeaderSize || h.size > kLargestInfoHeader ||
        !plausibleSize(h.width, rows) || h.bitCount == 0 || h.bitCount > 32 ||
        (h.compression != kBitmapRgb && h.compression != kBitmapBitFields))
        return false;

    // The rest of a larger header; bit-field masks follow a 40-byte header, and sit inside
    // the larger ones.
    std::uint8_t extra[kLargestInfoHeader - kBitmapInfoHeaderSize] = {};
    if (!readExactly(stream, extra, h.size - kBitmapInfoHeaderSize)) return false;
    if (h.compression == kBitmapBitFields && (h.bitCount == 16 || h.bitCount == 32)) {
        std::uint8_t masks[12] = {};
        if (h.size >= kMasksInHeader)
            std::memcpy(masks, extra, sizeof masks);
        else if (!readExactly(stream, masks, sizeof masks))
            return false;
        for (int i = 0; i < 3; ++i)
            bitFields_[i] = loadU32(masks + 4 * i);
    }

    // At most 256 palette entries are kept; the file's further entries are passed over.
    h.clrUsed = paletteCount(h);
    const std::uint32_t entries = h.clrUsed;
    const std::uint32_t kept = std::min<std::uint32_t>(entries, kPaletteEntries);
    std::uint8_t paletteBytes[kPaletteEntries * 4] = {};
    (void)stream.read(paletteBytes, std::size_t(kept) * 4); // entries cut off stay black
    palette_.fill(0);
    for (std::uint32_t i = 0; i < kept; ++i)
        palette_[i] = loadU32(paletteBytes + 4 * i) & 0x00FFFFFFu;
    skip(stream, std::uint64_t(entries - kept) * 4);

    if (!allocate(h.width, static_cast<int>(rows), h.bitCount)) return false;
    // The pixel data follows at once. Its length is the header's image size (or what the file
    // size leaves after the pixel offset), never more than the rows need; rows it does not
    // reach stay zero.
    std::uint64_t available = h.sizeImage;
    if (available == 0 && fileSize > pixelOffset) available = fileSize - pixelOffset;
    if (available == 0) available = pixels_.size();
    (void)stream.read(pixels_.data(),
                      static_cast<std::size_t>(std::min<std::uint64_t>(available, pixels_.size())));

    h.sizeImage = static_cast<std::uint32_t>(pixels_.size());
    header_ = h;
    return true;
}

bool ImageFile::readPicture(FileStream& stream) {
    const std::uint64_t length = stream.remaining();
    if (length == 0 || length > kMaxPictureFile) return false;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
    if (!readExactly(stream, data.data(), data.size())) return false;
    auto picture = platform::pictureDecoder().decode(data);
    if (!picture || !plausibleSize(picture->width, picture->height) ||
        picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4 ||
        !CreateBlank(picture->width, picture->height, 24))
        return false;
    // Rendered over black, as a picture is drawn onto a fresh bitmap: fully transparent parts
    // become the empty pixel 0.
    const std::uint8_t* in = picture->rgba.data();
    for (int y = 0; y < picture->height; ++y) {
        std::uint8_t* out = pictureRow(y);
        for (int x = 0; x < picture->width; ++x, in += 4, out += 3) {
            const unsigned a = in[3];
            out[0] = static_cast<std::uint8_t>((in[2] * a + 127) / 255);
            out[1] = static_cast<std::uint8_t>((in[1] * a + 127) / 255);
            out[2] = static_cast<std::uint8_t>((in[0] * a + 127) / 255);
        }
    }
    return true;
}

bool ImageFile::allocate(int width, int height, int bits) {
    if (!plausibleSize(width, height) || bits <= 0 || bits > 32) return false;
    stride_ = bitmapStride(width, bits);
    pixels_.assign(std::size_t(stride_) * std::size_t(height), 0);
    return true;
}

bool ImageFile::CreateBlank(int width, int height, int bits) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (!allocate(width, height, bits)) return false;
    header_ = {};
    header_.width = width;
    header_.height = height;
    header_.bitCount = static_cast<std::uint16_t>(bits);
    header_.sizeImage = static_cast<std::uint32_t>(pixels_.size());
    palette_.fill(0);
    bitFields_.fill(0);
    return true;
}

std::vector<std::uint8_t> ImageFile::FileBytes() const {
    std::vector<std::uint8_t> file;
    if (pixels_.empty()) return file;
    const std::uint32_t entries =
        header_.bitCount <= 8 ? std::min<std::uint32_t>(paletteCount(header_), kPaletteEntries) : 0;
    const bool masks = header_.compression == kBitmapBitFields;
    const std::uint32_t offset =
        kBitmapFileHeaderSize + kBitmapInfoHeaderSize + 4 * entries + (masks ? 12 : 0);
    file.resize(offset + pixels_.size());
    std::uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    platform::storeU32(p + 2, static_cast<std::uint32_t>(file.size()));
    platform::storeU32(p + 10, offset);
    BitmapInfoHeader h = header_;
    h.clrUsed = entries;
    storeInfoHeader(p + kBitmapFileHeaderSize, h);
    p += kBitmapFileHeaderSize + kBitmapInfoHeaderSize;
    if (masks) {
        for (std::uint32_t mask : bitFields_)
            platform::storeU32(p, mask), p += 4;
    }
    for (std::uint32_t i = 0; i < entries; ++i, p += 4)
        platform::storeU32(p, palette_[i]);
    std::memcpy(p, pixels_.data(), pixels_.size());
    return file;
}

bool ImageFile::Write(std::string_view path) const {
    const std::vector<std::uint8_t> file = FileBytes();
    return !file.empty() && platform::writeFileAtomic(path, file);
}

} // namespace tavolle
