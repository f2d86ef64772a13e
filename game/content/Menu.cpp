#include "game/content/Menu.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Popups.h"
#include "game/content/Scenes.h"
#include "game/content/base/Backdrop.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Player.h"
#include "game/content/base/PopupKit.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/CameraResize.h"
#include "game/gameplay/Game2DBackground.h"
#include "game/gameplay/MyPlayer.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/ToggleMusicButton.h"
#include "game/ui/ToggleSoundButton.h"

namespace game {

namespace {

using engine::GameObject;
using kit::Place;

// --- the world decoration (world units; the camera shows 9 across and stands at the origin) ---
constexpr float kCameraDepth = -10.0f;
constexpr engine::Vector2 kReferenceScreen{1080.0f, 1920.0f};
constexpr float kReferenceSize = 8.0f;
constexpr float kRingY = -1.2f;           // the circle's centre, a little below the middle of the screen
constexpr float kRingScale = 1.55f;       // the authored circle made roomy enough to frame the play button
constexpr int kRingPlatforms = 8;         // close enough that one is always under the body at the top
constexpr float kRingSpeed = 0.5f;        // radians per second, counter-clockwise
constexpr float kMenuBounceSpeed = 6.5f;  // lower hops than in play, so the body stays clear of the title

// --- the screen (reference pixels, 1080 x 1920) ---
constexpr float kTitleY = 0.86f;
constexpr float kPlaySize = 330.0f;
constexpr float kRowY = 210.0f;  // the bottom row of small buttons
constexpr float kSmallSize = 170.0f;
constexpr float kRowStep = 230.0f;

/// The camera with the night sky behind everything it shows.
engine::Camera& BuildCamera(engine::Engine& engine) {
    GameObject& camObj = engine.CreateObject("MenuCamera");
    camObj.SetActive(false);  // every field is set before it wakes
    camObj.transform().SetLocalPosition({0.0f, 0.0f, kCameraDepth});
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.orthographicSize = kReferenceSize;
    cam.backgroundColor = palette::kSkyBottom;
    auto& resize = camObj.AddComponent<CameraResize>();
    resize.mainCamera = &cam;
    resize.refResolution = kReferenceScreen;
    resize.refSize = kReferenceSize;
    GameObject& sky = engine.CreateObject("Background", &camObj.transform());
    sky.transform().SetLocalPosition({0.0f, 0.0f, -kCameraDepth});
    sky.AddComponent<engine::SpriteRenderer>(sprites::Background(), drawing::kBackground);
    auto& backdrop = sky.AddComponent<Game2DBackground>();
    backdrop.m_space = Game2DBackground::Space::World;
    backdrop.m_mode = Game2DBackground::Mode::Cover;
    backdrop.m_sprites = {sprites::Background()};
    camObj.SetActive(true);
    return cam;
}

/// The circling platforms with the body hopping on top of them; returns the circle.
GameObject& BuildDecoration(engine::Engine& engine) {
    const engine::Template* circleKind = PlayableBlocks().GetBlock(BuildingBlockId::RopeCircleNoCenter);
    GameObject& ring = circleKind != nullptr ? engine.Instantiate(*circleKind) : engine.CreateObject("RopeCircle");
    ring.name = "RopeCircle";
    ring.transform().SetPosition({0.0f, kRingY, 0.0f});
    ring.transform().SetLocalScale({kRingScale, kRingScale, 1.0f});
    if (auto* circle = ring.GetComponent<BlockRopeCircle>()) {
        circle->numObjMoving = kRingPlatforms;
        circle->movingSpeed = kRingSpeed;
    }
    GameObject& body = engine.Instantiate(PlayerTemplate(), {0.0f, kRingY + 4.0f, 0.0f}, 0.0f, nullptr);
    body.name = "MenuPlayer";
    if (auto* player = body.GetComponent<MyPlayer>()) {
        player->inMenu = true;
        player->vBounceVel = kMenuBounceSpeed;
    }
    return ring;
}

/// A small square button in the bottom row, at slot `slot` (-1.5 .. 1.5 from the middle).
engine::Button& MakeRowButton(GameObject& canvas, const std::string& name, float slot, engine::Color face,
                              engine::Color shade, const sprites::SpritePtr& icon, std::function<void()> onClick) {
    return menukit::MakeIconButton(
        canvas, name,
        Place{{0.5f, 0.0f}, {0.5f, 0.0f}, {slot * kRowStep, kRowY}, {kSmallSize, kSmallSize}, {0.5f, 0.5f}}, face,
        shade, icon, 0.56f, std::move(onClick), false);
}

/// A sound switch: its icon and grey-out follow the stored setting once it is shown.
template <class Toggle>
void MakeToggle(GameObject& canvas, const std::string& name, float slot, const sprites::SpritePtr& on,
                const sprites::SpritePtr& off) {
    engine::Button& button = MakeRowButton(canvas, name, slot, palette::kBlue, palette::kBlueDark, on, nullptr);
    GameObject& obj = button.gameObject();
    obj.SetActive(false);  // the switch reads the setting when enabled, after its fields are set
    auto& toggle = obj.AddComponent<Toggle>();
    toggle.imgIco = menukit::IconOf(button);
    toggle.sprOn = on;
    toggle.sprOff = off;
    const engine::Ref<Toggle> ref(&toggle);
    button.onClick.AddListener([ref] {
        if (Toggle* t = ref.Get()) t->OnBtnClicked();
    });
    obj.SetActive(true);
}

}  // namespace

void BuildMenuContent(engine::Engine& engine) {
    engine::Camera& cam = BuildCamera(engine);
    GameObject& ring = BuildDecoration(engine);

    GameObject& canvas = kit::MakeCanvas(engine, "MenuCanvas", 0);
    AddTitle(canvas, kTitleY);
    auto& screen = canvas.AddComponent<MainMenuScreen>();
    const engine::Ref<MainMenuScreen> self(&screen);
    screen.objRopeCircle = &ring;
    screen.mainCam = &cam;

    engine::Button& play = popupkit::BindKey(
        menukit::MakeIconButton(
            canvas, "BtnPlay", Place{{0, 0}, {0, 0}, {540.0f, 800.0f}, {kPlaySize, kPlaySize}, {0.5f, 0.5f}},
            palette::kAccent, palette::kAccentDark, menukit::IconPlay(), 0.34f,
            [self] {
                if (self) self->OnBtnClicked_play();
            },
            true),
        KeyAction::Confirm);
    // The icon sits high on the disc to leave room for the word below it.
    if (engine::Image* icon = menukit::IconOf(play).Get()) {
        auto* rt = icon->gameObject().GetComponent<engine::RectTransform>();
        rt->anchoredPosition = {8.0f, 42.0f};
        icon->color = palette::kTextDark;
    }
    kit::MakeText(play.gameObject(), "Label", Place::At({0.5f, 0.5f}, {0.0f, -78.0f}, {300.0f, 90.0f}), "Play", 72.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    screen.btnPlay = play.gameObject().GetComponent<engine::RectTransform>();

    screen.btnLb = &MakeRowButton(canvas, "BtnLeaderboard", -1.5f, palette::kCard, palette::kCardShade,
                                  sprites::IconTrophy(), [self] {
                                      if (self) self->OnBtnClicked_leaderboard();
                                  });
    MakeRowButton(canvas, "BtnPrivacy", -0.5f, palette::kViolet, palette::kVioletDark, sprites::IconShield(), [self] {
        if (self) self->OnBtnClicked_policy();
    });
    MakeToggle<ToggleMusicButton>(canvas, "BtnMusic", 0.5f, sprites::IconMusicOn(), sprites::IconMusicOff());
    MakeToggle<ToggleSoundButton>(canvas, "BtnSound", 1.5f, sprites::IconSoundOn(), sprites::IconSoundOff());

    BuildPopupLayer(engine);
}

}  // namespace game
