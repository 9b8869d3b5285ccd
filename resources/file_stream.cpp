/*
 * Serves reads, writes and seeks from one of two backings, a disk file or a block of memory,
 * chosen by kind_. Each open starts with close and sets kind_ only once it has succeeded, so a
 * failed open leaves the stream closed. An archive entry becomes either a window base_..end_ of a
 * file or, once decoded, an owned buffer. Disk positions are absolute file offsets while memory
 * counts from the block's start; seek and tell hide that difference from callers.
 */
#include "resources/file_stream.h"

#include "platform/bytes.h"
#include "resources/archive_set.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tavolle {
namespace {

// The target of a seek, or nullopt when it falls below 0 or overflows.
std::optional<std::uint64_t> seekTarget(std::uint64_t from, std::int64_t offset) {
    if (offset < 0) {
        // Adding 1 before negating keeps the most negative int64 from overflowing: for -5 this
        // gives 4 + 1 = 5.
        const auto back = static_cast<std::uint64_t>(-(offset + 1)) + 1;
        if (back > from) return std::nullopt;
        return from - back;
    }
    const auto forward = static_cast<std::uint64_t>(offset);
    // Compares against the space left above `from`, because the sum itself could wrap around.
    if (forward > std::numeric_limits<std::uint64_t>::max() - from) return std::nullopt;
    return from + forward;
}

} // namespace

bool FileStream::open(std::string_view gamePath, bool forWriting) {
    close();
    auto file =
        forWriting ? platform::File::openWrite(gamePath) : platform::File::openRead(gamePath);
    if (!file) return false;
    size_ = forWriting ? 0 : file->size();
    file_ = std::move(file);
    writing_ = forWriting;
    base_ = position_ = 0;
    end_ = size_;
    kind_ = Kind::DiskFile;
    return true;
}

bool FileStream::openMemory(void* data, std::size_t length) {
    close();
    start_ = static_cast<std::uint8_t*>(data);
    size_ = length;
    unbounded_ = length == 0;
    kind_ = Kind::Memory;
    return true;
}

bool FileStream::openBytes(std::span<const std::uint8_t> data) {
    close();
    // The stream only ever reads through this pointer: readOnly_ refuses every write.
    start_ = const_cast<std::uint8_t*>(data.data());
    // An empty span stays bounded, since close cleared unbounded_: reads return 0, unlike
    // openMemory with length 0.
    size_ = data.size();
    readOnly_ = true;
    kind_ = Kind::Memory;
    return true;
}

bool FileStream::openBuffer(std::vector<std::uint8_t> data) {
    close();
    owned_ = std::move(data);
    // Taken after the move, so that the pointer refers to the storage owned_ now holds.
    start_ = owned_.data();
    size_ = owned_.size();
    kind_ = Kind::Memory;
    return true;
}

bool FileStream::openEntry(const ArchiveSet& set, std::string_view name) {
    close();
    const ArchiveEntry* entry = set.findEntry(name);
    if (!entry) return false;
    if (auto file = set.openInPlace(*entry)) {
        file_ = std::move(file);
        size_ = entry->size;
        // An entry of 200 bytes at offset 1000 gets the window 1000..1200, and tell starts at 0.
        base_ = position_ = entry->offset;
        end_ = base_ + size_;
        kind_ = Kind::DiskFile;
        return true;
    }
    auto data = set.decodeEntry(*entry);
    return data && openBuffer(std::move(*data));
}

// Puts every member back to its default. The opens rely on this, as they set only the fields their
// own backing needs. Closing a closed stream also returns true.
bool FileStream::close() {
    file_.reset();
    writing_ = false;
    position_ = base_ = end_ = 0;
    resetMemory();
    size_ = 0;
    kind_ = Kind::Closed;
    return true;
}

std::size_t FileStream::room() const {
    // The unbounded limit stops cursor_ + count from wrapping; in a bounded block seek, read and
    // write keep cursor_ at or below size_, so the difference cannot go negative.
    return unbounded_ ? std::numeric_limits<std::size_t>::max() - cursor_
                      : static_cast<std::size_t>(size_) - cursor_;
}

void FileStream::resetMemory() {
    start_ = nullptr;
    cursor_ = 0;
    unbounded_ = readOnly_ = false;
    owned_ = {};
}

