#include "game/gameplay/BlockRopeCircle.h"

#include <cmath>

namespace game {

void BlockRopeCircle::Start() {
    if (objCenterPrefab) {
        engine::GameObject& center = engine().Instantiate(*objCenterPrefab, &transform());
        center.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        centerObj = &center;
    }
    // A negative count, or no template to carry, means an empty circle.
    const int count = objMovingPrefab && numObjMoving > 0 ? numObjMoving : 0;
    movingObj.assign(static_cast<size_t>(count), nullptr);
    angle.assign(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        movingObj[static_cast<size_t>(i)] = &engine().Instantiate(*objMovingPrefab, &transform());
    }
    OnSpawnedFromPool();
}

void BlockRopeCircle::OnSpawnedFromPool() {
    const size_t count = angle.size();
    for (size_t k = 0; k < count; ++k) {
        angle[k] = 2.0f * engine::kPi / static_cast<float>(count) * static_cast<float>(k);
    }
}

void BlockRopeCircle::Update() {
    const float dt = engine().DeltaTime();
    for (size_t i = 0; i < movingObj.size(); ++i) {
        // The position comes from the angle before the advance.
        if (engine::GameObject* obj = movingObj[i].Get()) {
            // Both at once: the same values as the two calls (GCC makes this call of them natively), with one
            // reduction of the ever-growing angle instead of two where the C library has no such merge (the browser).
            float sine = 0.0f, cosine = 0.0f;
            ::sincosf(angle[i], &sine, &cosine);
            obj->transform().SetLocalPosition({cosine * movingRadius, sine * movingRadius, 0.0f});
        }
        angle[i] += dt * movingSpeed;
    }
}

void BlockRopeCircle::ResetBlock(bool /*isResetPos*/) {
    engine::GameObject* center = centerObj.Get();
    if (!center) return;
    // The centre goes back to the middle whatever isResetPos says.
    center->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (auto* resettable = center->GetComponent<IResetBlock>()) resettable->ResetBlock(false);
}

}  // namespace game
