// Save slot files: the layout as an outside reader sees it, the thumbnail, refusing damaged
// files, the automatic saves' rotation, and a save killed part-way.

#include "persist/save_file.h"

#include "graphics/surface.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "resources/huffman_codec.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tavolle {
namespace {

using test::ScratchDir;

// The seed can be recovered from several places, which shows whether a state is whole:
// variables[199] is three times variables[0], and scene is 17 more than it. ClearGameState comes
// first so that the remaining fields hold the values of a new play.
std::unique_ptr<GameState> SampleState(std::int32_t seed) {
    auto state = std::make_unique<GameState>();
    ClearGameState(*state);
    std::strcpy(state->scriptName, "Prologue.bin");
    std::strcpy(state->lastMessage, "message");
    state->variables[0] = seed;
    state->variables[199] = seed * 3;
    state->eventVisited[222] = 1;
    state->waitState = 0x400000;
    state->scene = 17 + seed;
    return state;
}

// The fields hold values that differ from one another, so two swapped offsets would be noticed.
// savedAt holds six numbers, from the year down to the second.
SlotHeader SampleHeader() {
    SlotHeader header{};
    std::strcpy(header.excerpt, "excerpt");
    header.month = 4;
    header.day = 9;
    header.timeIndex = 12;
    header.speaker = 3;
    header.route = 2;
    const std::int32_t at[6] = {2026, 12, 19, 1, 2, 3};
    std::memcpy(header.savedAt, at, sizeof at);
    header.thumbnail[0] = 0x123456;
    return header;
}

// Does no bounds check: the caller makes sure that four bytes follow the offset.
std::int32_t At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return platform::loadI32(bytes.data() + offset);
}

// The file read at its documented offsets, with nothing of the save code but the codec.
TEST(SaveFile, AnOutsideReaderFindsEveryFieldAtItsOffset) {
    const auto state = SampleState(5);
    const std::vector<std::uint8_t> file = EncodeSaveFile(SampleHeader(), *state);
    // Stops here if the file is too short, since the reads below index it directly.
    ASSERT_GT(file.size(), 53312u);
    EXPECT_EQ(At(file, 0), 100);
    // The second number is the size of the header and the unpacked state together: 53300 + 70488 =
    // 123788.
    EXPECT_EQ(At(file, 4), 123788);
    // The header follows the two leading numbers. Its thumbnail takes 133 * 100 pixels of 4 bytes,
    // 53200 in all, which is where the excerpt begins.
    const std::size_t header = 8;
    EXPECT_EQ(At(file, header + 0), 0x123456); // the thumbnail's first pixel
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[header + 53200]), "excerpt");
    EXPECT_EQ(At(file, header + 53256), 4);
    EXPECT_EQ(At(file, header + 53260), 9);
    EXPECT_EQ(At(file, header + 53264), 12);
    EXPECT_EQ(At(file, header + 53268), 3);
    EXPECT_EQ(At(file, header + 53272), 2);
    EXPECT_EQ(At(file, header + 53276), 2026);
    EXPECT_EQ(At(file, header + 53296), 3); // the second
    // The packed length sits right behind the header, at 8 + 53300, and the packed bytes start at
    // 53312 and run to the end of the file.
    const std::uint32_t n = platform::loadU32(&file[53308]);
    EXPECT_EQ(file.size(), 53312u + n);

    // The codec fills a buffer of known size, so the block is allocated at its full unpacked
    // length. With seed 5 the last variable is 15 and the scene is 22.
    std::vector<std::uint8_t> block(70488);
    HuffmanCodec::decode(block, std::span(file).subspan(53312, n));
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[66048]), "Prologue.bin");
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[68160]), "message");
    EXPECT_EQ(At(block, 68576), 5);
    EXPECT_EQ(At(block, 68576 + 4 * 199), 15);
    EXPECT_EQ(At(block, 69376 + 4 * 222), 1);
    EXPECT_EQ(At(block, 70352), 0x400000);
    EXPECT_EQ(At(block, 70368), 22);
    EXPECT_EQ(At(block, 70408), -1); // music slot A: none
    EXPECT_EQ(At(block, 70452), 256);
}

