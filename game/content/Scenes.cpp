/*
 * Registers the builders of the loading, menu and gameplay scenes with the engine. The loading
 * scene comes first in the flow, because its builder also creates the services that the later
 * scenes use: storage, pools, audio, ads, game services and, if enabled, level sharing. These hang
 * under objects that survive scene loads, so the other builders neither create nor receive them.
 * The start-up switches reach the services only through the loading builder.
 */
#include "game/content/Scenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameplaySceneContent.h"
#include "game/content/Menu.h"
#include "game/content/ModeTable.h"
#include "game/content/base/Audio.h"
#include "game/content/base/Backdrop.h"
#include "game/content/base/Blocks.h"
#include "game/content/online/SampleSharedLevels.h"
#include "game/data/MyStorage.h"
#include "game/flow/DontDestroyOnLoadObj.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameModeController.h"
#include "game/flow/LoadingProgress.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/SceneIdEnum.h"
#include "game/flow/UILocker.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelRuns.h"
#include "game/online/SharedLevelsDatabase.h"
#include "game/services/ListAudioConfig.h"
#include "game/services/MyAds.h"
#include "game/services/MyAudioManager.h"
#include "game/services/MyGameServices.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/standins/gameservices/LocalGameServices.h"
#include "game/ui/GameplayScene.h"
#include "game/ui/KeyButtons.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UnsavedProgressNotice.h"
#include "game/util/ObjectPool.h"
#include "game/util/PoolsManager.h"

