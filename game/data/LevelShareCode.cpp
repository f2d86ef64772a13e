/*
 * Packs a level's name and blocks into checksummed text and reads such text back. Encode and
 * Decode walk the same byte layout in the same order, so a change to one needs its match in the
 * other. Each keeps a running x and y in hundredths, both starting at 0, from which the next
 * difference counts; a coordinate written raw leaves them as they were. Decode checks prefix,
 * base64, checksum, version, structure and level rules in that order and reports the first that
 * fails.
 */
#include "game/data/LevelShareCode.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/data/ByteCoding.h"
#include "game/data/CustomLevelRules.h"

namespace game {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kKindBits = 0x0F;                // the block kind, in the low bits of a block's first byte
constexpr uint8_t kRawX = 0x10;                    // x is written as its 32 bits
constexpr uint8_t kRawY = 0x20;                    // y likewise
constexpr int64_t kExactLimit = int64_t{1} << 53;  // hundredths below this are whole numbers in a double
// One head byte and at least one byte for each coordinate.
constexpr size_t kMinBlockBytes = 3;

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

// Encode tests its rounding with this same function, so a coordinate that passes there comes out
// of Decode bit for bit the same.
float FromHundredths(int64_t k) {
    return static_cast<float>(static_cast<double>(k) / 100.0);
}

/// The coordinate as whole hundredths when that gives back exactly the same float.
std::optional<int64_t> AsHundredths(float v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double scaled = static_cast<double>(v) * 100.0;
    // Also keeps llround within the range of its result.
    if (std::fabs(scaled) >= static_cast<double>(kExactLimit)) return std::nullopt;
    const auto k = static_cast<int64_t>(std::llround(scaled));
    // Bits are compared, not values, so -0.0 is sent raw instead of losing its sign. 0.125 scales
    // to 12.5, rounds to 13 and comes back as 0.13, so it goes raw too.
    if (BitsOf(FromHundredths(k)) != BitsOf(v)) return std::nullopt;
    return k;
}

/// A coordinate, raw or as hundredths after the one before.
bool ReadCoordinate(bytecode::Reader& in, bool raw, int64_t& previous, float& out) {
    if (raw) {
        uint32_t bits = 0;
        if (!in.U32(bits)) return false;
        out = FloatOf(bits);
        return true;
    }
    int64_t delta = 0;
    if (!in.SVar(delta)) return false;
    // Checked before adding: previous stays within 2^53 either way, so a delta inside these bounds
    // cannot overflow the sum. The difference of two valid coordinates always fits.
    if (delta <= -2 * kExactLimit || delta >= 2 * kExactLimit) return false;
    const int64_t k = previous + delta;
    if (k <= -kExactLimit || k >= kExactLimit) return false;
    previous = k;
    out = FromHundredths(k);
    return true;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

/// Whether a text is UTF-8 (any well-formed sequence of code points).
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The leading one bits of the first byte give the sequence length; a stray continuation
        // byte, or one from 0xF8 up, gives 0.
        const size_t n = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
        if (n == 0 || i + n > s.size()) return false;
        // Drops the length bits: for C3 A9 the mask is 1F, leaving 3, and the loop makes (3 << 6)
        // | 29 = E9 (all hex).
        uint32_t code = n == 1 ? lead : lead & (0x7Fu >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses a code point written longer than needed (C0 80 for 0), one past the Unicode
        // range, and the surrogates.
        if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

}  // namespace

std::string LevelShareCode::Encode(const CustomLevelDataItem& level) {
    bytecode::Writer bytes;
    bytes.U8(static_cast<uint8_t>(kVersion));
    bytes.U8(0);  // flags: none yet; a later form may mark what it adds
    bytes.Var(level.name.size());
    bytes.Raw(level.name);
    bytes.Var(level.listBlocks.size());
    int64_t lastX = 0;
    int64_t lastY = 0;
    for (const CustomLevelBlockDataItem& b : level.listBlocks) {
        const std::optional<int64_t> x = AsHundredths(b.pos.x);
        const std::optional<int64_t> y = AsHundredths(b.pos.y);
        // Kinds beyond the four bits are written as one the rules refuse, never as another kind.
        const auto id = static_cast<uint32_t>(b.id);
        // A negative id turns into a huge unsigned number and so ends as 15 as well.
        uint8_t head = static_cast<uint8_t>(id <= kKindBits ? id : kKindBits);
        if (!x) head |= kRawX;
        if (!y) head |= kRawY;
        bytes.U8(head);
        if (x) {
            // Neighbouring blocks give small numbers: x at 1.5 and then 2.0 is written as 150 and
            // then 50.
            bytes.SVar(*x - lastX);
            lastX = *x;
        } else {
            bytes.U32(BitsOf(b.pos.x));
        }
        if (y) {
            bytes.SVar(*y - lastY);
            lastY = *y;
        } else {
            bytes.U32(BitsOf(b.pos.y));
        }
    }
    // Covers every byte so far, header included, but not the text prefix.
    bytes.U32(bytecode::Crc32(bytes.Bytes().data(), bytes.Bytes().size()));
    return std::string(kPrefix) + bytecode::ToBase64Url(bytes.Bytes());
}

LevelShareCode::Reading LevelShareCode::Decode(std::string_view text) {
    std::string compact;
    for (const char c : text) {
        // Done before the prefix test, so even a line break inside "UB:" does no harm.
        if (!IsWhiteSpace(c)) compact.push_back(c);
    }
    if (compact.empty()) return {std::nullopt, Fault::Empty};
    if (compact.rfind(kPrefix, 0) != 0) return {std::nullopt, Fault::NotACode};
    const std::optional<Bytes> bytes = bytecode::FromBase64Url(std::string_view(compact).substr(kPrefix.size()));
    // Version, flags and a four-byte checksum are the least a code can hold; the test also keeps
    // the subtraction below from wrapping around.
    if (!bytes || bytes->size() < 6) return {std::nullopt, Fault::Damaged};
    const size_t body = bytes->size() - 4;
    uint32_t stored = 0;
    for (size_t i = 0; i < 4; ++i) stored |= static_cast<uint32_t>((*bytes)[body + i]) << (8 * i);
    // Comes before the version test, so a changed version byte is reported as Damaged and not as
    // Newer.
    if (stored != bytecode::Crc32(bytes->data(), body)) return {std::nullopt, Fault::Damaged};

    bytecode::Reader in(*bytes, body);
    uint8_t version = 0;
    uint8_t flags = 0;
    if (!in.U8(version) || !in.U8(flags)) return {std::nullopt, Fault::Damaged};
    if (version == 0) return {std::nullopt, Fault::Damaged};
    // This version writes flags as 0, so a set flag under a matching checksum is taken for a later
    // form.
    if (version > kVersion || flags != 0) return {std::nullopt, Fault::Newer};
    CustomLevelDataItem level;
    uint64_t nameSize = 0;
    uint64_t count = 0;
    if (!in.Var(nameSize) || nameSize > in.Left() || !in.Text(nameSize, level.name)) {
        return {std::nullopt, Fault::Damaged};
    }
    // Bounds the count by the bytes left before reserve uses it: with 30 bytes left, at most 10
    // blocks are accepted.
    if (!in.Var(count) || count > in.Left() / kMinBlockBytes) return {std::nullopt, Fault::Damaged};
    int64_t lastX = 0;
    int64_t lastY = 0;
    level.listBlocks.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t head = 0;
        CustomLevelBlockDataItem block;
        // The top two bits have no meaning in this form and must be clear. The order of the tests
        // matters, since each one reads on from where the last stopped.
        if (!in.U8(head) || (head & ~(kKindBits | kRawX | kRawY)) != 0 ||
            !ReadCoordinate(in, (head & kRawX) != 0, lastX, block.pos.x) ||
            !ReadCoordinate(in, (head & kRawY) != 0, lastY, block.pos.y)) {
            return {std::nullopt, Fault::Damaged};
        }
        block.id = static_cast<BuildingBlockId>(head & kKindBits);
        level.listBlocks.push_back(block);
    }
    // The blocks must end exactly where the checksum begins.
    if (in.Left() != 0) return {std::nullopt, Fault::Damaged};
    // Kind 15, which Encode writes for ids it cannot hold, gets through the unpacking and is left
    // to the rules here.
    if (!IsUtf8(level.name) || CustomLevelRules::FindFault(level)) return {std::nullopt, Fault::Unusable};
    // A name from elsewhere is shown as plain text; control characters would only garble it.
    for (char& c : level.name) {
        // The cast matters where char is signed: bytes of multi-byte characters would be negative,
        // hence below 0x20, and be blanked.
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
    // Reached only by a value outside the enum; with no default case above, a compiler can warn
    // when a new Fault lacks its sentence.
    return {};
}

}  // namespace game
