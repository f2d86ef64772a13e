#include "game/gameplay/ParticlesSelfDestroy.h"

#include "engine/render/ParticleSystem.h"

namespace game {

void ParticlesSelfDestroy::Start() {
    // An effect without a particle system has nothing to show and goes at once.
    const auto* particles = GetComponent<engine::ParticleSystem>();
    engine().Destroy(gameObject(), particles ? particles->duration : 0.0f);
}

}  // namespace game
