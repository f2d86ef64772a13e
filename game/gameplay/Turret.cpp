#include "game/gameplay/Turret.h"

#include "game/gameplay/TurretBullet.h"
#include "game/util/PoolsManager.h"

namespace game {

void Turret::Update() {
    timeShoot += engine().DeltaTime();
    if (timeShoot >= shootingRate) {
        if (engine::Animator* anim = animator.Get()) anim->SetTrigger("shoot");
        // The time beyond the interval is dropped, so a long frame still shoots only once.
        timeShoot = 0.0f;
    }
}

void Turret::OnSpawnedFromPool() {
    timeShoot = 0.0f;
    if (engine::Animator* anim = animator.Get()) {
        anim->ResetTrigger("shoot");
        // Before its first frame an animator starts in its default state by itself.
        if (!anim->CurrentState().empty()) anim->Play(restState);
    }
}

void Turret::Shoot() {
    const engine::GameObject* muzzle = muzzlePos.Get();
    ObjectPool* pool = PoolsManager::Instance ? PoolsManager::Instance->turretBulletPool.Get() : nullptr;
    if (!muzzle || !pool || !pool->prefab) return;
    if (TurretBullet* bullet = pool->Spawn<TurretBullet>()) {
        bullet->Init(muzzle->transform().Position(), muzzle->transform().Right());
    }
}

}  // namespace game
