/*
 * Exercises one stream class over its different sources: files on disk, memory blocks with and
 * without a bound, bytes the stream keeps itself, and entries of an archive. Whatever the source,
 * the same calls read, write and seek, and a short transfer is reported by its byte count. A seek
 * that is refused returns false and leaves the position alone. Opening a stream again replaces
 * what it held, and a failed open leaves it closed.
 */
#include "resources/file_stream.h"

#include "resources/archive_set.h"
#include "resources/pac_writer.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>
#include <numeric>

namespace tavolle {
namespace {

using test::bytesOf;
using Origin = FileStream::Origin;

class FileStreamTest : public test::ScratchDir {};

// Bytes that count up from first, so a value tells where it was read: byte 5 of iota(40, 100) is
// 105. Counting wraps after 255.
std::vector<std::uint8_t> iota(std::size_t n, std::uint8_t first = 0) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

TEST_F(FileStreamTest, DiskFileReadsSeeksAndTellsWithinItsData) {
    writeFile("Data/Bytes.bin", iota(10, 1));
    FileStream s;
    // The name differs from the written one in letter case and in its separator, and must still
    // find the file.
    ASSERT_TRUE(s.open("DATA\\bytes.BIN", false));
    EXPECT_EQ(s.kind(), FileStream::Kind::DiskFile);
    EXPECT_EQ(s.size(), 10u);
    EXPECT_EQ(s.readU8(), 1u);
    // Values are little-endian: the bytes 2 and 3 give 0x0302.
    EXPECT_EQ(s.readU16(), 0x0302u);
    EXPECT_EQ(s.readU32(), 0x07060504u);
    EXPECT_EQ(s.tell(), 7u);

    // Two before the end is position 8, where only the bytes 9 and 10 are left for a four-byte
    // read.
    EXPECT_TRUE(s.seek(-2, Origin::End));
    EXPECT_EQ(s.readU32(), 0x0A09u) << "bytes missing at the end read as 0";
    EXPECT_EQ(s.readU32(), 0u);
    std::uint8_t buf[4];
    EXPECT_EQ(s.read(buf, 4), 0u);

    // Seeks that would leave the data are refused and keep the position.
    EXPECT_TRUE(s.seek(3, Origin::Start));
    // Position 10, the end itself, is allowed, as the seek below shows; 11 is the first one
    // refused. From 3, going back 4 would give -1.
    EXPECT_FALSE(s.seek(11, Origin::Start));
    EXPECT_FALSE(s.seek(-4, Origin::Current));
    EXPECT_FALSE(s.seek(1, Origin::End));
    EXPECT_EQ(s.tell(), 3u);
    EXPECT_TRUE(s.seek(7, Origin::Current));
    EXPECT_EQ(s.tell(), 10u);
    EXPECT_EQ(s.write(buf, 4), 0u) << "a file opened for reading takes no writes";
}

TEST_F(FileStreamTest, MissingFileLeavesTheStreamClosed) {
    FileStream s;
    writeFile("a.bin", "abc");
    ASSERT_TRUE(s.open("a.bin", false));
    EXPECT_FALSE(s.open("missing.bin", false)) << "and closes what was open";
    EXPECT_FALSE(s.isOpen());
    std::uint8_t buf[4];
    EXPECT_EQ(s.read(buf, 4), 0u);
    // A closed stream refuses even a seek to 0.
    EXPECT_FALSE(s.seek(0, Origin::Start));
    EXPECT_EQ(s.tell(), 0u);
}

TEST_F(FileStreamTest, WritingCountsTheBytesWrittenSoFar) {
    {
        // The inner block destroys the stream, and so closes the file, before the file is read
        // back below.
        FileStream s;
        ASSERT_TRUE(s.open("out.bin", true));
        EXPECT_EQ(s.size(), 0u);
        EXPECT_EQ(s.write("head", 4), 4u);
        EXPECT_EQ(s.writeU32(0x11223344), 4u);
        EXPECT_EQ(s.writeZeros(5000), 5000u);
        EXPECT_EQ(s.size(), 5008u);
        EXPECT_EQ(s.tell(), 5008u);
        // Going back to patch a field does not count its bytes twice.
        EXPECT_TRUE(s.seek(0, Origin::Start));
        // Overwrites the first four bytes in place, so the size stays 4 + 4 + 5000 = 5008.
        EXPECT_EQ(s.write("HEAD", 4), 4u);
        EXPECT_EQ(s.size(), 5008u);
        std::uint8_t buf[4];
        EXPECT_EQ(s.read(buf, 4), 0u) << "a file opened for writing gives no bytes";
    }
    const auto data = readFile("out.bin");
    ASSERT_EQ(data.size(), 5008u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 8), "HEAD\x44\x33\x22\x11");
    EXPECT_EQ(data.back(), 0);
}

TEST_F(FileStreamTest, BoundedMemoryCutsAtItsEnd) {
    std::uint8_t block[8] = {};
    FileStream s;
    ASSERT_TRUE(s.openMemory(block, sizeof block));
    // Ten bytes are offered to a block of eight: "89" is dropped and the count says 8. The
    // position is then at the end, so the next write takes nothing.
    EXPECT_EQ(s.write("0123456789", 10), 8u);
    EXPECT_EQ(s.write("x", 1), 0u);
    EXPECT_FALSE(s.seek(9, Origin::Start));
    EXPECT_FALSE(s.seek(-9, Origin::End));
    // Position 5 leaves three bytes, and the read of eight returns just those.
    EXPECT_TRUE(s.seek(-3, Origin::End));
    char out[8] = {};
    EXPECT_EQ(s.read(out, 8), 3u);
    EXPECT_EQ(std::string(out, 3), "567");

    const auto text = bytesOf("read only");
    ASSERT_TRUE(s.openBytes(text));
    EXPECT_EQ(s.write("X", 1), 0u);
    EXPECT_EQ(s.read(out, 4), 4u);
    EXPECT_EQ(std::string(out, 4), "read");

    // The vector passed in is a temporary that is gone after this statement, so the reads below
    // depend on the stream keeping the bytes itself.
    ASSERT_TRUE(s.openBuffer(bytesOf("owned")));
    EXPECT_EQ(s.size(), 5u);
    EXPECT_EQ(s.read(out, 8), 5u);
}

TEST_F(FileStreamTest, UnboundedMemoryNeverCuts) {
    std::vector<std::uint8_t> block(64, 7);
    FileStream s;
    // A size of 0 means no bound, not an empty block. Staying inside the 64 bytes is then up to
    // the caller: 4 + 60 reaches 64, and going back 64 returns to the start.
    ASSERT_TRUE(s.openMemory(block.data(), 0));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.write("abcd", 4), 4u);
    EXPECT_TRUE(s.seek(60, Origin::Current));
    EXPECT_TRUE(s.seek(-64, Origin::Current));
    std::uint8_t out[64];
    EXPECT_EQ(s.read(out, 64), 64u);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[63], 7);
    EXPECT_FALSE(s.seek(0, Origin::End)) << "an unbounded block has no end";
    // The read left the position at 64, so this would land at -1. The start is still checked
    // although there is no end.
    EXPECT_FALSE(s.seek(-65, Origin::Current));
}

