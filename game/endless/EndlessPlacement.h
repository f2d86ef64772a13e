#pragma once

namespace game {

/// An interval of x values for a block's centre, world units. Empty when minX > maxX.
struct XRange {
    float minX = 0.0f;
    float maxX = 0.0f;
};

/// The pure parts of the endless course's placement rules, apart from the controller so each
/// case can be checked on its own. Random numbers come from the engine's global generator.
class EndlessPlacement {
public:
    /// Cuts the band [left, right] out of `range`: a band over the left bound keeps the part to its
    /// right, one over the right bound keeps the part to its left, one strictly inside keeps either
    /// side with probability one half (the only case that draws a number), and one that covers the
    /// whole range or lies beyond it leaves the range as it is.
    [[nodiscard]] static XRange CutBand(XRange range, float left, float right);
    /// A random x in `range`. An empty range (a wide block after a narrow one near a wall with a
    /// small step limit) yields its midpoint clamped to `walls`, or the middle of `walls` when the
    /// block does not even fit between the walls, so a block never reaches into a wall because of it.
    [[nodiscard]] static float DrawX(XRange range, XRange walls);
    /// A random value in [lo, hi]; their midpoint when lo > hi (a layer too low for its obstacle).
    [[nodiscard]] static float DrawBetween(float lo, float hi);
};

}  // namespace game
