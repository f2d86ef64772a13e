#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiSystem.h"

// A player's fingers on UI objects, through the engine's input queue: each press or lift is
// queued at the object's screen centre and routed by the UI at the next tick, as a backend's
// event would be.
namespace test {

/// The screen centre of an object's rect; fails the test when the object is on no canvas.
inline std::optional<engine::Vector2> FingerPointOf(engine::Engine& engine, engine::GameObject& obj) {
    const std::optional<engine::Vector2> at = engine.ui().ScreenCenterOf(obj);
    EXPECT_TRUE(at.has_value()) << obj.name << " is not on a canvas";
    return at;
}

/// Whether a press at the object's centre lands on it (or on a part of it): nothing hides or covers it.
inline bool Reaches(engine::Engine& engine, engine::GameObject& obj) {
    const std::optional<engine::Vector2> at = engine.ui().ScreenCenterOf(obj);
    if (!at) return false;
    for (const engine::GameObject* o = engine.ui().RaycastTopmost(*at); o != nullptr; o = o->ParentObject()) {
        if (o == &obj) return true;
    }
    return false;
}

/// Queues a finger event of `type` at a screen point, seen at the next tick.
inline void PushFinger(engine::Engine& engine, engine::Vector2 at, engine::InputEvent::Type type, int finger) {
    engine::InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = at;
    engine.input().Push(e);
}

/// Queues a finger's press on the object, seen at the next tick, and gives where it went down.
/// Fails the test when the press would land on something else: a player could not press a
/// hidden or covered object.
inline std::optional<engine::Vector2> Press(engine::Engine& engine, engine::GameObject& obj, int finger = 0) {
    const std::optional<engine::Vector2> at = FingerPointOf(engine, obj);
    if (!at) return at;
    if (!Reaches(engine, obj)) {
        const engine::GameObject* hit = engine.ui().RaycastTopmost(*at);
        ADD_FAILURE() << "a press on " << obj.name << " lands on " << (hit ? hit->name : std::string("nothing"));
    }
    PushFinger(engine, *at, engine::InputEvent::Type::PointerDown, finger);
    return at;
}

/// Queues the lift of a finger at the object's centre, seen at the next tick. The lift goes to
/// whatever got that finger's press, so the object need not be reachable any more.
inline void Lift(engine::Engine& engine, engine::GameObject& obj, int finger = 0) {
    if (const std::optional<engine::Vector2> at = FingerPointOf(engine, obj)) {
        PushFinger(engine, *at, engine::InputEvent::Type::PointerUp, finger);
    }
}

/// A tap on the object: the press in one frame, the lift where it went down in the next; a
/// button acts in the second.
inline void Tap(engine::Engine& engine, engine::GameObject& obj, int finger = 0) {
    const std::optional<engine::Vector2> at = Press(engine, obj, finger);
    engine.Tick();
    if (at) PushFinger(engine, *at, engine::InputEvent::Type::PointerUp, finger);
    engine.Tick();
}

/// A tap on the descendant of `root` at a path of names ("Content/BtnHome"); fails the test when there is none.
inline void Tap(engine::Engine& engine, engine::GameObject& root, std::string_view path, int finger = 0) {
    engine::Transform* found = root.transform().Find(path);
    if (!found) {
        ADD_FAILURE() << root.name << " has no " << path;
        return;
    }
    Tap(engine, found->gameObject(), finger);
}

}  // namespace test
