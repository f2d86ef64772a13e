/*
 * Interval arithmetic for placing blocks: a forbidden band narrows a range of x values, and a
 * random value is drawn from a range, with a midpoint standing in when the bounds are reversed.
 */
#include "game/endless/EndlessPlacement.h"

#include "engine/core/Math.h"
#include "engine/data/Random.h"

namespace game {

XRange EndlessPlacement::CutBand(XRange range, float left, float right) {
    if (left < range.minX) {
        // With range [0, 10], band [-2, 3] leaves [3, 10], while [-2, 12] and [-5, -1] leave it
        // whole.
        if (right < range.maxX && right > range.minX) range.minX = right;
    } else if (left < range.maxX) {
        if (right >= range.maxX) {
            range.maxX = left;
        } else if (engine::Random::Global().Range(0, 2) == 0) {
            range.maxX = left;
        } else {
            range.minX = right;
        }
    }
    return range;
}

float EndlessPlacement::DrawX(XRange range, XRange walls) {
    if (range.minX <= range.maxX) return engine::Random::Global().Range(range.minX, range.maxX);
    if (walls.minX > walls.maxX) return (walls.minX + walls.maxX) * 0.5f;
    // Range [6, 4] with walls [0, 4.5] has midpoint 5, which clamps to 4.5.
    return engine::Clamp((range.minX + range.maxX) * 0.5f, walls.minX, walls.maxX);
}

float EndlessPlacement::DrawBetween(float lo, float hi) {
    if (lo > hi) return (lo + hi) * 0.5f;
    return engine::Random::Global().Range(lo, hi);
}

}  // namespace game