namespace game {

namespace {

using kit::Place;

// Kept in a static, so the audio manager can hold a plain pointer to it for the whole run.
const ListAudioConfig& AudioCatalogue() {
    static const ListAudioConfig catalogue = BuildAudioCatalogue();
    return catalogue;
}

/// The long-lived services, made once when the game starts and kept across scene loads.
void BuildServices(engine::Engine& engine, const GameConfig& config) {
    // The high order keeps the lock cover above the popup canvas at 100 and the scenes' own
    // canvases at 0.
    engine::GameObject& lockCanvas = kit::MakeCanvas(engine, "LockCanvas", 1000);
    lockCanvas.AddComponent<DontDestroyOnLoadObj>();
    auto& locker = lockCanvas.AddComponent<UILocker>();
    engine::Image& cover = kit::MakeScreenCover(lockCanvas, "Cover", palette::kCover);
    // Starts hidden, as an active cover would lie over the loading screen from the first frame.
    cover.gameObject().SetActive(false);
    locker.imgLock = &cover;

    engine::GameObject& services = engine.CreateObject("Services");
    services.AddComponent<DontDestroyOnLoadObj>();
    services.AddComponent<MyStorage>();  // first: it loads the saved records when it is created
    UnsavedProgressNotice::Create(engine);
    auto& pools = services.AddComponent<PoolsManager>();
    services.AddComponent<KeyButtons>();  // keys press the buttons of every scene
    // A child of the services object, so the pool is kept along with it when a scene is unloaded.
    engine::GameObject& bulletPool = engine.CreateObject("TurretBulletPool", &services.transform());
    pools.turretBulletPool = &bulletPool.AddComponent<ObjectPool>();
    pools.turretBulletPool->prefab = &TurretBulletTemplate();

    engine::GameObject& audio = engine.CreateObject("Audio", &services.transform());
    auto& music = audio.AddComponent<engine::AudioSource>();
    music.loop = true;
    music.volume = 0.55f;
    // Effects get a source of their own, apart from the looping music and its lower volume.
    auto& sound = audio.AddComponent<engine::AudioSource>();
    auto& manager = audio.AddComponent<MyAudioManager>();
    manager.cfgAudio = &AudioCatalogue();
    manager.sourceMusic = &music;
    manager.sourceSound = &sound;

    // Advertising and game services run on local stand-ins; the command-line switches make them fail.
    engine::GameObject& ads = engine.CreateObject("Ads", &services.transform());
    auto& adNetwork = ads.AddComponent<LocalAdNetwork>();
    // The switch is negative and the field positive, hence the inversion: with adsOffline set, no
    // ads are filled.
    adNetwork.fillAds = !config.adsOffline;
    ads.AddComponent<MyAds>().adClient = &adNetwork;
    engine::GameObject& gameServices = engine.CreateObject("GameServices", &services.transform());
    auto& gameServicesClient = gameServices.AddComponent<LocalGameServices>();
    gameServicesClient.refuseSignIn = config.signInRefused;
    gameServicesClient.scoreStore = config.scoreStore;
    gameServices.AddComponent<MyGameServices>().client = &gameServicesClient;

    // Level sharing: a level-share server when one is configured, else a database of this device,
    // seeded with a few levels so the online list is never empty offline.
    if (!config.levelSharing) return;
    // From here on everything belongs to level sharing, and none of it exists when sharing is off.
    // A service that is needed regardless must be added above the return.
    engine::GameObject& onlineDb = engine.CreateObject("OnlineDb", &services.transform());
    auto& sharing = onlineDb.AddComponent<MyOnlineDb>();
    SharedLevelsDatabase db = SharedLevelsDatabase::Open(config, engine.Settings());
    // Only the database on this device gets the sample levels; a configured server is left with
    // its own content.
    if (db.embedded) sharing.seedLevels = SampleSharedLevels();
    sharing.checksProofs = db.embedded;
    // Comes after the seeds and the proof setting, so both are in place when the database arrives.
    // The move empties db.database, so it must not be used below.
    sharing.SetDatabase(std::move(db.database));
    onlineDb.AddComponent<SharedLevelRuns>();
}

// Everything here but the services belongs to this scene and goes away with it.
void BuildLoadingScene(engine::Engine& engine, const GameConfig& config) {
    // Runs before the loading screen is added, so the services already exist when that component
    // starts.
    BuildServices(engine, config);
    engine::GameObject& canvas = kit::MakeCanvas(engine, "LoadingCanvas", 0);
    AddBackdrop(canvas);
    AddTitle(canvas, 0.62f);
    auto& loading = canvas.AddComponent<LoadingScreen>();
    loading.loadingTime = 1.5f;
    loading.shownBefore = config.loadingShownSeconds;
    engine::GameObject& track = kit::MakeImage(canvas, "LoadingBar", Place::At({0.5f, 0.3f}, {0, 0}, {640, 44}),
                                               palette::kInk, kit::RoundedSprite(0.5f))
                                    .gameObject();
    // Pinned to the track's left edge at full height and zero width, so the bar starts empty. The
    // pivot lies on the left edge too, so any added width grows to the right, up to the track's
    // 640.
    engine::Image& fill = kit::MakeImage(track, "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}}, palette::kAccent,
                                         kit::RoundedSprite(0.5f));
    auto& progress = canvas.AddComponent<LoadingProgress>();
    progress.screen = &loading;
    // The progress component gets the rect and not the image, because progress shows as a change
    // of size.
    progress.fill = fill.gameObject().GetComponent<engine::RectTransform>();
    kit::MakeText(canvas, "LoadingText", Place::At({0.5f, 0.3f}, {0, -80}, {640, 70}), "Loading...", 44.0f,
                  palette::kTextMuted);
}

}  // namespace

namespace {

void BuildMenuScene(engine::Engine& engine) {
    BuildMenuContent(engine);
}

}  // namespace

// Must be called before the first scene is loaded. The caller's config need not outlive the call.
void RegisterScenes(engine::Engine& engine, const GameConfig& config) {
    // The loading scene builds the persistent services, so it keeps its own copy of the switches.
    engine.RegisterScene(static_cast<int>(SceneIdEnum::LOADING),
                         [config](engine::Engine& e) { BuildLoadingScene(e, config); });
    // These two builders take only the engine, so a switch they depend on has to reach them
    // through a service.
    engine.RegisterScene(static_cast<int>(SceneIdEnum::MENU), BuildMenuScene);
    engine.RegisterScene(static_cast<int>(SceneIdEnum::GAMEPLAY), BuildGameplayScene);
}

}  // namespace game
