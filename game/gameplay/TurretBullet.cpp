/*
 * Moves a bullet along a fixed direction each update and retires it once its position is out of
 * the camera's view.
 */
#include "game/gameplay/TurretBullet.h"

#include "game/util/MyUtils.h"
#include "game/util/PoolsManager.h"

namespace game {

void TurretBullet::Init(engine::Vector3 pos, engine::Vector3 direction) {
    transform().SetPosition(pos);
    dir = direction;
}

void TurretBullet::Update() {
    // World space keeps the bullet's own rotation from bending the path; at speed 6, a 0.5 s frame
    // moves it 3 units.
    transform().Translate(dir * (movingSpeed * engine().DeltaTime()), engine::Space::World);
    if (!MyUtils::IsInCameraView(transform().Position(), 0.0f)) Despawn();
}

void TurretBullet::Despawn() {
    if (ObjectPool* pool = PoolsManager::Instance ? PoolsManager::Instance->turretBulletPool.Get() : nullptr) {
        pool->Despawn(gameObject());
    } else {
        gameObject().SetActive(false);  // what the pool would do: park it inactive
    }
}

}  // namespace game