TEST(SaveFile, WhatIsWrittenReadsBack) {
    const auto state = SampleState(7);
    auto read = std::make_unique<GameState>();
    SlotHeader header{};
    // The whole state is compared as bytes, so a field that the sample leaves at its starting
    // value is covered as well.
    ASSERT_EQ(DecodeSaveFile(EncodeSaveFile(SampleHeader(), *state), *read, &header),
              SaveRead::Read);
    EXPECT_EQ(std::memcmp(read.get(), state.get(), sizeof(GameState)), 0);
    EXPECT_STREQ(header.excerpt, "excerpt");
    EXPECT_EQ(header.savedAt[0], 2026);
}

// Damaged files are refused and leave the state they were read into as it was.
TEST(SaveFile, DamagedAndTruncatedFilesAreRefusedAndChangeNothing) {
    const std::vector<std::uint8_t> good = EncodeSaveFile(SampleHeader(), *SampleState(1));
    const std::uint32_t n = platform::loadU32(&good[53308]);
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        SaveRead expected;
    };
    // Foreign means that the header is incomplete or one of the two leading numbers is wrong;
    // Damaged means that those were right but the packed state is unusable. The count ~0u matters
    // because 53312 + 4294967295 wraps to 53311 in 32 bits, so a bound check done on such a sum
    // would let it pass.
    const Case cases[] = {
        {"empty", [](auto& f) { f.clear(); }, SaveRead::Foreign},
        {"header only", [](auto& f) { f.resize(8 + 53300); }, SaveRead::Foreign},
        {"other format", [](auto& f) { platform::storeU32(f.data(), 101); }, SaveRead::Foreign},
        {"other size", [](auto& f) { platform::storeU32(f.data() + 4, 1); }, SaveRead::Foreign},
        {"no block", [](auto& f) { f.resize(53312); }, SaveRead::Damaged},
        {"count 0", [](auto& f) { platform::storeU32(f.data() + 53308, 0); }, SaveRead::Damaged},
        {"count past the end", [n](auto& f) { platform::storeU32(f.data() + 53308, n + 1); },
         SaveRead::Damaged},
        {"count of 4 GiB", [](auto& f) { platform::storeU32(f.data() + 53308, ~0u); },
         SaveRead::Damaged},
        {"stream cut short",
         [n](auto& f) {
             // The stored count agrees with the shortened file, so no length check can catch this
             // one; the decoder has to notice that its input runs out.
             platform::storeU32(f.data() + 53308, n / 2);
             f.resize(53312 + n / 2);
         },
         SaveRead::Damaged},
        {"damaged tree", [](auto& f) { std::fill(f.begin() + 53312, f.end(), 0xFF); },
         SaveRead::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> file = good;
        c.damage(file);
        // Seed 9 differs from the file's seed 1, so a state that was partly overwritten before the
        // refusal would show. The header starts empty for the same reason.
        auto state = SampleState(9);
        SlotHeader header = EmptySlotHeader();
        EXPECT_EQ(DecodeSaveFile(file, *state, &header), c.expected);
        EXPECT_EQ(state->variables[0], 9);
        EXPECT_TRUE(header.empty());
    }
}

// The fields are filled to their last byte with no terminator, as a foreign or broken save might
// have them. Reading must put a zero in the last byte and keep the rest, so each length is exactly
// one less than the field; without that zero strlen would run on into the next field.
TEST(SaveFile, TextsReadFromASaveEndInsideTheirFields) {
    auto state = SampleState(1);
    std::memset(state->lastMessage, 'a', sizeof state->lastMessage);
    std::memset(state->scriptName, 'b', sizeof state->scriptName);
    std::memset(state->backlog[63].text, 'c', sizeof state->backlog[63].text);
    std::memset(state->effectNames[15], 'd', sizeof state->effectNames[15]);
    SlotHeader header = SampleHeader();
    std::memset(header.excerpt, 'e', sizeof header.excerpt);
    auto read = std::make_unique<GameState>();
    SlotHeader readHeader{};
    ASSERT_EQ(DecodeSaveFile(EncodeSaveFile(header, *state), *read, &readHeader), SaveRead::Read);
    EXPECT_EQ(std::strlen(read->lastMessage), sizeof read->lastMessage - 1);
    EXPECT_EQ(std::strlen(read->scriptName), sizeof read->scriptName - 1);
    EXPECT_EQ(std::strlen(read->backlog[63].text), sizeof read->backlog[63].text - 1);
    EXPECT_EQ(std::strlen(read->effectNames[15]), sizeof read->effectNames[15] - 1);
    EXPECT_EQ(std::strlen(readHeader.excerpt), sizeof readHeader.excerpt - 1);
}

