/*
 * Turns the target by speed times delta time, if one is set.
 */
#include "game/gameplay/RotateObject.h"

namespace game {

void RotateObject::Update() {
    if (engine::GameObject* target = obj.Get()) target->transform().Rotate(rotateSpeed * engine().DeltaTime());
}

}  // namespace game
