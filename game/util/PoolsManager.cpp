/*
 * Publishes itself as Instance on waking and passes DespawnAll to its pool.
 */
#include "game/util/PoolsManager.h"

namespace game {

void PoolsManager::Awake() {
    Instance = this;
}

void PoolsManager::DespawnAll() {
    if (ObjectPool* pool = turretBulletPool.Get()) pool->DespawnAll();
}

}  // namespace game
