#pragma once

namespace game {

/// A block that can be put back into its start state (pooled blocks reused, the endless revive).
class IResetBlock {
public:
    virtual ~IResetBlock() = default;
    /// Back to the start state; with `isResetPos` also back to the start position.
    virtual void ResetBlock(bool isResetPos) = 0;
};

}  // namespace game
