#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

/// The first finger on the touch screen, for the level editor: where it went down, where it was
/// lifted, whether that was a tap, and the pointer position. While locked it reports no touch.
/// Screen positions are pixels with the origin at the bottom left.
class MyInput : public engine::Component {
public:
    /// A lift closer than this to the last touch-down, in pixels, is a tap.
    static constexpr float TAP_MAX_DISTANCE = 3.0f;

    /// The touch service.
    static inline constinit thread_local engine::Ref<MyInput> Instance;

    /// The first finger went down this frame; `screenPos` is its position, or (0, 0) without one.
    [[nodiscard]] bool IsTouchDown(engine::Vector2& screenPos) const;
    /// The first finger was lifted this frame (a cancelled touch is not a lift).
    [[nodiscard]] bool IsTouchUp(engine::Vector2& screenPos) const;
    /// A tap ended this frame: a lift within 3 pixels of the last touch-down.
    [[nodiscard]] bool IsTouch(engine::Vector2& screenPos) const;
    /// The first finger's position (depth 0); with no finger on the screen, off the screen or
    /// while locked, the last position reported.
    [[nodiscard]] engine::Vector3 GetPointerPosition();
    /// Makes every query report no touch.
    void Lock() { m_isLock = true; }
    /// Ends the lock.
    void Unlock() { m_isLock = false; }
    /// The back key (escape) went down this frame.
    [[nodiscard]] bool GetButtonBackDown() const;

private:
    void Awake() override { Instance = this; }
    void Update() override;
    // The first touch in the phase asked for; `screenPos` gets its position when there is one.
    [[nodiscard]] bool FirstTouchIn(bool lifted, engine::Vector2& screenPos) const;

    bool m_isLock = false;
    engine::Vector3 m_prevMousePos{0.0f, 0.0f, 0.0f};
    engine::Vector2 m_touchDownPos{0.0f, 0.0f};
};

}  // namespace game
