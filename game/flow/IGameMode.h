#pragma once

namespace game {

/// What a mode controller that hosts a player body hears from it.
class IGameMode {
public:
    virtual ~IGameMode() = default;
    /// The body died (a wall or a destroy block); called a set delay after the death.
    virtual void OnFail() = 0;
    /// The body touched the win rope; called a set delay after the touch.
    virtual void OnSuccess() = 0;
    /// The body touched a star; called at once.
    virtual void OnCollectStar() = 0;
    /// Whether the pause popup may offer Retry now: the same course again at once.
    [[nodiscard]] virtual bool CanRetry() const { return false; }
    /// Starts the course again, as the result popups' Retry does.
    virtual void OnRetry() {}
};

}  // namespace game
