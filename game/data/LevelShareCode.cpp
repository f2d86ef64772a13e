/*
 * Turns a level's name and blocks into a checksummed base64url text and back. Encode packs the
 * bytes, appends their CRC-32 and encodes the result; Decode undoes these steps in reverse, then
 * applies the UTF-8 check and CustomLevelRules. Both directions keep a running last x and last y
 * in hundredths, starting at 0, and must update them at the same points or later positions would
 * shift. A change to the packed layout therefore has to be made in both.
 */
#include "game/data/LevelShareCode.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/data/CustomLevelRules.h"

namespace game {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr uint8_t kKindBits = 0x0F;                // the block kind, in the low bits of a block's first byte
constexpr uint8_t kRawX = 0x10;                    // x is written as its 32 bits
constexpr uint8_t kRawY = 0x20;                    // y likewise
constexpr int64_t kExactLimit = int64_t{1} << 53;  // hundredths below this are whole numbers in a double
// One head byte and at least one varint byte for each coordinate.
constexpr size_t kMinBlockBytes = 3;

// Built at compile time: each entry is the result of eight shift-and-xor steps on one byte value,
// so Crc32 handles a whole byte with one lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

/// The CRC-32 of zip and PNG.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static constexpr std::array<uint32_t, 256> kTable = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kTable[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes seven bits at a time, lowest first, with the high bit set on all but the last byte: 300
// becomes 0xAC 0x02.
void PutVarint(Bytes& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// Lowest byte first by shifting, so the code is the same whatever the machine's byte order.
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// By copying: the browser build's standard library has no std::bit_cast.
uint32_t BitsOf(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Interleaves the signs so that small differences either way stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

// The low bit holds the sign: 3 gives 1 xor -1, which is -2.
int64_t UnZigZag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// Used both by AsHundredths for its test and by Reader for the result, so a value that passed the
// test decodes to the same float.
float FromHundredths(int64_t k) {
    return static_cast<float>(static_cast<double>(k) / 100.0);
}

/// The coordinate as whole hundredths when that gives back exactly the same float.
std::optional<int64_t> AsHundredths(float v) {
    // Must come before llround, which has no meaningful result for infinity or NaN.
    if (!std::isfinite(v)) return std::nullopt;
    const double scaled = static_cast<double>(v) * 100.0;
    if (std::fabs(scaled) >= static_cast<double>(kExactLimit)) return std::nullopt;
    const auto k = static_cast<int64_t>(std::llround(scaled));
    // Compares bits, not values, so -0.0 is written raw and keeps its sign. 1.25 passes as 125; a
    // third would come back as 0.33 and is written raw as well.
    if (BitsOf(FromHundredths(k)) != BitsOf(v)) return std::nullopt;
    return k;
}

/// Reads the packed form; every read is checked against the end, so a short or long text is a fault.
class Reader {
public:
    // Keeps a reference, so the bytes must outlive the reader. The end lies before the checksum,
    // which therefore can't be read as content.
    Reader(const Bytes& bytes, size_t end) : bytes_(bytes), end_(end) {}

    [[nodiscard]] bool Byte(uint8_t& out) {
        if (at_ >= end_) return false;
        out = bytes_[at_++];
        return true;
    }
    [[nodiscard]] bool Varint(uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            out |= static_cast<uint64_t>(b & 0x7F) << shift;
            // The tenth byte has room for just one bit of a 64-bit number, so a larger value there
            // is refused rather than cut off.
            if ((b & 0x80) == 0) return shift < 63 || b <= 1;
        }
        return false;
    }
    [[nodiscard]] bool U32(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            out |= static_cast<uint32_t>(b) << (8 * i);
        }
        return true;
    }
    [[nodiscard]] bool Text(size_t size, std::string& out) {
        // Compares with what is left instead of adding to at_, as that sum could wrap for a huge
        // size.
        if (size > end_ - at_) return false;
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    /// A coordinate, raw or as hundredths after the one before.
    [[nodiscard]] bool Coordinate(bool raw, int64_t& previous, float& out) {
        // A raw coordinate leaves previous alone, just as Encode leaves lastX or lastY; the next
        // difference counts from the last coordinate written in hundredths.
        if (raw) {
            uint32_t bits = 0;
            if (!U32(bits)) return false;
            out = FloatOf(bits);
            return true;
        }
        uint64_t zz = 0;
        if (!Varint(zz)) return false;
        const int64_t delta = UnZigZag(zz);
        // Two valid coordinates differ by less than twice the limit. Refusing larger differences
        // first keeps the addition below from overflowing.
        if (delta <= -2 * kExactLimit || delta >= 2 * kExactLimit) return false;
        const int64_t k = previous + delta;
        if (k <= -kExactLimit || k >= kExactLimit) return false;
        previous = k;
        out = FromHundredths(k);
        return true;
    }
    [[nodiscard]] size_t Left() const { return end_ - at_; }

private:
    const Bytes& bytes_;
    size_t end_;
    size_t at_ = 0;
};

std::string ToBase64Url(const Bytes& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                           (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                           (i + 2 < bytes.size() ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
        // A last group of one byte gives two characters and one of two bytes gives three, with no
        // padding.
        const size_t chars = std::min<size_t>(4, bytes.size() - i + 1);
        for (size_t c = 0; c < chars; ++c) out.push_back(kAlphabet[(n >> (18 - 6 * c)) & 0x3F]);
    }
    return out;
}

/// The bytes of a base64url text without padding; nothing when a character is foreign or bits are left over.
std::optional<Bytes> FromBase64Url(std::string_view text) {
    // A single leftover character carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    Bytes out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (const char ch : text) {
        const size_t v = kAlphabet.find(ch);
        if (v == std::string_view::npos) return std::nullopt;
        // Old bits fall off the top of the unsigned value; only the lowest few, counted by bits,
        // are still needed.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    // Leftover bits must be zero, so the same bytes have just one spelling: "QQ" is the byte 0x41,
    // while "QR" is refused.
    if ((acc & ((1u << bits) - 1u)) != 0) return std::nullopt;  // what no encoder writes
    return out;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

/// Whether a text is UTF-8 (any well-formed sequence of code points).
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t n = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
        if (n == 0 || i + n > s.size()) return false;
        // The shifted mask strips the length marker: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        uint32_t code = n == 1 ? lead : lead & (0x7Fu >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses a code point written longer than necessary, such as 0xC0 0x80 for zero, and also
        // surrogates and values past the Unicode range.
        if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

}  // namespace

std::string LevelShareCode::Encode(const CustomLevelDataItem& level) {
    Bytes bytes;
    bytes.push_back(static_cast<uint8_t>(kVersion));
    bytes.push_back(0);  // flags: none yet; a later form may mark what it adds
    PutVarint(bytes, level.name.size());
    bytes.insert(bytes.end(), level.name.begin(), level.name.end());
    PutVarint(bytes, level.listBlocks.size());
    // The first block is written as its difference from 0. With x at 1.25 and then 1.75 the
    // differences are 125 and 50, which ZigZag turns into 250 and 100.
    int64_t lastX = 0;
    int64_t lastY = 0;
    for (const CustomLevelBlockDataItem& b : level.listBlocks) {
        const std::optional<int64_t> x = AsHundredths(b.pos.x);
        const std::optional<int64_t> y = AsHundredths(b.pos.y);
        // Kinds beyond the four bits are written as one the rules refuse, never as another kind.
        const auto id = static_cast<uint32_t>(b.id);
        uint8_t head = static_cast<uint8_t>(id <= kKindBits ? id : kKindBits);
        if (!x) head |= kRawX;
        if (!y) head |= kRawY;
        bytes.push_back(head);
        if (x) {
            PutVarint(bytes, ZigZag(*x - lastX));
            lastX = *x;
        } else {
            PutU32(bytes, BitsOf(b.pos.x));
        }
        if (y) {
            PutVarint(bytes, ZigZag(*y - lastY));
            lastY = *y;
        } else {
            PutU32(bytes, BitsOf(b.pos.y));
        }
    }
    // The checksum covers version, flags, name and blocks, and is computed before its own four
    // bytes are appended.
    PutU32(bytes, Crc32(bytes.data(), bytes.size()));
    return std::string(kPrefix) + ToBase64Url(bytes);
}

// The order of the checks decides which fault the player sees: prefix, alphabet, checksum,
// version, structure, and last whether the level can be used.
LevelShareCode::Reading LevelShareCode::Decode(std::string_view text) {
    std::string compact;
    for (const char c : text) {
        if (!IsWhiteSpace(c)) compact.push_back(c);
    }
    if (compact.empty()) return {std::nullopt, Fault::Empty};
    if (compact.rfind(kPrefix, 0) != 0) return {std::nullopt, Fault::NotACode};
    const std::optional<Bytes> bytes = FromBase64Url(std::string_view(compact).substr(kPrefix.size()));
    // Version, flags and the four checksum bytes are the least a code can hold; the subtraction
    // below relies on this.
    if (!bytes || bytes->size() < 6) return {std::nullopt, Fault::Damaged};
    const size_t body = bytes->size() - 4;
    uint32_t stored = 0;
    for (size_t i = 0; i < 4; ++i) stored |= static_cast<uint32_t>((*bytes)[body + i]) << (8 * i);
    // Checked before the version is read, so a garbled version byte is reported as Damaged and not
    // as Newer.
    if (stored != Crc32(bytes->data(), body)) return {std::nullopt, Fault::Damaged};

    Reader in(*bytes, body);
    uint8_t version = 0;
    uint8_t flags = 0;
    if (!in.Byte(version) || !in.Byte(flags)) return {std::nullopt, Fault::Damaged};
    if (version == 0) return {std::nullopt, Fault::Damaged};
    // A set flag marks content this reader can't interpret, so it is treated like a higher
    // version.
    if (version > kVersion || flags != 0) return {std::nullopt, Fault::Newer};
    CustomLevelDataItem level;
    uint64_t nameSize = 0;
    uint64_t count = 0;
    // The size is compared in 64 bits before it is passed on as a size_t, which may be narrower.
    if (!in.Varint(nameSize) || nameSize > in.Left() || !in.Text(nameSize, level.name)) {
        return {std::nullopt, Fault::Damaged};
    }
    // Limits the count by the bytes present before reserve allocates: 30 bytes left allow at most
    // 10 blocks.
    if (!in.Varint(count) || count > in.Left() / kMinBlockBytes) return {std::nullopt, Fault::Damaged};
    int64_t lastX = 0;
    int64_t lastY = 0;
    level.listBlocks.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t head = 0;
        CustomLevelBlockDataItem block;
        // The two unused high bits must be zero. The conditions run left to right, so head, x and
        // y are read in the order Encode wrote them.
        if (!in.Byte(head) || (head & ~(kKindBits | kRawX | kRawY)) != 0 ||
            !in.Coordinate((head & kRawX) != 0, lastX, block.pos.x) ||
            !in.Coordinate((head & kRawY) != 0, lastY, block.pos.y)) {
            return {std::nullopt, Fault::Damaged};
        }
        block.id = static_cast<BuildingBlockId>(head & kKindBits);
        level.listBlocks.push_back(block);
    }
    // Bytes left after the last block mean the content doesn't match its own count.
    if (in.Left() != 0) return {std::nullopt, Fault::Damaged};
    if (!IsUtf8(level.name) || CustomLevelRules::FindFault(level)) return {std::nullopt, Fault::Unusable};
    // A name from elsewhere is shown as plain text; control characters would only garble it.
    for (char& c : level.name) {
        // Replaces byte for byte, so the length stays the same. Multi-byte UTF-8 sequences are
        // untouched, as their bytes are all 0x80 or above.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return {std::move(level), Fault::None};
}

std::string LevelShareCode::Message(Fault fault) {
    switch (fault) {
        case Fault::None:
            return {};
        case Fault::Empty:
            return "Paste a level code into the box first.";
        case Fault::NotACode:
            return "That is not a level code. A level code starts with UB:";
        case Fault::Damaged:
            return "This level code is damaged: part of it is missing or changed. Copy the whole code again and paste "
                   "it here.";
        case Fault::Newer:
            return "This level code comes from a newer version of the game. Update the game to add it.";
        case Fault::Unusable:
            return "This level code holds a level the game cannot build.";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

}  // namespace game
