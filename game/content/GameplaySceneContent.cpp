#include "game/content/GameplaySceneContent.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/content/ModeTable.h"
#include "game/content/Palette.h"
#include "game/content/Scenes.h"
#include "game/content/UiKit.h"
#include "game/modes/GameModeController.h"
#include "game/modes/GameplayScene.h"

namespace game {

using kit::Place;

void BuildGameplayScene(engine::Engine& engine) {
    engine::GameObject& camObj = engine.CreateObject("MainCamera");
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.orthographicSize = 8.0f;
    cam.backgroundColor = palette::kSkyBottom;
    camObj.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});

    engine::GameObject& host = engine.CreateObject("GameModeController");
    host.AddComponent<GameModeController>().cfgGameModePrefabs = ModeTable();

    engine::GameObject& canvas = kit::MakeCanvas(engine, "GameplayCanvas", 10);
    engine::GameObject& controls = kit::MakeRect(canvas, "GameplayUI", Place::Stretch());
    auto& scene = controls.AddComponent<GameplayScene>();
    engine::Ref<GameplayScene> sceneRef(&scene);
    kit::MakeButton(controls, "BtnPause", Place::At({1.0f, 1.0f}, {-110, -130}, {150, 150}), "II", palette::kInk,
                    palette::kSkyBottom, [sceneRef] { if (sceneRef) sceneRef->OnBtnClick_pause(); }, 64.0f);
    BuildPopupLayer(engine);
}


}  // namespace game
