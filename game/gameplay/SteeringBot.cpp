#include "game/gameplay/SteeringBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

[[nodiscard]] int SignOf(float v) {
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

[[nodiscard]] float FrameTime() {
    const engine::Engine* e = engine::Engine::Current();
    return e ? e->FixedDelta() : 1.0f / 60.0f;
}

}  // namespace

void SteeringBot::SetButtons(UserInputButton& left, UserInputButton& right) {
    left_ = &left;
    right_ = &right;
    held_ = 0;
    StartTrace();
}

void SteeringBot::SetBody(MyPlayer* body) {
    body_ = body;
}

void SteeringBot::StartTrace() {
    trace_.clear();
    const engine::Engine* e = engine::Engine::Current();
    startFrame_ = e ? e->FrameCount() : 0;
    lastPressFrame_ = -1;
    lastLiftFrame_ = -1000;
    lastLifted_ = 0;
}

int SteeringBot::NextFrame() const {
    const engine::Engine* e = engine::Engine::Current();
    return static_cast<int>((e ? e->FrameCount() : 0) - startFrame_) + 1;
}

MyPlayer* SteeringBot::Body() const {
    if (MyPlayer* body = body_.Get()) return body;
    return MyPlayer::Instance.Get();
}

UserInputButton* SteeringBot::Button(Side side) const {
    return side == Side::Left ? left_.Get() : right_.Get();
}

void SteeringBot::Record(Side side, bool down) {
    trace_.push_back({NextFrame(), side == Side::Left ? "left" : "right", down});
}

bool SteeringBot::Touch(Side side, bool down) {
    UserInputButton* button = Button(side);
    if (!button) return false;
    engine::Engine& e = button->engine();
    const std::optional<engine::Vector2> at = e.ui().ScreenCenterOf(button->gameObject());
    if (!at) return false;
    engine::InputEvent event;
    event.type = down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
    event.fingerId = TraceFinger(side == Side::Left ? "left" : "right");
    event.position = *at;
    e.input().Push(event);
    return true;
}

void SteeringBot::Press(Side side) {
    if (!Touch(side, true)) return;
    held_ = side == Side::Left ? -1 : 1;
    lastPressFrame_ = NextFrame();
    Record(side, true);
}

void SteeringBot::Lift(Side side) {
    Touch(side, false);
    lastLifted_ = held_;
    lastLiftFrame_ = NextFrame();
    held_ = 0;
    Record(side, false);
}

void SteeringBot::Release() {
    if (held_ != 0) Lift(held_ < 0 ? Side::Left : Side::Right);
}

int SteerChoice(const MyPlayer& body, float targetX, int held, float tolerance, float dt) {
    const float x = body.transform().Position().x;
    const float v = body.HVel();
    const int moving = v > 0.0f ? SignOf(body.HDir().x) : 0;
    const float dec = body.hDecelerate;
    // Where the body comes to rest when nothing is held from now on.
    const float slide = v <= 0.0f ? 0.0f : (dec > 0.0f ? v * v / (2.0f * dec) + v * dt : 1.0e6f);
    const float stopError = targetX - (x + static_cast<float>(moving) * slide);
    // Hold while the resting point still falls short of the target; past it, decide afresh
    // (which may press the other button at once).
    if (held != 0 && stopError * static_cast<float>(held) > tolerance) return held;
    // The shortest tap, held the least a thumb holds one, then a slide. Errors it would overshoot
    // are left.
    float tapSpeed = body.hImpulseVel;
    float tap = 0.0f;
    for (int i = 0; i < SteeringBot::kMinHoldFrames; ++i) {
        tap += tapSpeed * dt;
        tapSpeed = std::min(body.hMaxVel, tapSpeed + body.hAccelerate * dt);
    }
    tap += dec > 0.0f ? tapSpeed * tapSpeed / (2.0f * dec) : 1.0e6f;
    // Somewhat over half a tap: an error between two taps' landing points is left alone, instead
    // of being tapped back and forth for ever.
    if (std::fabs(stopError) <= std::max(tolerance, tap * 0.6f)) return 0;
    const int want = SignOf(stopError);
    // A press resets the speed to the impulse: while sliding the right way faster than that, wait.
    if (moving == want && v > body.hImpulseVel) return 0;
    // Sliding past by less than a tap: turning back now would overshoot the other way (a press is
    // held a while); let it come to rest first and correct from there.
    if (moving != 0 && moving != want && std::fabs(stopError) <= tap) return 0;
    return want;
}

int SteeringBot::Decide(const MyPlayer& body, float targetX) const {
    const int moving = body.HVel() > 0.0f ? SignOf(body.HDir().x) : 0;
    // The press may not have reached the body yet (the buttons can update after it); a press it
    // never saw is lifted so the next frame can press again.
    if (held_ != 0 && moving != held_) return NextFrame() - lastPressFrame_ <= 2 ? held_ : 0;
    return SteerChoice(body, targetX, held_, tolerance_, FrameTime());
}

void SteeringBot::SteerTowards(float targetX) {
    const MyPlayer* body = Body();
    if (!body || !body->gameObject().ActiveInHierarchy()) {
        Release();
        return;
    }
    // A thumb holds a press a moment before it lets go or switches.
    if (held_ != 0 && NextFrame() - lastPressFrame_ < kMinHoldFrames) return;
    const int choice = Decide(*body, targetX);
    if (choice == held_) return;
    Release();
    // Nor does it press a button again the very frame after lifting it.
    if (choice == lastLifted_ && NextFrame() - lastLiftFrame_ < kMinRepressFrames) return;
    if (choice != 0) Press(choice < 0 ? Side::Left : Side::Right);
}

}  // namespace game
