/*
 * Builds a custom level from its block list, lets the player or a replay play it, and answers the
 * outcome with a popup. StartLevel clears the last attempt, takes over a waiting replay, begins
 * the recording and then creates blocks, body and ghost; the body's place is found among the built
 * blocks, so that order matters. Update feeds the recorder and either advances the replay or tries
 * to start a ghost. OnFail and OnSuccess close the recording and the watch before their popup,
 * whose buttons lead back to StartLevel through OnPlay or out through OnHome.
 */
#include "game/editor/PreviewModeController.h"

#include <string>
#include <utility>

#include "engine/data/Random.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/data/MyStorage.h"
#include "game/editor/IPreviewListener.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/ListBlockConfig.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/ReplayWatchBar.h"
#include "game/gameplay/UserInput.h"
#include "game/services/AudioKey.h"
#include "game/services/MyAds.h"
#include "game/services/MyAudioManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPlayFail.h"
#include "game/util/MyUtils.h"
#include "game/util/Tags.h"

namespace game {

// With the interval at 5, calls one to four only count; the fifth asks for the advertisement and
// sets the counter back to 0. The reset happens even when there is no ads service, so a missed
// turn is not made up on the next call.
void PreviewModeController::CountForAds(int& counter) {
    counter += 1;
    if (counter < INTERVAL_SHOW_ADS) return;
    if (MyAds* ads = MyAds::Instance.Get()) ads->ShowInterstitialAds();
    counter = 0;
}

void PreviewModeController::OnEnable() {
    CountForAds(NPlays);
}

void PreviewModeController::OnDisable() {
    CountForAds(NExits);
}

void PreviewModeController::StartLevel() {
    collectedStars = 0;
    // OnPlay runs this method again on the same controller, so what the previous attempt created
    // has to go before anything new is built.
    for (const engine::Ref<engine::GameObject>& block : listBlocks) {
        if (engine::GameObject* obj = block.Get()) engine().Destroy(*obj);
    }
    listBlocks.clear();
    if (engine::GameObject* old = objPlayer.Get()) engine().Destroy(*old);
    objPlayer.Reset();
    if (GhostBody* old = ghost.Get()) engine().Destroy(old->gameObject());
    ghost.Reset();
    listenerLooked = false;

    const bool testPlay = GameModeController::CurrentNavMode == NavGameMode::PreviewCustom;
    if (engine::Text* name = txtLevelName.Get()) {
        name->richText = false;  // typed by a player, maybe another one
        name->text = LevelData ? LevelData->name : std::string();
    }
    if (engine::GameObject* badge = objTestPlay.Get()) badge->SetActive(testPlay);
    // As a play of the solver starts: the replay sets the shared random generator before the blocks are built.
    EndWatch();
    watchLeft = false;
    const ReplayIdentity expected = ReplayIdentity::Custom(LevelData ? LevelData->ContentHash() : 0u);
    // Every attempt of a shared level starts as a level-share server plays its records.
    if (GameModeController::CurrentNavMode == NavGameMode::CustomOnline)
        engine::Random::Global().Seed(kSharedStartSeed);
    // The static title is emptied as it is read, so it names one start only; a start that brings
    // no title keeps the last one held in watchTitle.
    if (std::string title = std::exchange(WatchTitle, std::string()); !title.empty()) watchTitle = std::move(title);
    // The waiting replay is taken out even when it is refused below, so it cannot turn up in a
    // later attempt. For the same reason a Retry after a watch is played by hand, unless a new
    // replay has been handed over.
    if (std::optional<Replay> watch = std::exchange(ReplayPlayback::Pending, std::nullopt)) {
        // An empty reason means the replay fits this course. A play from the middle refuses it
        // too, since the body may then start above a different block.
        if (const std::string why = watch->CheckCourse(expected); why.empty() && !PlayFromHeight) {
            playback.Begin(std::move(*watch), engine(), UserInput::Instance.Get());
        } else {
            engine::log::Info("replay", "not played: ", why.empty() ? std::string("a play from the middle") : why);
        }
    }
    // Recorded whether played or watched: the record of a clear is this attempt's replay.
    recorder.Begin(expected, engine(), UserInput::Instance.Get());

    if (LevelData && cfgBlocks != nullptr) {
        for (const CustomLevelBlockDataItem& b : LevelData->listBlocks) {
            const engine::Template* tmpl = cfgBlocks->GetBlock(b.id);
            if (tmpl == nullptr) continue;  // a kind the catalogue lacks (an authoring slip) is left out
            engine::GameObject& block = engine().Instantiate(*tmpl, &transform());
            block.transform().SetPosition({b.pos.x, b.pos.y, 0.0f});
            listBlocks.emplace_back(&block);
        }
    }
    // Needs the finished listBlocks, because the start block is searched among the blocks just
    // created.
    const engine::Vector3 position = CalculatePlayerPos();
    if (playerPrefab != nullptr) objPlayer = &engine().Instantiate(*playerPrefab, position, 0.0f, &transform());
    recorder.NoteStartDir(objPlayer ? objPlayer->GetComponent<MyPlayer>() : nullptr);
    // Has to follow the creation of the body, which BeginWatch turns to the replay's starting
    // direction.
    if (playback.Playing()) BeginWatch();
    if (engine::GameObject* label = objLevelLabel.Get()) label->SetActive(!playback.Playing());
    // playCounted is not cleared by a rebuild, so one stay with three retries is told as a single
    // play. A watched start does not use up the count, because PlaysShared is false while a replay
    // plays.
    if (PlaysShared() && !playCounted) {
        playCounted = true;
        if (IPreviewListener* told = Listener()) told->OnSharedPlayStarted(*LevelData);
    }
    // Comes after recorder.Begin and the replay decision, since it asks for the ticks played and
    // whether this is a shared play.
    StartRaceGhost();
    if (MyCamera* cam = MyCamera::Instance.Get()) {
        cam->SetYPos(position.y);
        // Only the height of the rest position changes; its other coordinates are kept.
        engine::Vector3 rest = cam->OriMoveObjPos();
        rest.y = position.y;
        cam->SetOriMoveObjPos(rest);
    }
}

// Prefers the highest bounce block at or below PlayFromHeight, then the lowest bounce block, then
// the lowest block of any kind. With bounce blocks at heights 2, 6 and 9 and a plain block at 1, a
// test play from height 7 starts at 6, and a play from the start begins at 2. A height of 1.5 has
// no bounce block below it and also falls back to 2. Without bounce blocks the plain one at 1 is
// taken, and without blocks the result is null.
const engine::GameObject* PreviewModeController::StartBlock() const {
    const engine::GameObject* lowestBounce = nullptr;
    const engine::GameObject* lowest = nullptr;
    const engine::GameObject* belowView = nullptr;  // for "play from here": the highest bounce block below it
    const bool fromHere =
        PlayFromHeight.has_value() && GameModeController::CurrentNavMode == NavGameMode::PreviewCustom;
    for (const engine::Ref<engine::GameObject>& ref : listBlocks) {
        const engine::GameObject* block = ref.Get();
        if (block == nullptr) continue;
        const float y = block->transform().Position().y;
        // Strictly lower (or higher) only: the first of equal blocks stays.
        if (lowest == nullptr || y < lowest->transform().Position().y) lowest = block;
        if (!block->CompareTag(tags::kBounce)) continue;
        if (lowestBounce == nullptr || y < lowestBounce->transform().Position().y) lowestBounce = block;
        if (fromHere && y <= *PlayFromHeight && (belowView == nullptr || y > belowView->transform().Position().y)) {
            belowView = block;
        }
    }
    if (belowView != nullptr) return belowView;
    return lowestBounce != nullptr ? lowestBounce : lowest;
}

// A start block at x 3, y 2 with startPlayerPosY at 1 puts the body at x 3, y 3. An empty level
// starts from the origin, raised by the same amount.
engine::Vector3 PreviewModeController::CalculatePlayerPos() {
    const engine::GameObject* start = StartBlock();
    const engine::Vector3 base = start != nullptr ? start->transform().Position() : engine::Vector3{};
    return {base.x, base.y + startPlayerPosY, PlayerPrefabDepth()};
}

// The depth is worked out once per template and kept; it is measured again only when playerPrefab
// points to another one.
float PreviewModeController::PlayerPrefabDepth() {
    if (playerPrefab == nullptr) return 0.0f;
    if (depthOf != playerPrefab) {
        playerDepth = MyUtils::TemplateRootDepth(*this, *playerPrefab);
        depthOf = playerPrefab;
    }
    return playerDepth;
}

void PreviewModeController::BeginWatch() {
    MyPlayer* body = objPlayer ? objPlayer->GetComponent<MyPlayer>() : nullptr;
    // Set before the bar is looked up, so the replay gets its direction even where there is no bar
    // to show.
    if (body != nullptr) body->SetHDir({static_cast<float>(playback.Played().startDir), 0.0f});
    ReplayWatchBar* bar = ReplayWatchBar::Instance.Get();
    if (bar == nullptr) return;
    const engine::Ref<PreviewModeController> self(this);
    bar->Show(
        watchTitle + ": " + (LevelData ? LevelData->name : std::string()), playback.Speed(),
        [self](int speed) {
            if (self) self->playback.SetSpeed(speed);
        },
        [self] {
            if (self) self->StopWatching();
        });
}

// Also called when nothing is being watched, as at the end of an ordinary play, and when the
// controller is destroyed, so the bar does not stay behind with callbacks to it.
void PreviewModeController::EndWatch() {
    playback.Stop();
    if (ReplayWatchBar* bar = ReplayWatchBar::Instance.Get()) bar->Hide();
}

void PreviewModeController::StopWatching() {
    // EndWatch below makes this test fail, so a second press on the bar does not leave twice.
    if (!playback.Playing()) return;
    EndWatch();
    watchLeft = true;
    // The body leaves with the watch: left alone it would fall on, die and report.
    if (engine::GameObject* body = objPlayer.Get()) body->SetActive(false);
    OnHome();
}

// A true answer also promises that LevelData is set; the callers dereference it without a test of
// their own. The answer changes when a replay starts or stops, so it must be asked at the right
// moment.
bool PreviewModeController::PlaysShared() const {
    return GameModeController::CurrentNavMode == NavGameMode::CustomOnline && LevelData && !LevelData->uid.empty() &&
           !playback.Playing();
}

IPreviewListener* PreviewModeController::Listener() {
    // Not searched for every frame: the scene may hold thousands of blocks.
    if (!listenerLooked) {
        // Set before the search, so a search that finds nothing is not repeated in this attempt
        // either.
        listenerLooked = true;
        IPreviewListener* found = engine().FindComponent<IPreviewListener>();
        listener = engine::Ref<IPreviewListener>(found, dynamic_cast<const engine::Object*>(found));
    }
    return listener.Get();
}

// Tried once when the level is built and then from Update for as long as there is no ghost, so a
// track that becomes available during the attempt is still picked up.
void PreviewModeController::StartRaceGhost() {
    if (ghost || !PlaysShared() || recorder.Finished()) return;
    const MyStorage* storage = MyStorage::Instance.Get();
    if (storage == nullptr || !storage->IsGhostOn()) return;
    IPreviewListener* told = Listener();
    const GhostTrack* track = told ? told->RaceTrack(*LevelData) : nullptr;
    // Something of the track must be left to show: with a length of 600 ticks, an attempt at tick
    // 599 can still get its ghost, one at 600 cannot.
    if (track == nullptr || recorder.PlayedTicks() >= track->Length()) return;
    // A track that came in late joins the attempt where it stands.
    ghost = GhostBody::Start(ghostPrefab, gameObject(), *track, recorder.PlayedTicks());
}

void PreviewModeController::Update() {
    // Looked up anew each frame because every rebuild replaces the body.
    MyPlayer* body = objPlayer ? objPlayer->GetComponent<MyPlayer>() : nullptr;
    // Runs before the ghost is tried, so a ghost started in this frame joins at the recorder's
    // updated tick count.
    recorder.Tick(engine(), UserInput::Instance.Get(), body);
    if (playback.Playing()) {
        (void)playback.Tick(engine());
    } else if (!ghost) {
        StartRaceGhost();
    }
}

void PreviewModeController::OnCollectStar() {
    collectedStars += 1;
    const int first = static_cast<int>(AudioKey::COLLECT_STAR_1);
    // The draw comes from the shared random generator, the one seeded for shared levels, so adding
    // or dropping a draw here shifts the numbers drawn after it in the run.
    const int key = engine::Random::Global().Range(first, static_cast<int>(AudioKey::STAR_FLY));
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->PlaySound(static_cast<AudioKey>(key));
}

void PreviewModeController::OnFail() {
    if (watchLeft) return;
    // The recording and the watch are ended before the popup is looked up, so both are closed even
    // when no popup can be shown.
    recorder.Finish({false, collectedStars, recorder.ClimbedMetres(), 0});
    EndWatch();
    PopupManager* manager = PopupManager::Instance.Get();
    PopupPlayFail* popup = manager ? manager->ShowPopup<PopupPlayFail>() : nullptr;
    if (popup == nullptr) return;
    const engine::Ref<PreviewModeController> self(this);
    popup->SetData(
        [self] {
            if (self) self->OnPlay();
        },
        [self] {
            if (self) self->OnHome();
        });
    // A test play keeps no run to watch and no height.
    popup->SetClimb("");
    popup->SetWatch(nullptr);
}

void PreviewModeController::OnSuccess() {
    if (watchLeft) return;
    // Both answers are taken before EndWatch stops the playback. Asked afterwards, a watched clear
    // would pass for a played one: its stars could be stored and the run reported as the player's
    // own.
    const bool watched = playback.Playing();
    const bool shared = PlaysShared();
    recorder.Finish({true, collectedStars, recorder.ClimbedMetres(), 0});
    EndWatch();
    if (!watched && GameModeController::CurrentNavMode == NavGameMode::CustomLocal && LevelData) {
        LevelData->SetCollectedStars(collectedStars);
    }
    // A run of a screen that changed shape would not play again as it went.
    if (shared && !recorder.ScreenChanged()) {
        if (IPreviewListener* told = Listener()) told->OnSharedLevelCleared(*LevelData, recorder.Result());
    }
    PopupManager* manager = PopupManager::Instance.Get();
    auto* popup = manager ? manager->ShowPopup<PopupPlayPassPreviewMode>() : nullptr;
    if (popup == nullptr) return;
    const engine::Ref<PreviewModeController> self(this);
    popup->SetData(
        collectedStars, LevelData ? LevelData->TotalStars() : 0,
        [self] {
            if (self) self->OnPlay();
        },
        [self] {
            if (self) self->OnHome();
        });
}

void PreviewModeController::OnPlay() {
    const engine::Ref<PreviewModeController> self(this);
    // With a camera the rebuild is handed to ResetCam, without one it runs at once. The handle is
    // tested inside because the controller may be gone by the time the camera calls back.
    auto rebuild = [self] {
        if (self) self->StartLevel();
    };
    if (MyCamera* cam = MyCamera::Instance.Get()) {
        cam->ResetCam(true, rebuild);
    } else {
        rebuild();
    }
}

void PreviewModeController::OnHome() {
    GameModeController::ExitGame();
}

bool PreviewModeController::CanRetry() const {
    return !playback.Playing();  // a run watched again ends by its own bar
}

}  // namespace game
