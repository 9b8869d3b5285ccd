/*
 * Builds an .ani file in memory in the order Animation::Parse reads it: fixed header, cel records,
 * then each motion's key count and keys.
 */
#include "graphics/animation_writer.h"

#include <cstring>

#include "graphics/animation.h"
#include "platform/bytes.h"

namespace tavolle {

std::vector<std::uint8_t> EncodeAnimation(std::string_view sheetName,
                                          std::span<const CelRecord> cels,
                                          std::span<const MotionKeys> motions) {
    std::vector<std::uint8_t> file;
    if (sheetName.size() > kAniMaxSheetName) return file;
    // The new bytes are zero, which supplies the NUL after the magic and after even a 31-character
    // name.
    file.resize(kAniHeaderSize);
    std::memcpy(file.data(), "ANI", 3);
    std::memcpy(file.data() + 8, sheetName.data(), sheetName.size());
    auto put = [&file](std::int32_t value) {
        // The offset is kept rather than a pointer, because resize may move the buffer.
        const std::size_t at = file.size();
        file.resize(at + 4);
        platform::storeI32(file.data() + at, value);
    };
    platform::storeI32(file.data() + 40, static_cast<std::int32_t>(cels.size()));
    platform::storeI32(file.data() + 44, static_cast<std::int32_t>(motions.size()));
    // The trailing 0 fills the unused int: seven values make 28 bytes.
    for (const CelRecord& c : cels)
        for (int value : {c.x, c.y, c.w, c.h, c.hotX, c.hotY, 0})
            put(value);
    for (const MotionKeys& keys : motions) {
        put(static_cast<std::int32_t>(keys.size()));
        for (const KeyFrame& key : keys)
            put(key.cel), put(key.duration);
    }
    return file;
}

} // namespace tavolle