// Each 6 x 6 block holds one colour with 35 added to one pixel's channels: the mean truncates
// back to the colour. Columns 798 and 799 are white and must not show.
TEST(SaveFile, TheThumbnailIsTheTruncatedMeanOfEachBlock) {
    Surface screen(800, 600, false);
    // Each channel stays below 200, so adding 35 reaches 234 at most and does not carry into the
    // next channel. Neighbouring blocks get different colours, which exposes a shifted block.
    auto colour = [](int i, int j) {
        return static_cast<std::uint32_t>((i * 7) % 200) << 16 |
               static_cast<std::uint32_t>((j * 13) % 200) << 8 |
               static_cast<std::uint32_t>((i + j) % 200);
    };
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            std::uint32_t p = x >= 798 ? 0xFFFFFF : colour(x / 6, y / 6);
            // One pixel of the 36 gets the extra 35, so a channel of value c sums to 36c + 35 and
            // the division drops the remainder. The white columns are left out because 0xFF + 0x23
            // would carry.
            if (x < 798 && x % 6 == 5 && y % 6 == 5) p += 0x232323;
            screen.pixels()[static_cast<std::size_t>(y) * 800 + x] = p;
        }
    std::array<std::uint32_t, kThumbnailWidth * kThumbnailHeight> thumbnail{};
    ReduceThumbnail(screen, thumbnail);
    for (int j = 0; j < kThumbnailHeight; ++j)
        for (int i = 0; i < kThumbnailWidth; ++i)
            ASSERT_EQ(thumbnail[j * kThumbnailWidth + i], colour(i, j)) << i << "," << j;
    // One more in a block's sum shows.
    screen.pixels()[0] += 0x010101;
    // Block 0 has colour 0, so its channel sums go from 35 to 36, and 36 / 36 is 1.
    ReduceThumbnail(screen, thumbnail);
    EXPECT_EQ(thumbnail[0], colour(0, 0) + 0x010101);
}

class SaveSlots : public ScratchDir {};

// Looks well past the last slot's number, so a rotation that pushed a file beyond the end would be
// seen. File numbers are one more than slots: slot 99 is Save100.
std::vector<int> FileNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= 200; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Save\\Save%03d.dat", n);
        if (platform::fileExists(name)) numbers.push_back(n);
    }
    return numbers;
}

TEST_F(SaveSlots, ElevenAutomaticSavesLeaveTheNewestTenInOrder) {
    std::vector<SlotHeader> headers(kSlotCount, EmptySlotHeader());
    std::span<SlotHeader, kSlotCount> table(headers.data(), kSlotCount);
    // The order matters: rotating first moves each automatic save up one slot and leaves the first
    // free for the new one. The table is updated by hand after the write, as the rotation moves
    // headers but does not learn of new ones.
    for (int save = 1; save <= 11; ++save) {
        RotateAutomaticSaves(table);
        auto state = SampleState(save);
        SlotHeader header = SampleHeader();
        header.day = save;
        ASSERT_TRUE(WriteSaveFile(kFirstAutoSlot, header, *state));
        table[kFirstAutoSlot] = header;
    }
    const std::vector<int> expected = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    EXPECT_EQ(FileNumbers(), expected);
    for (int slot = kFirstAutoSlot; slot < kSlotCount; ++slot) {
        // Slot 99 holds save 11 and slot 108 holds save 2; save 1 has dropped off the end. File,
        // header and table entry must agree on this.
        const int save = 11 - (slot - kFirstAutoSlot); // Save100 the newest
        auto state = std::make_unique<GameState>();
        SlotHeader header{};
        ASSERT_EQ(ReadSaveFile(slot, *state, &header), SaveRead::Read);
        EXPECT_EQ(state->variables[0], save) << slot;
        EXPECT_EQ(header.day, save);
        EXPECT_EQ(table[slot].day, save);
    }
}

