#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Removes an effect's object once its particle system's duration (game seconds) has passed.
class ParticlesSelfDestroy : public engine::Component {
private:
    void Start() override;
};

}  // namespace game
