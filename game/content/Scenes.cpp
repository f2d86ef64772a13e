#include "game/content/Scenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSetup.h"
#include "game/content/Audio.h"
#include "game/content/Backdrop.h"
#include "game/content/Blocks.h"
#include "game/content/GameplaySceneContent.h"
#include "game/content/Menu.h"
#include "game/content/ModeTable.h"
#include "game/content/Palette.h"
#include "game/content/Popups.h"
#include "game/content/UiKit.h"
#include "game/data/MyStorage.h"
#include "game/data/UnsavedProgressNotice.h"
#include "game/gameplay/ObjectPool.h"
#include "game/gameplay/PoolsManager.h"
#include "game/modes/DontDestroyOnLoadObj.h"
#include "game/modes/GameModeController.h"
#include "game/modes/GameplayScene.h"
#include "game/modes/LoadingProgress.h"
#include "game/modes/LoadingScreen.h"
#include "game/modes/SceneIdEnum.h"
#include "game/modes/UILocker.h"
#include "game/services/ListAudioConfig.h"
#include "game/services/MyAds.h"
#include "game/services/MyAudioManager.h"
#include "game/services/MyGameServices.h"
#include "game/services/ServiceSwitches.h"
#include "game/services/ads/LocalAdNetwork.h"
#include "game/services/gameservices/LocalGameServices.h"
#include "game/ui/PopupManager.h"

namespace game {

namespace {

using kit::Place;

const ListAudioConfig& AudioCatalogue() {
    static const ListAudioConfig catalogue = BuildAudioCatalogue();
    return catalogue;
}

/// The long-lived services, made once when the game starts and kept across scene loads.
void BuildServices(engine::Engine& engine) {
    engine::GameObject& lockCanvas = kit::MakeCanvas(engine, "LockCanvas", 1000);
    lockCanvas.AddComponent<DontDestroyOnLoadObj>();
    auto& locker = lockCanvas.AddComponent<UILocker>();
    engine::Image& cover = kit::MakeImage(lockCanvas, "Cover", Place::Stretch(), palette::kCover);
    cover.gameObject().SetActive(false);
    locker.imgLock = &cover;

    engine::GameObject& services = engine.CreateObject("Services");
    services.AddComponent<DontDestroyOnLoadObj>();
    services.AddComponent<MyStorage>();  // first: it loads the saved records when it is created
    UnsavedProgressNotice::Create(engine);
    auto& pools = services.AddComponent<PoolsManager>();
    engine::GameObject& bulletPool = engine.CreateObject("TurretBulletPool", &services.transform());
    pools.turretBulletPool = &bulletPool.AddComponent<ObjectPool>();
    pools.turretBulletPool->prefab = &TurretBulletTemplate();

    engine::GameObject& audio = engine.CreateObject("Audio", &services.transform());
    auto& music = audio.AddComponent<engine::AudioSource>();
    music.loop = true;
    music.volume = 0.55f;
    auto& sound = audio.AddComponent<engine::AudioSource>();
    auto& manager = audio.AddComponent<MyAudioManager>();
    manager.cfgAudio = &AudioCatalogue();
    manager.sourceMusic = &music;
    manager.sourceSound = &sound;

    // Advertising and game services run on local stand-ins; the command-line switches make them fail.
    engine::GameObject& ads = engine.CreateObject("Ads", &services.transform());
    auto& adNetwork = ads.AddComponent<LocalAdNetwork>();
    adNetwork.fillAds = !ServiceSwitches::adsOffline;
    ads.AddComponent<MyAds>().adClient = &adNetwork;
    engine::GameObject& gameServices = engine.CreateObject("GameServices", &services.transform());
    auto& gameServicesClient = gameServices.AddComponent<LocalGameServices>();
    gameServicesClient.refuseSignIn = ServiceSwitches::signInRefused;
    gameServices.AddComponent<MyGameServices>().client = &gameServicesClient;
}

void BuildLoadingScene(engine::Engine& engine) {
    BuildServices(engine);
    engine::GameObject& canvas = kit::MakeCanvas(engine, "LoadingCanvas", 0);
    AddBackdrop(canvas);
    AddTitle(canvas, 0.62f);
    auto& loading = canvas.AddComponent<LoadingScreen>();
    loading.loadingTime = 1.5f;
    engine::GameObject& track = kit::MakeImage(canvas, "LoadingBar", Place::At({0.5f, 0.3f}, {0, 0}, {640, 44}),
                                               palette::kInk, kit::RoundedSprite(0.5f))
                                    .gameObject();
    engine::Image& fill = kit::MakeImage(track, "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}}, palette::kAccent,
                                         kit::RoundedSprite(0.5f));
    auto& progress = canvas.AddComponent<LoadingProgress>();
    progress.screen = &loading;
    progress.fill = fill.gameObject().GetComponent<engine::RectTransform>();
    kit::MakeText(canvas, "LoadingText", Place::At({0.5f, 0.3f}, {0, -80}, {640, 70}), "Loading...", 44.0f,
                  palette::kTextMuted);
}

}  // namespace

engine::GameObject& BuildPopupLayer(engine::Engine& engine) {
    engine::GameObject& canvas = kit::MakeCanvas(engine, "PopupCanvas", 100);
    auto& manager = canvas.AddComponent<PopupManager>();
    manager.config = &PopupCatalogue();
    return canvas;
}

namespace {

void BuildMenuScene(engine::Engine& engine) {
    BuildMenuContent(engine);
}

}  // namespace

void RegisterScenes(engine::Engine& engine, const GameConfig& /*config*/) {
    engine.RegisterScene(static_cast<int>(SceneIdEnum::LOADING), BuildLoadingScene);
    engine.RegisterScene(static_cast<int>(SceneIdEnum::MENU), BuildMenuScene);
    engine.RegisterScene(static_cast<int>(SceneIdEnum::GAMEPLAY), BuildGameplayScene);
}

}  // namespace game
