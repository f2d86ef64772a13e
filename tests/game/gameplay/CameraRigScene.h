#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/MyCamera.h"

namespace gameplay_test {

/// A tick length that is exact in binary, so step ends land on whole ticks.
inline constexpr float kTick = 0.0625f;

/// Runs `n` ticks of kTick seconds.
inline void RunTicks(engine::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kTick);
}

/// The camera rig as the game lays it out: "Rig" (MyCamera and CameraShake, moved in world y)
/// > "Shake" (bounce shake, local y) > "Jolt" (death shake, local position) > the main camera
/// (orthographic size 8, so a 540x960 screen shows 9 x 16 world units).
struct CameraRig {
    engine::GameObject* rig = nullptr;
    engine::GameObject* shake = nullptr;
    engine::GameObject* jolt = nullptr;
    engine::Camera* camera = nullptr;
    game::MyCamera* myCamera = nullptr;
    game::CameraShake* cameraShake = nullptr;

    /// Builds the rig at world y `restY`; `configure` sets the rig's fields before it wakes.
    static CameraRig Build(engine::Engine& engine, float restY = 0.0f,
                           const std::function<void(game::MyCamera&)>& configure = {}) {
        CameraRig r;
        r.rig = &engine.CreateObject("Rig");
        r.rig->SetActive(false);  // the fields are set before Awake, as a template would
        r.rig->transform().SetPosition({0.0f, restY, 0.0f});
        r.shake = &engine.CreateObject("Shake", &r.rig->transform());
        r.jolt = &engine.CreateObject("Jolt", &r.shake->transform());
        r.camera = &r.jolt->AddComponent<engine::Camera>();
        r.camera->orthographicSize = 8.0f;
        r.cameraShake = &r.rig->AddComponent<game::CameraShake>();
        r.cameraShake->camTransform = r.jolt;
        r.myCamera = &r.rig->AddComponent<game::MyCamera>();
        r.myCamera->objMove = r.rig;
        r.myCamera->objShake = r.shake;
        r.myCamera->mainCamera = r.camera;
        r.myCamera->cameraShake = r.cameraShake;
        if (configure) configure(*r.myCamera);
        r.rig->SetActive(true);
        return r;
    }

    /// The rig's world y (the centre of the view, apart from the shakes).
    [[nodiscard]] float Y() const { return rig->transform().Position().y; }
};

}  // namespace gameplay_test
