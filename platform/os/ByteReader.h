#pragma once
// The one way bytes from outside are read: files, drive answers and server replies all pass through this
// bounds-checked reader. Reading past the end yields zeros and marks the reader failed; the failure sticks,
// so a parser can read a whole record and check `Ok()` once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace quorvel {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> bytes) : data_(bytes) {}
    ByteReader(const void* bytes, std::size_t size) : data_(static_cast<const std::uint8_t*>(bytes), size) {}

    bool Ok() const { return ok_; }
    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return data_.size(); }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    // Moves to an absolute position; a position past the end fails the reader.
    bool Seek(std::size_t position) {
        if (position > data_.size()) return Fail();
        pos_ = position;
        return true;
    }
    bool Skip(std::size_t count) { return count <= Remaining() ? (pos_ += count, true) : Fail(); }

    std::uint8_t U8() { return Has(1) ? data_[pos_++] : 0; }
    std::uint16_t U16LE() { return static_cast<std::uint16_t>(Unsigned(2, false)); }
    std::uint16_t U16BE() { return static_cast<std::uint16_t>(Unsigned(2, true)); }
    std::uint32_t U24BE() { return static_cast<std::uint32_t>(Unsigned(3, true)); }
    std::uint32_t U32LE() { return static_cast<std::uint32_t>(Unsigned(4, false)); }
    std::uint32_t U32BE() { return static_cast<std::uint32_t>(Unsigned(4, true)); }
    std::uint64_t U64LE() { return Unsigned(8, false); }
    std::int16_t S16LE() { return static_cast<std::int16_t>(U16LE()); }
    std::int32_t S32LE() { return static_cast<std::int32_t>(U32LE()); }

    // The next `count` bytes, or an empty span (and a failed reader) when fewer remain.
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        if (!Has(count)) return {};
        auto out = data_.subspan(pos_, count);
        pos_ += count;
        return out;
    }
    // `count` bytes as single-byte text, cut at the first NUL.
    std::string Text(std::size_t count) {
        auto bytes = Bytes(count);
        std::string out(bytes.begin(), bytes.end());
        if (auto nul = out.find('\0'); nul != std::string::npos) out.resize(nul);
        return out;
    }
    // A reader over the next `count` bytes; this reader moves past them.
    ByteReader Sub(std::size_t count) {
        auto bytes = Bytes(count);
        ByteReader sub(bytes);
        if (!ok_) sub.ok_ = false;
        return sub;
    }
    // Looks at bytes without moving; an out-of-range peek gives 0 and does not fail the reader.
    std::uint8_t PeekAt(std::size_t position) const { return position < data_.size() ? data_[position] : 0; }

private:
    bool Fail() {
        ok_ = false;
        pos_ = data_.size();
        return false;
    }
    bool Has(std::size_t count) { return (ok_ && count <= Remaining()) || Fail(); }
    std::uint64_t Unsigned(int width, bool bigEndian) {
        if (!Has(static_cast<std::size_t>(width))) return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const std::uint64_t byte = data_[pos_ + static_cast<std::size_t>(i)];
            value |= bigEndian ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
        }
        pos_ += static_cast<std::size_t>(width);
        return value;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Writing fixed-layout records: stores into a caller's buffer by offset, never by struct cast.
inline void PutU16LE(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32LE(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutU16BE(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 8);
    at[1] = static_cast<std::uint8_t>(v);
}
inline void PutU32BE(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
}

}  // namespace quorvel
