#pragma once
// Little-endian loads and stores, and a bounds-checked reader over a byte span.
// Every number in the game's files is little-endian; these helpers are the one place
// that says so, independent of the host's byte order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace tavolle::platform {

inline std::uint16_t loadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t loadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int16_t loadI16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(loadU16(p));
}
inline std::int32_t loadI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(loadU32(p));
}
inline std::uint64_t loadU64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(loadU32(p)) |
           (static_cast<std::uint64_t>(loadU32(p + 4)) << 32);
}

inline void storeU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void storeU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void storeI32(std::uint8_t* p, std::int32_t v) {
    storeU32(p, static_cast<std::uint32_t>(v));
}

// Reads little-endian values from a span without ever reading past its end. A read that
// does not fit returns 0 (or copies nothing) and marks the reader failed; check ok() once
// after a group of reads instead of after each one.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t u8() { return take(1) ? data_[pos_ - 1] : 0; }
    std::uint16_t u16() { return take(2) ? loadU16(&data_[pos_ - 2]) : 0; }
    std::uint32_t u32() { return take(4) ? loadU32(&data_[pos_ - 4]) : 0; }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    // Copies the next out.size() bytes; on a short span copies nothing and fails.
    bool bytes(std::span<std::uint8_t> out) {
        if (!take(out.size())) return false;
        if (!out.empty()) std::memcpy(out.data(), &data_[pos_ - out.size()], out.size());
        return true;
    }
    // The next n bytes as a view into the data (empty and failed when they are not there).
    std::span<const std::uint8_t> view(std::size_t n) {
        if (!take(n)) return {};
        return data_.subspan(pos_ - n, n);
    }
    bool skip(std::size_t n) { return take(n); }
    bool seek(std::size_t pos) {
        if (pos > data_.size()) return fail();
        pos_ = pos;
        return true;
    }

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool ok() const { return ok_; }

  private:
    bool take(std::size_t n) {
        if (!ok_ || n > data_.size() - pos_) return fail();
        pos_ += n;
        return true;
    }
    bool fail() {
        ok_ = false;
        return false;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// A fixed-size text field of a file record: the bytes up to the first NUL, never past the
// field, so a field that lacks its terminator cannot run into its neighbours.
inline std::string_view fixedField(std::span<const std::uint8_t> field) {
    const auto* text = reinterpret_cast<const char*>(field.data());
    const void* nul = std::memchr(text, 0, field.size());
    return {text, nul ? static_cast<const char*>(nul) - text : field.size()};
}

} // namespace tavolle::platform
