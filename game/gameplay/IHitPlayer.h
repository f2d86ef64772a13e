#pragma once

namespace game {

/// A level object with its own reaction to a counted contact with the player body.
class IHitPlayer {
public:
    virtual ~IHitPlayer() = default;
    /// Runs right after the body counted a contact with this object.
    virtual void OnHitPlayer() = 0;
};

}  // namespace game
