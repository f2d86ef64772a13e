#include "game/content/GameplaySceneContent.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ModeTable.h"
#include "game/content/Popups.h"
#include "game/content/Scenes.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/PopupKit.h"
#include "game/content/base/ReplayContent.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/CameraResize.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/Game2DBackground.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyInput.h"
#include "game/gameplay/SteeringKeys.h"
#include "game/gameplay/UserInput.h"
#include "game/gameplay/UserInputButton.h"
#include "game/gameplay/WallsManager.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/ui/GameplayScene.h"

namespace game {

namespace {

using engine::Ease;
using engine::GameObject;
using kit::Place;

// --- camera rig ---
constexpr float kCameraDepth = -10.0f;
constexpr engine::Vector2 kReferenceScreen{1080.0f, 1920.0f};
constexpr float kReferenceSize = 8.0f;  // 16 units high at the reference shape, so 9 across
// The bounced block glides towards a line this far above the view's bottom edge: the body's
// apex then sits near the middle, with the next blocks in sight above.
constexpr float kAnchorAboveBottom = 3.5f;
constexpr float kResetTime = 0.6f;
constexpr float kResetTimeLocked = 0.5f;
constexpr float kDeathShakeTime = 0.35f;
constexpr float kDeathShakeAmount = 0.25f;
const ShakeObjConfig kBounceShake{0.06f, 0.12f, {Ease::OutQuad, Ease::InOutQuad, Ease::InOutQuad, Ease::OutQuad}};

// --- on-screen controls, reference pixels (1080 across) ---
constexpr float kSteerSize = 300.0f;  // a thumb's reach in each bottom corner
constexpr float kSteerMargin = 36.0f;
constexpr float kSteerIcon = 0.46f;  // of the button
constexpr engine::Color kSteerFace = engine::Color::FromHex(0xFFFFFF, 0.1f);
constexpr engine::Color kSteerRim = engine::Color::FromHex(0xFFFFFF, 0.45f);
constexpr engine::Color kSteerArrow = engine::Color::FromHex(0xFFFFFF, 0.85f);
constexpr float kPauseSize = 96.0f;
// Top right, in the slim row below the advertising banner that runs along the top edge.
constexpr engine::Vector2 kPauseAt{-136.0f, -204.0f};  // clear of the wall

/// The rig: "CameraRig" (MyCamera; the follow glide moves it in world y, and it stands at the
/// view's centre at block depth) > "CameraShakeY" (the bounce shake, local y) > "MainCamera"
/// (the death shake, local position) > the background, which so follows every motion.
void BuildCameraRig(engine::Engine& engine) {
    GameObject& rig = engine.CreateObject("CameraRig");
    rig.SetActive(false);  // every field is set before the rig wakes
    GameObject& shakeY = engine.CreateObject("CameraShakeY", &rig.transform());
    GameObject& camObj = engine.CreateObject("MainCamera", &shakeY.transform());
    camObj.transform().SetLocalPosition({0.0f, 0.0f, kCameraDepth});
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.orthographicSize = kReferenceSize;
    cam.backgroundColor = palette::kSkyBottom;

    GameObject& background = engine.CreateObject("Background", &camObj.transform());
    background.transform().SetLocalPosition({0.0f, 0.0f, -kCameraDepth});
    background.AddComponent<engine::SpriteRenderer>(sprites::Background(), drawing::kBackground);
    auto& backdrop = background.AddComponent<Game2DBackground>();
    backdrop.m_space = Game2DBackground::Space::World;
    backdrop.m_mode = Game2DBackground::Mode::Cover;
    backdrop.m_sprites = {sprites::Background(), sprites::BackgroundAlt()};

    auto& resize = rig.AddComponent<CameraResize>();
    resize.mainCamera = &cam;
    resize.refResolution = kReferenceScreen;
    resize.refSize = kReferenceSize;
    resize.objKeepBottom = &rig;  // a level starts alike on every screen shape
    auto& deathShake = rig.AddComponent<CameraShake>();
    deathShake.camTransform = &camObj;
    deathShake.shakeDuration = kDeathShakeTime;
    deathShake.shakeAmount = kDeathShakeAmount;
    auto& myCamera = rig.AddComponent<MyCamera>();
    myCamera.objMove = &rig;
    myCamera.objShake = &shakeY;
    myCamera.bounceShakeCfg = kBounceShake;
    myCamera.mainCamera = &cam;
    myCamera.cameraShake = &deathShake;
    myCamera.moveTargetEase = Ease::OutQuad;
    myCamera.moveTargetOffset = kAnchorAboveBottom;
    myCamera.moveResetTime = kResetTime;
    myCamera.moveResetTimeLocked = kResetTimeLocked;
    myCamera.moveResetEase = Ease::InOutQuad;
    rig.SetActive(true);
}

void BuildWalls(engine::Engine& engine) {
    GameObject& walls = engine.CreateObject("Walls");
    GameObject& left = engine.CreateObject("LeftWalls", &walls.transform());
    GameObject& right = engine.CreateObject("RightWalls", &walls.transform());
    GameObject& floor = engine.Instantiate(BottomWallTemplate(), &walls.transform());
    auto& manager = walls.AddComponent<WallsManager>();
    manager.leftWallsParent = &left;
    manager.rightWallsParent = &right;
    manager.bottomWall = &floor;
    manager.wallPrefab = &WallPieceTemplate();
}

/// A thin circular outline for the steering buttons.
std::shared_ptr<const engine::Sprite> RingSprite() {
    static const auto ring = [] {
        engine::Shape s;
        s.kind = engine::ShapeKind::EllipseOutline;
        s.thickness = 0.035f;
        return engine::Sprite::FromShape("SteerRing", {1.0f, 1.0f}, s);
    }();
    return ring;
}

/// One steering button: a large faint disc with a bright chevron, so the level shows through. It
/// takes touches on its whole half of the lower screen (to the screen's edge, beside a viewport column
/// too) through an unseen area below it, so a thumb that lands off the circle still steers.
UserInputButton& MakeSteerButton(GameObject& parent, const std::string& name, bool isLeft) {
    const float x = isLeft ? 0.0f : 1.0f;
    const Place place{{x, 0.0f},
                      {x, 0.0f},
                      {isLeft ? kSteerMargin : -kSteerMargin, kSteerMargin},
                      {kSteerSize, kSteerSize},
                      {x, 0.0f}};
    engine::Image& face = kit::MakeImage(parent, name, place, kSteerFace, kit::CircleSprite());
    const float half = isLeft ? 0.0f : 0.5f;
    GameObject& area =
        kit::MakeImage(face.gameObject(), "TouchArea",
                       {{half, 0.0f}, {half + 0.5f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, engine::Color{0, 0, 0, 0})
            .gameObject();
    area.GetComponent<engine::RectTransform>()->coversScreen = true;  // its presses reach the button above it
    kit::MakeImage(face.gameObject(), "Rim", Place::Stretch(), kSteerRim, RingSprite()).raycastTarget = false;
    const float icon = kSteerSize * kSteerIcon;
    kit::MakeImage(face.gameObject(), "Arrow", Place::At({0.5f, 0.5f}, {isLeft ? -8.0f : 8.0f, 0.0f}, {icon, icon}),
                   kSteerArrow, isLeft ? sprites::IconArrowLeft() : sprites::IconArrowRight())
        .raycastTarget = false;
    return face.gameObject().AddComponent<UserInputButton>();
}

/// The on-screen controls, ahead of the mode host in the hierarchy so a press reaches the body
/// in the frame it happens.
void BuildControls(engine::Engine& engine) {
    GameObject& canvas = kit::MakeCanvas(engine, "GameplayCanvas", 10);
    canvas.AddComponent<MyInput>();
    auto& keys = canvas.AddComponent<SteeringKeys>();  // on the canvas: it updates before the buttons
    GameObject& controls = kit::MakeRect(canvas, "GameplayUI", Place::Stretch());
    auto& scene = controls.AddComponent<GameplayScene>();
    auto& steering = controls.AddComponent<UserInput>();
    steering.btnLeft = &MakeSteerButton(controls, "BtnLeft", true);
    steering.btnRight = &MakeSteerButton(controls, "BtnRight", false);
    keys.steering = &steering;

    const engine::Ref<GameplayScene> sceneRef(&scene);
    engine::Button& pause =
        kit::MakeButton(controls, "BtnPause", Place::At({1.0f, 1.0f}, kPauseAt, {kPauseSize, kPauseSize}), "",
                        palette::kBlue, palette::kBlueDark, [sceneRef] {
                            if (GameplayScene* s = sceneRef.Get()) s->OnBtnClick_pause();
                        });
    // Escape (the back key) and the gamepad's Start pause a level in play.
    popupkit::BindKey(popupkit::BindKey(pause, KeyAction::Back), KeyAction::Start);
    kit::MakeImage(pause.gameObject(), "Icon", Place::Stretch(kPauseSize * 0.24f), palette::kText, sprites::IconPause())
        .raycastTarget = false;
    // Beside the controls rather than on them: it stays while they hide for a death being reported.
    BuildReplayWatchBar(canvas, &pause.gameObject());
}

}  // namespace

void BuildGameplayScene(engine::Engine& engine) {
    BuildControls(engine);
    BuildCameraRig(engine);
    BuildWalls(engine);
    GameObject& host = engine.CreateObject("GameModeController");
    host.AddComponent<GameModeController>().cfgGameModePrefabs = ModeTable();
    BuildPopupLayer(engine);
}

}  // namespace game
