#pragma once
// FileStream: the one way the game reads and writes bytes, whatever their source — a disk
// file, a block of memory, or an entry of an archive set. Failures are return values, never
// exceptions.
//
// A stream never moves outside its data: a read, write or seek that would leave the data
// (the entry's bytes inside an archive file, the memory block) moves nothing or is cut at
// its end, so a stream over one archive entry can never reach the next entry's bytes.

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tavolle {

class ArchiveSet;

class FileStream {
  public:
    enum class Kind { Closed, DiskFile, Memory };
    // Seek origins, numbered like the C library's SEEK_SET, SEEK_CUR and SEEK_END.
    enum class Origin : int { Start = 0, Current = 1, End = 2 };

    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    virtual ~FileStream() = default;

    // Every open first closes what the stream had open.

    // A disk file by its game path (GBK, backslashes, any ASCII case). For writing, the file
    // is created or truncated. Player files (configuration, saves) are built in memory and
    // written with platform::writeFileAtomic instead, so that a crash cannot lose them.
    [[nodiscard]] bool open(std::string_view gamePath, bool forWriting);
    // A memory block the caller keeps alive, for reading and writing. Length 0 means
    // unbounded: no read or write is ever cut (the caller vouches for the block), and a seek
    // from the end is refused because there is no end.
    [[nodiscard]] bool openMemory(void* data, std::size_t length);
    // Read-only bytes the caller keeps alive (writes accept nothing).
    [[nodiscard]] bool openBytes(std::span<const std::uint8_t> data);
    // Bytes the stream takes over and frees when closed.
    [[nodiscard]] bool openBuffer(std::vector<std::uint8_t> data);
    // An entry of an archive set by name: stored entries and loose files are read in place
    // from their file; compressed entries are decoded whole into memory now.
    [[nodiscard]] bool openEntry(const ArchiveSet& set, std::string_view name);
    bool close();

    Kind kind() const { return kind_; }
    bool isOpen() const { return kind_ != Kind::Closed; }
    // The data's length: the file size, the bytes written so far, the memory length (0 for an
    // unbounded block) or the entry's decoded size.
    std::uint64_t size() const { return size_; }

    // Bytes moved; cut at the end of the data; 0 on failure or for a closed stream.
    [[nodiscard]] std::size_t read(void* destination, std::size_t count);
    [[nodiscard]] std::size_t write(const void* source, std::size_t count);
    [[nodiscard]] std::size_t writeZeros(std::size_t count);
    // Moves within the data (its start to its end, both included); false, and the position
    // unchanged, for a target outside it or a closed stream.
    bool seek(std::int64_t offset, Origin origin);
    // The offset from the start of the data.
    std::uint64_t tell() const;
    // Bytes from the position to the end of the data (0 for an unbounded memory block).
    std::uint64_t remaining() const {
        const std::uint64_t at = tell();
        return at < size_ ? size_ - at : 0;
    }

    // Little-endian values; bytes missing at the end of the data read as 0.
    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    std::size_t writeU32(std::uint32_t value);

  private:
    void resetMemory();
    // Bytes a memory stream may still move from its cursor.
    std::size_t room() const;

    Kind kind_ = Kind::Closed;
    std::uint64_t size_ = 0;

    // Disk file: positions are absolute offsets in the file; the data is base_..end_.
    std::optional<platform::File> file_;
    bool writing_ = false;
    std::uint64_t position_ = 0;
    std::uint64_t base_ = 0;
    std::uint64_t end_ = 0;

    // Memory: the data is start_[0, size_), or unbounded.
    std::uint8_t* start_ = nullptr;
    std::size_t cursor_ = 0;
    bool unbounded_ = false;
    bool readOnly_ = false;
    std::vector<std::uint8_t> owned_;
};

} // namespace tavolle
