/*
 * Checks the settings record from three sides: what SetConfigDefaults leaves at each byte offset,
 * how UpdateColour turns colour levels into text colours, and what ClampConfig does with values
 * out of range. These tests all start from SetConfigDefaults, so a wrong default can fail several
 * of them at once. The last test leaves the record alone and looks for the default font name
 * inside the running program file.
 */
#include "persist/config.h"

#include "persist/default_face.h"
#include "platform/bytes.h"
#include "platform/gbk.h"
#include "support/host_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tavolle {
namespace {

// The raw bytes let a test read by offset, independent of member names. The copy takes kConfigSize
// bytes, so the record must be at least that large.
std::vector<std::uint8_t> bytesOf(const ConfigRecord& record) {
    std::vector<std::uint8_t> bytes(kConfigSize);
    std::memcpy(bytes.data(), &record, kConfigSize);
    return bytes;
}

TEST(ConfigRecordTest, DefaultsSitAtTheirOffsets) {
    ConfigRecord record;
    // The 0x5A fill makes a field that SetConfigDefaults misses read as 0x5A5A5A5A instead of a
    // zero that happened to be there.
    std::memset(&record, 0x5A, sizeof record);
    SetConfigDefaults(record);
    const std::vector<std::uint8_t> raw = bytesOf(record);
    auto at = [&](std::size_t offset) { return platform::loadI32(&raw[offset]); };

    // Nineteen values are given and the other 25 are zero; the comparison covers all 44 bytes, up
    // to the font name at offset 44.
    const std::uint8_t maps[44] = {0,  1,  2,   3,   4,   5,   6,  7,  8, 9,
                                   10, 11, 200, 208, 203, 205, 44, 45, 46};
    EXPECT_EQ(std::memcmp(raw.data(), maps, sizeof maps), 0);
    EXPECT_EQ(platform::fixedField({&raw[44], 32}), platform::gbk("ＭＳ ゴシック"));

    // Every int32 field by offset: value, count of consecutive fields with it.
    struct Run {
        std::size_t offset;
        std::int32_t value;
        int count;
    } runs[] = {
        {76, 0, 544 + 9 + 39 + 34},
        {2580, 1, 13},
        {2632, 1, 1},
        {2636, 0, 1},
        {2640, 1, 1},
        {2644, 1, 1},
        {2648, 0, 1},
        {2652, 1, 1},
        {2656, 1, 1},
        {2660, 0, 2},
        {2668, 1, 3},
        {2680, 1, 2},
        {2688, 0, 2},
        {2696, 1, 1},
        {2700, 0, 1},
        {2704, 1, 1},
        {2708, 0, 1},
        {2712, 1, 1},
        {2716, 0, 4},
        {2732, 1, 6},
        {2756, 0, 3},
        {2820, 0, 223 + 20 + 1 + 200},
        {4716, -1, 1},
        {4720, 0, 3 + 1 + 6},
        {4760, 64, 5},
        {4780, 16, 2},
        {4788, -1, 1},
        {4792, 0, 4},
        {4808, 1, 1},
        {4812, 1, 1},
        {4816, 4, 1},
        {4820, 1, 1},
        {4824, 4, 1},
        {4828, 4, 1},
        {4832, 2, 1},
        {4836, 0, 1},
        {4876, 0, 4},
    };
    // Each run ends where the next checked area begins: 76 + 4 * 626 = 2580, for instance. The
    // table leaves three gaps that the loops below fill: the colours at 2768 to 2819, the levels
    // at 4596 to 4715 and the hovered entries at 4840 to 4875.
    for (const Run& run : runs)
        for (int i = 0; i < run.count; ++i)
            EXPECT_EQ(at(run.offset + 4 * i), run.value) << "offset " << run.offset + 4 * i;

    const std::int32_t hovered[] = {2, 12, 26, 27, 0, 277, 0, 163, 168};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(at(4840 + 4 * i), hovered[i]);
    for (int g = 0; g < kColourGroupCount; ++g)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(at(4596 + 12 * g + 4 * c), kDefaultColourLevels[g][c]);
    // The derived colours: group 0 (8, 15, 15) -> 0x80F0F0; the supporting cast fills 7..10.
    const std::int32_t colours[13] = {0x80F0F0, 0xF0C0C0, 0xF08080, 0xF0C080, 0xA0F0A0,
                                      0xF0F080, 0xE0A0E0, 0xD0F0D0, 0xD0F0D0, 0xD0F0D0,
                                      0xD0F0D0, 0xF0F0F0, 0xF0F000};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(at(2768 + 4 * i), colours[i]) << "colour " << i;
    // Offset 3824 lies in the run of zeros that starts at 2820, so the accessor must give 0 here.
    EXPECT_EQ(record.maxRefreshRate(), at(3824));
}

// A level counts sixteenths of a channel: 1 gives 0x10 and 15 gives 0xF0, while 16 is held at 0xFF
// because 0x100 would carry into the next channel. Black comes out as 0x000001, never as 0. Group
// 8 feeds text colour 11.
TEST(ConfigRecordTest, ColourFromLevels) {
    struct Case {
        std::int32_t r, g, b;
        std::int32_t colour;
    } cases[] = {
        {16, 15, 0, 0xFFF000}, {0, 0, 0, 0x000001}, {1, 0, 0, 0x100000}, {16, 16, 16, 0xFFFFFF}};
    ConfigRecord record;
    SetConfigDefaults(record);
    for (const Case& c : cases) {
        record.colourLevels[8][0] = c.r;
        record.colourLevels[8][1] = c.g;
        record.colourLevels[8][2] = c.b;
        UpdateColour(record, 8);
        EXPECT_EQ(record.textColours[11], c.colour) << c.r << "," << c.g << "," << c.b;
    }
    // Group 9 feeds text colour 12. Its default 0xF0F000 means levels 15, 15, 0, so raising red to
    // 16 gives 0xFFF000.
    record.colourLevels[9][0] = 16;
    UpdateColour(record, 9);
    EXPECT_EQ(record.textColours[12], 0xFFF000);
    // One group can feed several colours: group 7 sets entries 7 to 10. From 0xD0F0D0, green at
    // level 0 leaves 0xD000D0 in all four.
    record.colourLevels[7][1] = 0;
    UpdateColour(record, 7);
    for (int i = 7; i <= 10; ++i)
        EXPECT_EQ(record.textColours[i], 0xD000D0);
    UpdateColour(record, 10); // no such group: nothing changes
    EXPECT_EQ(record.textColours[12], 0xFFF000);
}

// The sound masters and text timings are multiplied and summed by the channels and the text
// flow: out of range they would overflow there, so a load keeps them within their sliders.
TEST(ConfigRecordTest, ClampKeepsTheFactorsOfLaterArithmeticWithinTheirSliders) {
    using Field = std::int32_t ConfigRecord::*;
    const struct {
        Field field;
        std::int32_t top;
    } fields[] = {
        {&ConfigRecord::musicVolume, 64},       {&ConfigRecord::effectVolume, 64},
        {&ConfigRecord::voiceVolume, 64},       {&ConfigRecord::systemEffectVolume, 64},
        {&ConfigRecord::systemVoiceVolume, 64}, {&ConfigRecord::textSpeed, 32},
        {&ConfigRecord::autoWait, 32},
    };
    // 17 lies below both tops, 32 and 64, so it must survive in every field; the two extremes show
    // that the clamp itself does not overflow.
    const struct {
        std::int32_t stored;
        bool kept; // else it becomes 0 (below) or the top (above)
    } values[] = {{0, true}, {17, true}, {-1, false}, {INT32_MIN, false}, {INT32_MAX, false}};
    for (const auto& f : fields)
        for (const auto& v : values) {
            ConfigRecord record;
            SetConfigDefaults(record);
            record.*f.field = v.stored;
            ClampConfig(record);
            // INT32_MIN becomes 0, and INT32_MAX becomes 64 for a volume but 32 for textSpeed.
            const std::int32_t expected = v.kept ? v.stored : v.stored < 0 ? 0 : f.top;
            EXPECT_EQ(record.*f.field, expected) << v.stored << " top " << f.top;
        }
    // The defaults are all in range, including the system masters' 64 above their sliders' 32.
    ConfigRecord defaults, clamped;
    SetConfigDefaults(defaults);
    clamped = defaults;
    ClampConfig(clamped);
    EXPECT_EQ(std::memcmp(&defaults, &clamped, sizeof defaults), 0);
}

// Two kinds of repair are expected. An index out of range goes back to its own default, since no
// neighbour is a better guess: buttonMap[3] becomes 3 and lastHovered[1] becomes 12. Levels and
// list positions move to the nearest end: 17 becomes 16, and 100 becomes 99. The values 31 and 313
// are the highest accepted and must stay.
TEST(ConfigRecordTest, ClampBringsIndicesAndLevelsIntoRange) {
    ConfigRecord record;
    SetConfigDefaults(record);
    record.buttonMap[3] = 32;
    record.buttonMap[4] = 31;
    record.lastHovered[1] = 314;
    record.lastHovered[2] = -1;
    record.lastHovered[3] = 313;
    record.cursorType = 3;
    record.fontEffect = -1;
    record.systemVoiceCharacter = 7;
    record.colourLevels[2][1] = 17;
    record.colourLevels[3][2] = -5;
    record.saveListPosition = 100;
    record.albumPosition = -3;
    record.musicRoomPosition = 12;
    // No terminator is left in the 32 bytes; the clamp must put one in the last byte, which leaves
    // 31 characters.
    std::memset(record.faceName, 'A', sizeof record.faceName);
    ClampConfig(record);
    EXPECT_EQ(record.buttonMap[3], 3);
    EXPECT_EQ(record.buttonMap[4], 31);
    EXPECT_EQ(record.lastHovered[1], 12);
    EXPECT_EQ(record.lastHovered[2], 26);
    EXPECT_EQ(record.lastHovered[3], 313);
    EXPECT_EQ(record.cursorType, 0);
    EXPECT_EQ(record.fontEffect, 1);
    EXPECT_EQ(record.systemVoiceCharacter, 0);
    EXPECT_EQ(record.colourLevels[2][1], 16);
    EXPECT_EQ(record.colourLevels[3][2], 0);
    EXPECT_EQ(record.saveListPosition, 99);
    EXPECT_EQ(record.albumPosition, 0);
    EXPECT_EQ(record.musicRoomPosition, 12);
    EXPECT_EQ(std::strlen(record.faceName), 31u);
}

TEST(DefaultFaceTest, FieldIsFoundOnceInTheProgramFile) {
    // /proc/self/exe is the running test program, so the search sees the bytes as they were
    // linked.
    const std::string program = test::readText("/proc/self/exe");
    const std::string marker = defaultFaceMarker();
    ASSERT_EQ(marker.size(), 17u);
    const std::size_t at = program.find(marker);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(program.find(marker, at + 1), std::string::npos) << "the marker must be unique";
    // 14 bytes of face name, zero-padded, then a zero byte.
    std::string face = program.substr(at + marker.size(), kDefaultFaceFieldSize + 1);
    // The name takes 13 bytes in GBK: two for each of the six wide characters and one for the
    // space. One byte of padding and the closing zero make up the 15 bytes read.
    EXPECT_EQ(face, platform::gbk("ＭＳ ゴシック") + std::string(2, '\0'));
    EXPECT_EQ(defaultFaceName(), platform::gbk("ＭＳ ゴシック"));
}

} // namespace
} // namespace tavolle