// A gap among the automatic saves moves down with them: no header outlives its file.
TEST_F(SaveSlots, AGapMovesDownAndTakesItsPlacesHeaderWithIt) {
    std::vector<SlotHeader> headers(kSlotCount, EmptySlotHeader());
    std::span<SlotHeader, kSlotCount> table(headers.data(), kSlotCount);
    for (int slot : {99, 101}) {
        table[slot] = SampleHeader();
        ASSERT_TRUE(WriteSaveFile(slot, table[slot], *SampleState(slot)));
    }
    // Slot 100 has a header but no file. The rotation must go by the file, or this header would
    // turn up in slot 101.
    table[100] = SampleHeader(); // claims a save whose file is gone
    table[100].day = 30;
    std::vector<int> changed;
    RotateAutomaticSaves(table, [&](int slot) { changed.push_back(slot); });
    EXPECT_EQ(FileNumbers(), (std::vector<int>{101, 103}));
    // The files from slots 99 and 101 are now in 100 and 102, so these two alone have headers.
    for (int slot = kFirstAutoSlot; slot < kSlotCount; ++slot)
        EXPECT_EQ(table[slot].empty(), slot != 100 && slot != 102) << slot;
    // Slots are handled from the highest down, so that no file is overwritten before it has moved.
    // Slots that were empty and stay empty are not reported.
    EXPECT_EQ(changed, (std::vector<int>{102, 101, 100, 99}));
}

// A child saves over and over, alternating two games, and is killed at a random moment: the
// file is always one whole save.
TEST_F(SaveSlots, ASaveKilledPartWayLeavesTheOldOrTheNewSave) {
    // The first kill may come before the child has saved at all, so a whole file must exist
    // beforehand.
    ASSERT_TRUE(WriteSaveFile(0, SampleHeader(), *SampleState(0)));
    // A fixed seed repeats the same delays on each run, though the point each kill hits still
    // depends on the scheduler.
    std::mt19937 random(25);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates seeds 2 and 1 and never returns into the test framework. If a
            // write fails it leaves through _exit, which skips the cleanup inherited from the
            // parent.
            for (int i = 1;; ++i)
                if (!WriteSaveFile(0, SampleHeader(), *SampleState(i % 2 + 1))) _exit(2);
        }
        ::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended through _exit(2) was not killed by a signal, so a failed write is
        // reported here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving on its own";
        auto state = std::make_unique<GameState>();
        ASSERT_EQ(ReadSaveFile(0, *state), SaveRead::Read) << "round " << round;
        EXPECT_TRUE(state->variables[0] >= 0 && state->variables[0] <= 2);
        // The first and last variables are written far apart in the state, so a mixture of two
        // saves would break the factor of three.
        EXPECT_EQ(state->variables[199], state->variables[0] * 3);
    }
}

TEST_F(SaveSlots, ASaveThatCannotBeWrittenSaysSo) {
    // A folder in the file's place cannot be replaced by a file.
    ASSERT_TRUE(platform::makeDirectory("Save\\"));
    ASSERT_TRUE(platform::makeDirectory("Save\\Save004.dat"));
    // Save004.dat belongs to slot 3. The folder inside keeps it from being empty, so it cannot
    // simply be removed to make room either.
    ASSERT_TRUE(platform::makeDirectory("Save\\Save004.dat\\inside"));
    EXPECT_FALSE(WriteSaveFile(3, SampleHeader(), *SampleState(8)));
    EXPECT_TRUE(platform::directoryExists("Save\\Save004.dat"));
    // Slots count from 0, so kSlotCount is the first number without a file and must be refused.
    EXPECT_FALSE(WriteSaveFile(kSlotCount, SampleHeader(), *SampleState(8)));
}

} // namespace
} // namespace tavolle