std::size_t FileStream::read(void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    switch (kind_) {
    case Kind::DiskFile: {
        if (writing_) return 0;
        // position_ never passes end_, so the subtraction cannot wrap. In a window 1000..1200 at
        // position 1150, a request for 100 bytes is cut to 50.
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, end_ - position_));
        const std::size_t done = file_->readAt(position_, {out, count});
        position_ += done;
        return done;
    }
    case Kind::Memory:
        count = std::min<std::size_t>(count, room());
        // An empty block may have a null start_, which memcpy must not be given even for zero
        // bytes.
        if (count) std::memcpy(out, start_ + cursor_, count);
        cursor_ += count;
        return count;
    case Kind::Closed:
        break;
    }
    return 0;
}

std::size_t FileStream::write(const void* source, std::size_t count) {
    const auto* in = static_cast<const std::uint8_t*>(source);
    switch (kind_) {
    case Kind::DiskFile: {
        if (!writing_) return 0;
        const std::size_t done = file_->writeAt(position_, {in, count});
        position_ += done;
        // Overwriting earlier bytes must not shrink the file's range: after 100 bytes, a seek to
        // 10 and a write of 4, end_ stays at 100.
        end_ = std::max(end_, position_);
        size_ = end_ - base_;
        return done;
    }
    case Kind::Memory:
        if (readOnly_) return 0;
        count = std::min<std::size_t>(count, room());
        if (count) std::memcpy(start_ + cursor_, in, count);
        cursor_ += count;
        return count;
    case Kind::Closed:
        break;
    }
    return 0;
}

std::size_t FileStream::writeZeros(std::size_t count) {
    static constexpr std::uint8_t zeros[4096] = {};
    std::size_t done = 0;
    while (done < count) {
        const std::size_t chunk = std::min(count - done, sizeof zeros);
        const std::size_t accepted = write(zeros, chunk);
        done += accepted;
        // A short write means the end of the block or a failure, so trying again would gain
        // nothing or loop forever.
        if (accepted < chunk) break;
    }
    return done;
}

bool FileStream::seek(std::int64_t offset, Origin origin) {
    switch (kind_) {
    case Kind::DiskFile: {
        const std::uint64_t from = origin == Origin::Start     ? base_
                                   : origin == Origin::Current ? position_
                                                               : end_;
        const auto target = seekTarget(from, offset);
        // The end itself is a valid target. A file being written cannot be positioned beyond the
        // bytes written so far, so seeking leaves no gaps.
        if (!target || *target < base_ || *target > end_) return false;
        position_ = *target;
        return true;
    }
    case Kind::Memory: {
        if (origin == Origin::End && unbounded_) return false;
        const std::uint64_t from = origin == Origin::Start     ? 0
                                   : origin == Origin::Current ? cursor_
                                                               : size_;
        const auto target = seekTarget(from, offset);
        if (!target || (!unbounded_ && *target > size_)) return false;
        // Matters for an unbounded block where size_t is narrower than 64 bits: the cast below
        // would cut the target.
        if (*target > std::numeric_limits<std::size_t>::max()) return false;
        cursor_ = static_cast<std::size_t>(*target);
        return true;
    }
    case Kind::Closed:
        break;
    }
    return false;
}

std::uint64_t FileStream::tell() const {
    switch (kind_) {
    case Kind::DiskFile:
        return position_ - base_;
    case Kind::Memory:
        return cursor_;
    case Kind::Closed:
        break;
    }
    return 0;
}

std::uint8_t FileStream::readU8() {
    std::uint8_t b[1] = {};
    (void)read(b, 1); // bytes past the end read as 0
    return b[0];
}

std::uint16_t FileStream::readU16() {
    std::uint8_t b[2] = {};
    (void)read(b, 2); // bytes past the end read as 0
    // With a single byte 0x34 left, the result is 0x0034.
    return platform::loadU16(b);
}

std::uint32_t FileStream::readU32() {
    std::uint8_t b[4] = {};
    (void)read(b, 4); // bytes past the end read as 0
    return platform::loadU32(b);
}

std::size_t FileStream::writeU32(std::uint32_t value) {
    std::uint8_t b[4];
    platform::storeU32(b, value);
    // The result is below 4 when the block ends inside the value; the bytes that fit are still
    // written.
    return write(b, 4);
}

} // namespace tavolle
