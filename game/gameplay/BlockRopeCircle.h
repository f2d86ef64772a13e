#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/gameplay/IPooledBlock.h"
#include "game/gameplay/IResetBlock.h"

namespace game {

/// Carries blocks around a circle at even spacing, optionally with a block in the centre.
/// Angles are radians, counter-clockwise from the right, growing without wrapping.
class BlockRopeCircle : public engine::Component, public IResetBlock, public IPooledBlock {
public:
    const engine::Template* objCenterPrefab = nullptr;  ///< the centre block, optional
    const engine::Template* objMovingPrefab = nullptr;  ///< the carried block
    int numObjMoving = 0;                               ///< number of carried blocks
    float movingSpeed = 0.0f;                           ///< radians per second; positive turns counter-clockwise
    float movingRadius = 0.0f;                          ///< circle radius, local units

    /// Puts the centre block back in the middle and resets it (without moving it back); the
    /// carried blocks are left as they are. Nothing happens before the first frame.
    void ResetBlock(bool isResetPos) override;
    /// The carried blocks go back to the spacing a new circle starts with.
    void OnSpawnedFromPool() override;

    /// The carried blocks, in order (empty before the first frame).
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& MovingObjects() const { return movingObj; }
    /// The current angles of the carried blocks, radians.
    [[nodiscard]] const std::vector<float>& Angles() const { return angle; }
    /// The centre block, or null.
    [[nodiscard]] engine::GameObject* CenterObject() const { return centerObj.Get(); }

private:
    void Start() override;
    void Update() override;

    std::vector<engine::Ref<engine::GameObject>> movingObj;
    std::vector<float> angle;
    engine::Ref<engine::GameObject> centerObj;
};

}  // namespace game
