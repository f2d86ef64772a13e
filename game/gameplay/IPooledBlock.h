#pragma once

namespace game {

/// A block part with state of its own that runs on while it is in play (a carried block's place, a
/// turn, a gun's timer). The endless course calls it each time the pool hands the block out, new or
/// used before, so that every block starts as a new one does: a run then depends on nothing but its
/// start and its input, and a replay of it plays the same.
class IPooledBlock {
public:
    virtual ~IPooledBlock() = default;
    /// The pool handed the block out: back to the state a new one starts in.
    virtual void OnSpawnedFromPool() = 0;
};

}  // namespace game
