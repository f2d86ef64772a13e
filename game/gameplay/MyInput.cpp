/*
 * Answers questions about touch 0 by reading the engine's input at each call. Between frames it
 * keeps the lock flag, the last touch-down and the last pointer position. Update stores the
 * touch-down, and IsTouch measures a later lift against it.
 */
#include "game/gameplay/MyInput.h"

#include "engine/core/Engine.h"

namespace game {

void MyInput::Update() {
    engine::Vector2 pos;
    // pos is zeroed when nothing went down, so copying it unconditionally would lose the start of
    // the tap.
    if (IsTouchDown(pos)) m_touchDownPos = pos;
}

bool MyInput::FirstTouchIn(bool lifted, engine::Vector2& screenPos) const {
    screenPos = {0.0f, 0.0f};
    if (m_isLock) return false;
    const engine::Input& input = engine().input();
    if (input.TouchCount() == 0) return false;
    const engine::Touch& touch = input.GetTouch(0);
    screenPos = touch.position;
    return touch.phase == (lifted ? engine::TouchPhase::Ended : engine::TouchPhase::Began);
}

bool MyInput::IsTouchDown(engine::Vector2& screenPos) const {
    return FirstTouchIn(false, screenPos);
}

bool MyInput::IsTouchUp(engine::Vector2& screenPos) const {
    return FirstTouchIn(true, screenPos);
}

bool MyInput::IsTouch(engine::Vector2& screenPos) const {
    screenPos = {0.0f, 0.0f};
    if (m_isLock || !IsTouchUp(screenPos)) return false;
    // The limit is exclusive: from (100, 100), a lift at (102, 102) is about 2.83 pixels away and
    // counts, while (103, 100) does not.
    return engine::Vector2::Distance(m_touchDownPos, screenPos) < TAP_MAX_DISTANCE;
}

engine::Vector3 MyInput::GetPointerPosition() {
    const engine::Engine& eng = engine();
    const engine::Input& input = engine().input();
    // Negative coordinates fail the onScreen test below, so without a finger the stored position
    // stays.
    engine::Vector3 candidate{-1.0f, -1.0f, -1.0f};
    if (input.TouchCount() > 0) {
        const engine::Vector2 p = input.GetTouch(0).position;
        candidate = {p.x, p.y, 0.0f};
    }
    const bool onScreen = candidate.x >= 0.0f && candidate.x < static_cast<float>(eng.ScreenWidth()) &&
                          candidate.y >= 0.0f && candidate.y < static_cast<float>(eng.ScreenHeight());
    if (!m_isLock && onScreen) m_prevMousePos = candidate;
    return m_prevMousePos;
}

bool MyInput::GetButtonBackDown() const {
    return engine().input().GetKeyDown(engine::KeyCode::Escape);
}

}  // namespace game
