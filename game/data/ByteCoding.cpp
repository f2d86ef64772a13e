/*
 * Turns numbers and text into bytes and back, and adds a CRC-32 and two Base64 forms for carrying
 * bytes as text. Writer and Reader mirror each other: values must be read in the order and with
 * the widths they were written, since nothing in the bytes marks their type. A Reader that has
 * failed once stays failed, so a caller may read several values and check at the end. The Base64
 * decoders report bad text with nullopt, which differs from the empty vector they give for empty
 * text.
 */
#include "game/data/ByteCoding.h"

#include <array>

namespace game::bytecode {

void Writer::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void Writer::U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>(v >> shift));
}

// Writes seven bits per byte, lowest first, with the top bit set on all but the last byte. 300
// becomes 0xAC 0x02: the low bits 0x2C with 0x80 added, then 300 >> 7 = 2.
void Writer::Var(uint64_t v) {
    while (v >= 0x80) {
        U8(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
}

void Writer::SVar(int64_t v) {
    // Folds the sign into the lowest bit so small negative numbers stay short: 0, -1, 1, -2 become
    // 0, 1, 2, 3. The shift by 63 gives all ones for a negative value and zero otherwise.
    Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

bool Reader::U8(uint8_t& v) {
    if (failed_ || at_ >= end_) {
        failed_ = true;
        return false;
    }
    v = (*bytes_)[at_++];
    return true;
}

bool Reader::U16(uint16_t& v) {
    uint8_t a = 0, b = 0;
    // On failure v keeps its old value, unlike U32 and Var, which clear it first.
    if (!U8(a) || !U8(b)) return false;
    v = static_cast<uint16_t>(a | (b << 8));
    return true;
}

bool Reader::U32(uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint8_t b = 0;
        if (!U8(b)) return false;
        v |= static_cast<uint32_t>(b) << shift;
    }
    return true;
}

bool Reader::Var(uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b = 0;
        if (!U8(b)) return false;
        // The tenth byte holds the 64th bit only.
        if (shift == 63 && b > 1) break;
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return true;
    }
    // Reached only through the break above: a tenth byte of 0 or 1 has no continuation bit and has
    // already returned.
    failed_ = true;
    return false;
}

bool Reader::SVar(int64_t& v) {
    uint64_t u = 0;
    if (!Var(u)) return false;
    // ~(u & 1) + 1 is zero for an even u and all ones for an odd one, so 3 gives 1 ^ ~0 = -2.
    v = static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
    return true;
}

bool Reader::Text(size_t size, std::string& out) {
    // Compared with the bytes left, because at_ + size could overflow for a huge size read from
    // the data. A refused read moves nothing and leaves out as it was.
    if (failed_ || size > end_ - at_) {
        failed_ = true;
        return false;
    }
    const auto from = bytes_->begin() + static_cast<std::ptrdiff_t>(at_);
    out.assign(from, from + static_cast<std::ptrdiff_t>(size));
    at_ += size;
    return true;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    // The table is worked out on the first call and shared by later ones; each entry is the effect
    // of one byte value, run bit by bit.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; with the final inversion, empty input
    // gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Crc32(std::string_view text) {
    return Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string ToBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (n > 2) group |= bytes[i + 2];
        for (size_t k = 0; k < 4; ++k) {
            // n bytes fill n + 1 characters and the rest is padding: the single byte 0x4D gives
            // "TQ==".
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean += c;
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int pad = 0;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            // Padding counts only as the third or fourth character of the last group; anywhere
            // else '=' falls through to SextetOf and is refused.
            if (c == '=' && last && k >= 2) {
                ++pad;
                group <<= 6;
                continue;
            }
            const int s = SextetOf(c);
            if (s < 0 || pad > 0) return std::nullopt;  // padding only at the very end
            group = (group << 6) | static_cast<uint32_t>(s);
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(group >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(group));
    }
    return out;
}

std::string ToBase64Url(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                           (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                           (i + 2 < bytes.size() ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
        // Without padding, the last group is just as long as needed: one byte left gives two
        // characters, two bytes give three.
        const size_t chars = std::min<size_t>(4, bytes.size() - i + 1);
        for (size_t c = 0; c < chars; ++c) out.push_back(kUrlAlphabet[(n >> (18 - 6 * c)) & 0x3F]);
    }
    return out;
}

std::optional<std::vector<uint8_t>> FromBase64Url(std::string_view text) {
    // A single leftover character carries 6 bits, too few for a byte, so no encoder output has
    // this length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (const char ch : text) {
        const size_t v = kUrlAlphabet.find(ch);
        if (v == std::string_view::npos) return std::nullopt;
        // Old bits may run off the top of acc; at most 12 are waiting at a time, so none still
        // needed is lost.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    // The unused low bits must be zero, so a byte sequence has only one accepted spelling: "TQ"
    // gives 0x4D, while "TR" is refused.
    if ((acc & ((1u << bits) - 1u)) != 0) return std::nullopt;
    return out;
}

}  // namespace game::bytecode
