#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The small codings of the compact forms (replays, ghost tracks, level codes): little-endian
/// integers, unsigned LEB128 varints, zigzag for signed ones, the CRC-32 of zip and PNG, and base64
/// text so the bytes fit a settings string, a text file or a message.
namespace bytecode {

/// Appends bytes to a buffer.
class Writer {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    /// An unsigned varint: seven bits a byte, low bits first.
    void Var(uint64_t v);
    /// A signed varint (zigzag: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...).
    void SVar(int64_t v);
    void Raw(const std::vector<uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    void Raw(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return bytes_; }
    [[nodiscard]] std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

/// Reads bytes in order; every read past the end fails and leaves the reader failed.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes, size_t end) : bytes_(&bytes), end_(end) {}

    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    /// A varint of at most ten bytes that fits 64 bits; false for a longer or overflowing one.
    bool Var(uint64_t& v);
    bool SVar(int64_t& v);
    /// The next `size` bytes as text.
    bool Text(size_t size, std::string& out);

    /// Bytes not read yet.
    [[nodiscard]] size_t Left() const { return end_ - at_; }
    /// A read ran past the end.
    [[nodiscard]] bool Failed() const { return failed_; }

private:
    const std::vector<uint8_t>* bytes_;
    size_t end_;
    size_t at_ = 0;
    bool failed_ = false;
};

/// CRC-32 (polynomial 0xEDB88320, as zip and PNG use) of bytes [0, size).
[[nodiscard]] uint32_t Crc32(const uint8_t* data, size_t size);
/// CRC-32 of a string's bytes.
[[nodiscard]] uint32_t Crc32(std::string_view text);
/// Standard base64 with padding.
[[nodiscard]] std::string ToBase64(const std::vector<uint8_t>& bytes);
/// The bytes of standard base64 text (whitespace around it and line breaks inside are skipped);
/// none for any other character or a wrong length.
[[nodiscard]] std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);
/// URL-safe base64 ('-' and '_') without padding: text that survives a chat or an address bar.
[[nodiscard]] std::string ToBase64Url(const std::vector<uint8_t>& bytes);
/// The bytes of base64url text without padding; none for any other character, a wrong length, or
/// bits left over that no writer sets.
[[nodiscard]] std::optional<std::vector<uint8_t>> FromBase64Url(std::string_view text);

}  // namespace bytecode

}  // namespace game
