#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Axis-aligned boxes kept in columns (every min x together, and so on), so finding the ones
/// that touch a box is one pass the compiler turns into vector compares, then a walk over the
/// few hits. For the few hundred colliders of a level this beats keeping a tree up to date.
class BoxList {
public:
    /// Number of boxes.
    [[nodiscard]] size_t Size() const { return size_; }
    /// Adds a box at the end.
    void PushBack(Vector2 min, Vector2 max);
    /// Replaces box i.
    void Set(size_t i, Vector2 min, Vector2 max) {
        minX_[i] = min.x;
        minY_[i] = min.y;
        maxX_[i] = max.x;
        maxY_[i] = max.y;
    }
    /// Moves the last box into slot i and drops the last slot.
    void SwapRemove(size_t i);

    /// Calls `visit(i)` for every box touching [lo, hi] (edges touching count), in index order.
    template <class Visit>
    void ForEachTouching(Vector2 lo, Vector2 hi, Visit&& visit) {
        // The columns run on to a whole block with boxes that touch nothing, so both passes go
        // by whole blocks and need no loop for a remainder.
        const size_t n = (size_ + kBlock - 1) / kBlock * kBlock;
        const float* minX = minX_.data();
        const float* minY = minY_.data();
        const float* maxX = maxX_.data();
        const float* maxY = maxY_.data();
        uint8_t* hit = hits_.data();
        for (size_t i = 0; i < n; ++i) {
            hit[i] =
                static_cast<uint8_t>((minX[i] <= hi.x) & (lo.x <= maxX[i]) & (minY[i] <= hi.y) & (lo.y <= maxY[i]));
        }
        for (size_t i = 0; i < n; i += 8) {  // most of the list misses: eight flags at a time
            uint64_t word = 0;
            std::memcpy(&word, hit + i, sizeof(word));
            if constexpr (std::endian::native == std::endian::little) {
                // A flag is 0 or 1, so each set bit is one hit: byte k holds box i + k.
                for (; word != 0; word &= word - 1) visit(i + static_cast<size_t>(std::countr_zero(word)) / 8);
            } else {
                if (word == 0) continue;
                for (size_t k = i; k < i + 8; ++k) {
                    if (hit[k] != 0) visit(k);
                }
            }
        }
    }

private:
    std::vector<float> minX_;
    std::vector<float> minY_;
    std::vector<float> maxX_;
    std::vector<float> maxY_;
    /// Boxes go in blocks of this many; the slots past size_ hold boxes that touch nothing.
    static constexpr size_t kBlock = 16;
    size_t size_ = 0;
    std::vector<uint8_t> hits_;  // scratch, as long as the columns
};

}  // namespace engine
