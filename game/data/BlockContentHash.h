#pragma once

#include <cstdint>
#include <cstring>

#include "game/data/ByteCoding.h"

namespace game {

/// The CRC-32 of a level's blocks (kind and the bits of both coordinates, little-endian, in order): a moved,
/// added or removed block gives another hash, a renamed level the same. Replays and proofs name their level
/// by it, so numbered and custom levels must hash alike. `Blocks` holds items with `id` and `pos`.
template <class Blocks>
[[nodiscard]] uint32_t BlockContentHash(const Blocks& blocks) {
    bytecode::Writer bytes;
    for (const auto& b : blocks) {
        bytes.U32(static_cast<uint32_t>(b.id));
        for (const float v : {b.pos.x, b.pos.y}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            bytes.U32(bits);
        }
    }
    return bytecode::Crc32(bytes.Bytes().data(), bytes.Bytes().size());
}

}  // namespace game
