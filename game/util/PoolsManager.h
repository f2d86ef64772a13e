#pragma once

#include "engine/core/Engine.h"
#include "game/util/ObjectPool.h"

namespace game {

/// Reaches the scene's shared pools from anywhere and clears them all at once (a new run).
class PoolsManager : public engine::Component {
public:
    engine::Ref<ObjectPool> turretBulletPool;  ///< the turret bullets (its default template is the bullet)

    /// The manager created last; reads null once its object is destroyed.
    static inline constinit thread_local engine::Ref<PoolsManager> Instance;

    /// Deactivates every pooled object (nothing happens for a pool that is gone).
    void DespawnAll();

protected:
    void Awake() override;
};

}  // namespace game
