#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Turns an object at a constant speed about its own depth axis.
class RotateObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj;  ///< the object to turn
    float rotateSpeed = 0.0f;             ///< degrees per second, counter-clockwise positive

private:
    void Update() override;
};

}  // namespace game
