#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

/// Presses and lifts the first finger on an object's centre through the engine's input, one frame each.
inline void Tap(engine::Engine& engine, engine::GameObject& obj) {
    const auto center = engine.ui().ScreenCenterOf(obj);
    ASSERT_TRUE(center.has_value()) << obj.name << " is not on a canvas";
    engine::InputEvent e;
    e.position = *center;
    e.type = engine::InputEvent::Type::PointerDown;
    engine.input().Push(e);
    engine.Tick();
    e.type = engine::InputEvent::Type::PointerUp;
    engine.input().Push(e);
    engine.Tick();
}

}  // namespace uitest
