#include "game/endless/EndlessModeController.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>

#include "engine/data/Random.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/data/DailyClimbData.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/IResetBlock.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/ReplayWatchBar.h"
#include "game/gameplay/UserInput.h"
#include "game/services/MyAds.h"
#include "game/ui/PopupManager.h"
#include "game/util/MyUtils.h"

namespace game {

namespace {

/// Stands in for an endless catalogue that failed its check: the basic block in every role, so a
/// course can always be made (an obstacle of it is one more platform, never a trap).
ListEndlessBlockConfig& FallbackCatalogue() {
    static thread_local ListEndlessBlockConfig fallback = [] {  // per thread, as the catalogue it stands in for
        ListEndlessBlockConfig c;
        c.listBlocks.push_back({BuildingBlockId::BounceBlockAzure, true, true, false, false, true});
        return c;
    }();
    return fallback;
}

/// A height in metres, truncated toward zero; out-of-range heights saturate instead of overflowing.
int TruncateToMetres(float y) {
    if (std::isnan(y)) return INT_MIN;
    if (y >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
    if (y <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(y);
}

void ResetIfResettable(engine::GameObject& block, bool isResetPos) {
    if (IResetBlock* reset = block.GetComponent<IResetBlock>()) reset->ResetBlock(isResetPos);
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

void EndlessModeController::Awake() {
    if (cfgInGameBlocks == nullptr) {
        catalogueError = "there is no block catalogue";
    } else if (cfgEndlessBlocks == nullptr) {
        catalogueError = "there is no endless catalogue";
    } else {
        catalogueError = cfgEndlessBlocks->Validate(*cfgInGameBlocks);
    }
    if (!catalogueError.empty()) {
        engine::log::Warn("endless", "the endless catalogue is unusable (", catalogueError,
                          "); the course is made of BounceBlockAzure only");
        cfgEndlessBlocks = &FallbackCatalogue();
    }
}

void EndlessModeController::OnEnable() {
    if (MyAds* ads = MyAds::Instance.Get()) ads->ShowInterstitialAds();
}

void EndlessModeController::OnDisable() {
    if (MyAds* ads = MyAds::Instance.Get()) ads->ShowInterstitialAds();
}

void EndlessModeController::Update() {
    MyPlayer* body = player.Get();
    recorder.Tick(engine(), UserInput::Instance.Get(), body);
    if (playback.Playing()) {
        playback.SetHurry(!body || !body->gameObject().ActiveInHierarchy());
        if (const ReplayRevive* revive = playback.Tick(engine())) {
            // The recorded revive came from a popup's closing, after this tick's updates.
            const engine::Ref<EndlessModeController> self(this);
            const Replay::Random state = revive->random;
            engine()
                .tweens()
                .DelayedCall(0.0f,
                             [self, state] {
                                 if (!self || !self->playback.Playing()) return;
                                 engine::Random::Global().SetState(state);
                                 self->OnRevive();
                             })
                .SetRealtime();
        }
    }
    keptView.kept = false;
    keptView.ok = GetView(keptView.camY, keptView.halfHeight);
    keptView.kept = true;
    SpawnLayersOfCourse();
    RemoveObscureBlocks();
    ReturnFallenBlocks();
    keptView.kept = false;
    if (const MyPlayer* body = player.Get()) SetPlayerDist(TruncateToMetres(body->transform().Position().y));
}

void EndlessModeController::ReturnFallenBlocks() {
    float camY = 0.0f, halfHeight = 0.0f;
    if (!GetView(camY, halfHeight)) return;
    const float bottom = camY - halfHeight;
    for (const CourseBlock& entry : listBlocks) {
        // Most blocks have no fall part: its empty reference is the quickest thing to look at.
        BlockFall* fall = entry.fall.Get();
        if (fall == nullptr || !fall->IsFalling()) continue;
        engine::GameObject* block = entry.block.Get();
        if (block == nullptr) continue;
        // Once out of sight the platform stands at its resting place again: a layer is only
        // 0.74 of a bounce high, so without it a body that missed the layer above would bounce
        // for ever on the one below, two layers short of any way up.
        if (block->transform().Position().y + GetBlockSize(*block, entry.id).y * 0.5f >= bottom) continue;
        fall->ResetBlock(true);
        for (engine::SpriteRenderer* look : block->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
            const engine::Color c = look->color;
            look->color = c.WithAlpha(0.0f);
            engine::Tweens::Fade(*look, c.a, returnFadeTime);
        }
    }
}

// ------------------------------------------------------------------ the run

void EndlessModeController::StartGame() {
    // A replay handed over plays this run; the run is recorded either way. Both read the shared random
    // generator before the course is made.
    EndWatch();
    watchLeft = false;
    if (GhostBody* old = ghost.Get()) engine().Destroy(old->gameObject());
    ghost.Reset();
    UserInput* input = UserInput::Instance.Get();
    std::optional<Replay> watch = TakePending();
    if (watch) {
        course = watch->identity;
        playback.Begin(std::move(*watch), engine(), input);
    } else {
        course = DailyClimb ? ReplayIdentity::Daily(DateNumber(TodayText())) : ReplayIdentity::Endless();
    }
    recorder.Begin(course, engine(), input);
    if (course.course == ReplayCourse::Daily) {
        // The same date gives the same course, whoever climbs it and whatever else draws random numbers.
        courseRandom.Seed(course.content);
        if (!playback.Playing()) {
            DailyClimbData days = DailyClimbData::Load();
            days.CountAttempt(TodayText());
            days.Save();
        }
    }

    if (ObjectPool* pool = poolBlocks.Get()) pool->DespawnAll();
    listBlocks.clear();
    prevBlock.Reset();
    numSpawnedLayers = 0;
    isRevived = false;
    playerDist = INT_MIN;  // so that the first frame's height always counts
    distAtFirstFall = INT_MIN;
    ticksAtFirstFall = 0;
    SpawnLayersOfCourse();
    SpawnPlayer();
    MyPlayer* body = player.Get();
    if (body) body->ResetPlayer();
    if (body && playback.Playing()) body->SetHDir({static_cast<float>(playback.Played().startDir), 0.0f});
    recorder.NoteStartDir(body);

    if (playback.Playing()) {
        if (ReplayWatchBar* bar = ReplayWatchBar::Instance.Get()) {
            const engine::Ref<EndlessModeController> self(this);
            bar->Show(
                course.course == ReplayCourse::Daily ? "Daily climb" : "Endless", playback.Speed(),
                [self](int speed) {
                    if (self) self->playback.SetSpeed(speed);
                },
                [self] {
                    if (self) self->StopWatching();
                });
        }
    } else {
        ghost = GhostBody::StartBest(ghostPrefab, gameObject(), course);
    }
}

void EndlessModeController::SpawnPlayer() {
    engine::Vector3 base{0.0f, 0.0f, 0.0f};
    if (!listBlocks.empty()) {
        if (const engine::GameObject* first = listBlocks.front().block.Get()) base = first->transform().Position();
    }
    if (!player) {
        if (playerPrefab == nullptr) return;
        player = engine().Instantiate(*playerPrefab, &transform()).GetComponent<MyPlayer>();
        if (!player) return;
    }
    engine::Transform& t = player->transform();
    t.SetPosition({base.x, base.y + blocksDistance.y * 0.5f, t.Position().z});
}

void EndlessModeController::SetPlayerDist(int v) {
    if (v <= playerDist) return;
    playerDist = v;
    engine::Text* label = txtDist.Get();
    if (label == nullptr) return;
    // Written into the label's own string: a new metre each moment of a climb allocates nothing.
    char digits[16];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), v);
    std::string& text = label->text;
    text.assign("<color=yellow>");
    text.append(digits, end.ptr);
    text.append("</color>m");
}

void EndlessModeController::OnFail() {
    if (watchLeft) return;  // the report of a watch the player left
    if (playback.Playing()) {
        // The first death of a revived run: the replay brings the revive.
        if (playback.RevivesLeft()) return;
        recorder.Finish({false, 0, playerDist, 0});
        if (recorder.Result().outcome != playback.Played().outcome) {
            engine::log::Warn("replay", "the watched ", course.Describe(), " run did not end as recorded");
        }
        EndWatch();
        // A replay handed over from outside has no result of this session: it shows its own.
        if (!lastResult.shown) lastResult = {playerDist, playback.Played().outcome.distance, 0, false, true};
        ShowResult(lastResult);
        return;
    }
    if (isRevived) {
        ShowResultPopup();
        return;
    }
    PopupManager* popups = PopupManager::Instance.Get();
    auto* popup = popups ? popups->ShowPopup<PopupPlayFailEndlessRevive>() : nullptr;
    if (popup == nullptr) {
        ShowResultPopup();  // no way to offer a revive: the run ends as if it had been declined
        return;
    }
    const engine::Ref<EndlessModeController> self(this);
    popup->SetData(
        [self] {
            if (self) self->OnRevive();
        },
        [self] {
            if (self) self->ShowResultPopup();
        });
}

void EndlessModeController::OnRevive() {
    if (!isRevived) {
        distAtFirstFall = playerDist;
        ticksAtFirstFall = recorder.TicksToLastInPlay();
    }
    recorder.NoteRevive();
    isRevived = true;
    Revive();
}

void EndlessModeController::Revive() {
    for (const CourseBlock& entry : listBlocks) {
        if (engine::GameObject* block = entry.block.Get()) ResetIfResettable(*block, true);
    }
    if (MyPlayer* body = player.Get()) body->RevivePlayer(blocksDistance.y * 0.5f);
}

void EndlessModeController::OnPlay() {
    const engine::Ref<EndlessModeController> self(this);
    auto restart = [self] {
        if (self) self->StartGame();
    };
    if (MyCamera* cam = MyCamera::Instance.Get()) {
        cam->ResetCam(true, restart);
    } else {
        restart();
    }
}

void EndlessModeController::OnHome() {
    GameModeController::ExitGame();
}

bool EndlessModeController::CanRetry() const {
    return !playback.Playing();  // a run watched again ends by its own bar
}

}  // namespace game