class EntryStreamTest : public test::ScratchDir {
  protected:
    // Writes both members with one kind of compression and serves only that archive, so a test can
    // call it again for the next kind.
    void makeArchive(Compression kind) {
        const PacMember members[] = {{"first.bin", first}, {"second.bin", second}};
        test::writePac("Test.pac", kind, members);
        set.clear();
        ASSERT_TRUE(set.addArchive("test.pac"));
    }
    // The value ranges 0 to 39 and 100 to 139 do not overlap, so a byte from the wrong entry shows
    // at once.
    std::vector<std::uint8_t> first = iota(40, 0), second = iota(40, 100);
    ArchiveSet set;
};

TEST_F(EntryStreamTest, StoredEntryIsReadInPlaceAndNeverPastItsEnd) {
    makeArchive(Compression::Stored);
    FileStream s;
    ASSERT_TRUE(s.openEntry(set, "FIRST.BIN"));
    // A stored entry is read from the archive file itself; a compressed one, in the next test,
    // becomes a memory stream.
    EXPECT_EQ(s.kind(), FileStream::Kind::DiskFile);
    EXPECT_EQ(s.size(), 40u);
    std::uint8_t out[100] = {};
    EXPECT_EQ(s.read(out, 100), 40u);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 40), first);
    // out started as zeros, and the second entry has no zero byte, so one read from there would
    // show here.
    EXPECT_EQ(out[40], 0) << "no byte of the next entry";

    ASSERT_TRUE(s.seek(0, Origin::End));
    EXPECT_EQ(s.tell(), 40u) << "the end is the entry's end, not the archive's";
    EXPECT_FALSE(s.seek(1, Origin::End));
    EXPECT_FALSE(s.seek(-41, Origin::End));
    ASSERT_TRUE(s.seek(-1, Origin::End));
    EXPECT_EQ(s.readU8(), 39u);
    EXPECT_FALSE(s.openEntry(set, "third.bin"));
    EXPECT_FALSE(s.isOpen());
}

TEST_F(EntryStreamTest, CompressedEntryIsDecodedIntoMemory) {
    for (Compression kind : {Compression::Lzss, Compression::Huffman, Compression::Zlib}) {
        SCOPED_TRACE(static_cast<int>(kind));
        makeArchive(kind);
        // Declared inside the loop so that the stream is gone before makeArchive rewrites the
        // archive for the next kind.
        FileStream s;
        ASSERT_TRUE(s.openEntry(set, "second.bin"));
        EXPECT_EQ(s.kind(), FileStream::Kind::Memory);
        EXPECT_EQ(s.size(), 40u);
        std::uint8_t out[64];
        ASSERT_EQ(s.read(out, 64), 40u);
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + 40), second);
    }
}

} // namespace
} // namespace tavolle
